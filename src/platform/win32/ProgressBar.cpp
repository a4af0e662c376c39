#include "platform/win32/ProgressBar.h"

#include <commctrl.h>

#include "platform/win32/SystemLibrary.h"

namespace orvo::win32 {

namespace {

// The common controls register their classes only when asked. Their DLL is no KnownDLL: it
// is loaded from the system directory, not imported (DllSearch.cpp), and kept until the
// program ends, since the code of its windows lives in it.
const char* ProgressClass() {
    static const UniqueModule commonControls = LoadSystemLibrary("comctl32.dll");
    static const bool registered = [] {
        const auto initialise =
            SystemFunction<decltype(&::InitCommonControlsEx)>(commonControls.Get(), "InitCommonControlsEx");
        INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_PROGRESS_CLASS};
        return commonControls && initialise && initialise(&controls) != FALSE;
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
