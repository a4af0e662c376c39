#pragma once
// The progress a window's taskbar button shows (ITaskbarList3), where the system offers it;
// where it does not, every call does nothing.

#include <windows.h>

#include <cstdint>

struct ITaskbarList3;

namespace orvo::win32 {

class TaskbarProgress {
public:
    explicit TaskbarProgress(HWND window);
    ~TaskbarProgress();
    TaskbarProgress(const TaskbarProgress&) = delete;
    TaskbarProgress& operator=(const TaskbarProgress&) = delete;

    void SetValue(std::uint64_t done, std::uint64_t total);
    void SetPaused(bool paused);
    void Clear();

private:
    HWND window_;
    ITaskbarList3* list_ = nullptr;
};

}  // namespace orvo::win32
