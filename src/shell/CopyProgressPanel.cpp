/*
 * Shows a copy's progress on a bar, a label and the taskbar button from Start to Finish; SetTotal
 * fixes the scale that Show divides by.
 */
#include "shell/CopyProgressPanel.h"

#include <climits>

namespace orvo {

CopyProgressPanel::CopyProgressPanel(const win32::Window& panel, HWND window)
    : Bar(panel, {8, 230, 481, 12}), FileName(panel, "", {8, 292, 481, 16}), window_(window) {
    FileName.SetPathEllipsis();
    FileName.Show(false);
}

void CopyProgressPanel::Start(std::uint64_t total) {
    SetTotal(total);
    Bar.SetPosition(0);
    FileName.SetCaption("");
    Bar.Show(true);
    FileName.Show(true);
    taskbar_ = std::make_unique<win32::TaskbarProgress>(window_);
    taskbar_->SetValue(0, total);
}

void CopyProgressPanel::SetTotal(std::uint64_t total) {
    total_ = total;
    // Keeps the bar's range within an int: a total of 3,000,000,000 gives scale 2 and range
    // 1,500,000,000.
    scale_ = total / INT_MAX + 1;
    Bar.SetRange(static_cast<int>(total / scale_));
}

void CopyProgressPanel::Show(std::uint64_t done, const std::string& fileName) {
    Bar.SetPosition(static_cast<int>(done / scale_));
    if (FileName.Caption() != fileName) FileName.SetCaption(fileName);
    // The taskbar takes unscaled bytes, and exists only between Start and Finish.
    if (taskbar_) taskbar_->SetValue(done, total_);
}

void CopyProgressPanel::SetPaused(bool paused) {
    if (taskbar_) taskbar_->SetPaused(paused);
}

void CopyProgressPanel::Finish() {
    Bar.Show(false);
    FileName.Show(false);
    if (taskbar_) taskbar_->Clear();
    taskbar_.reset();
}

}  // namespace orvo
