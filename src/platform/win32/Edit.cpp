/*
 * Puts a key filter in front of the system edit control. HandleMessage picks out typed characters
 * and the question which keys the control wants; everything else goes to the default handling.
 * Both paths test keyFilter_, and without one the control behaves as usual.
 */
#include "platform/win32/Edit.h"

namespace orvo::win32 {

Edit::Edit(const Window& parent, const Rect& place, bool tabStop)
    : NativeControl(parent, "EDIT", "", place, WS_VISIBLE | ES_AUTOHSCROLL | (tabStop ? WS_TABSTOP : 0u),
                    WS_EX_CLIENTEDGE) {}

bool Edit::ReadOnly() const { return (::GetWindowLongA(Handle(), GWL_STYLE) & ES_READONLY) != 0; }

void Edit::SetReadOnly(bool readOnly) { ::SendMessageA(Handle(), EM_SETREADONLY, readOnly, 0); }

LRESULT Edit::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CHAR:
            return OnChar(wParam, lParam);
        case WM_GETDLGCODE:
            return OnGetDialogCode(wParam, lParam);
        default:
            return DefaultHandling(message, wParam, lParam);
    }
}

LRESULT Edit::OnChar(WPARAM wParam, LPARAM lParam) {
    if (!keyFilter_) return DefaultHandling(WM_CHAR, wParam, lParam);
    char key = static_cast<char>(static_cast<unsigned char>(wParam));
    const ui::KeyFilter filter = keyFilter_;  // the filter may replace itself
    filter(this, key);
    if (key == 0) return 0;
    // Through unsigned char, since a code such as 0xE9 would otherwise be sign-extended where char
    // is signed.
    return DefaultHandling(WM_CHAR, static_cast<unsigned char>(key), lParam);
}

// With a key hook, Enter and Escape are typed characters the hook must see, not commands for
// the window.
LRESULT Edit::OnGetDialogCode(WPARAM wParam, LPARAM lParam) {
    LRESULT code = DefaultHandling(WM_GETDLGCODE, wParam, lParam);
    const auto* message = reinterpret_cast<const MSG*>(lParam);
    // lParam is null when the query concerns no particular message. DLGC_WANTMESSAGE keeps the
    // dialog keyboard handling from taking the key.
    if (keyFilter_ && message && message->message == WM_KEYDOWN &&
        (message->wParam == VK_RETURN || message->wParam == VK_ESCAPE)) {
        code |= DLGC_WANTMESSAGE;
    }
    return code;
}

}  // namespace orvo::win32
