#include "platform/win32/ProgressBar.h"

#include <commctrl.h>

namespace orvo::win32 {

namespace {

// The common controls register their classes only when asked.
const char* ProgressClass() {
    static const bool registered = [] {
        INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_PROGRESS_CLASS};
        return ::InitCommonControlsEx(&controls) != FALSE;
    }();
    (void)registered;
    return PROGRESS_CLASSA;
}

}  // namespace

ProgressBar::ProgressBar(const Window& parent, const Rect& place)
    : NativeControl(parent, ProgressClass(), "", place, 0) {}

void ProgressBar::SetRange(int maximum) { ::SendMessageA(Handle(), PBM_SETRANGE32, 0, maximum); }

void ProgressBar::SetPosition(int position) {
    ::SendMessageA(Handle(), PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

}  // namespace orvo::win32
