/*
 * Keeps one COM taskbar object from construction to destruction and passes a window's progress on
 * to it. COM must be initialised on the thread before construction, or the creation fails and
 * list_ stays null.
 */
#include "platform/win32/TaskbarProgress.h"

#include <shobjidl.h>

namespace orvo::win32 {

TaskbarProgress::TaskbarProgress(HWND window) : window_(window) {
    void* list = nullptr;
    if (SUCCEEDED(::CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3, &list))) {
        list_ = static_cast<ITaskbarList3*>(list);
        // The object may be used only after HrInit succeeds; otherwise its reference is given back
        // here.
        if (SUCCEEDED(list_->HrInit())) return;
        list_->Release();
        list_ = nullptr;
    }
}

TaskbarProgress::~TaskbarProgress() {
    if (list_) list_->Release();
}

void TaskbarProgress::SetValue(std::uint64_t done, std::uint64_t total) {
    if (list_) list_->SetProgressValue(window_, done, total);
}

void TaskbarProgress::SetPaused(bool paused) {
    if (list_) list_->SetProgressState(window_, paused ? TBPF_PAUSED : TBPF_NORMAL);
}

void TaskbarProgress::Clear() {
    if (list_) list_->SetProgressState(window_, TBPF_NOPROGRESS);
}

}  // namespace orvo::win32
