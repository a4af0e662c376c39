#pragma once
// How far "copy files" has come, on the install panel: a progress bar in the band between the
// memo and the prompt label, the name of the file being copied below the edit box, and the
// same progress on the window's taskbar button. All of it shows only while files are copied.

#include "platform/ui/Controls.h"
#include "platform/win32/Label.h"
#include "platform/win32/ProgressBar.h"
#include "platform/win32/TaskbarProgress.h"

#include <memory>

namespace orvo {

class CopyProgressPanel final : public ui::CopyProgressView {
public:
    // window: the top-level window whose taskbar button shows the progress.
    CopyProgressPanel(const win32::Window& panel, HWND window);

    void Start(std::uint64_t total) override;
    void SetTotal(std::uint64_t total) override;
    void Show(std::uint64_t done, const std::string& fileName) override;
    void SetPaused(bool paused) override;
    void Finish() override;

    win32::ProgressBar Bar;
    win32::Label FileName;

private:
    HWND window_;
    std::unique_ptr<win32::TaskbarProgress> taskbar_;  // while a copy runs
    std::uint64_t total_ = 0;
    std::uint64_t scale_ = 1;  // bytes per step of the bar, whose range is a signed 32-bit number
};

}  // namespace orvo
