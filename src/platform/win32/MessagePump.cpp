#include "platform/win32/MessagePump.h"

#include "platform/win32/NativeControl.h"
#include "platform/win32/Window.h"

#include <windows.h>

namespace orvo::win32 {

namespace {

// Enter on a focused button of ours presses it, as users expect; the dialog manager would
// only send IDOK to the form.
bool PressFocusedButton(const MSG& msg) {
    if (msg.message != WM_KEYDOWN || msg.wParam != VK_RETURN) return false;
    NativeControl* focused = NativeControl::FromHandle(::GetFocus());
    if (!focused) return false;
    const auto code = ::SendMessageA(focused->Handle(), WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg));
    if (!(code & DLGC_BUTTON)) return false;
    focused->OnEnterKey();
    return true;
}

bool IsEnterOrEscape(const MSG& msg) {
    return (msg.message == WM_KEYDOWN || msg.message == WM_CHAR) && (msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE);
}

void Dispatch(MSG& msg) {
    const HWND root = msg.hwnd ? ::GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
    if (const Window* window = Window::FromHandle(root)) {
        if (!window->TakesEnterAndEscape() && IsEnterOrEscape(msg)) return;
        if (PressFocusedButton(msg)) return;
        if (::IsDialogMessageA(root, &msg)) return;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
}

// Takes the next message; false for the quit request, which is put back for the outer loop.
bool Next(MSG& msg, bool wait) {
    if (wait) {
        if (::GetMessageA(&msg, nullptr, 0, 0) <= 0) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        return true;
    }
    if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
    if (msg.message != WM_QUIT) return true;
    ::PostQuitMessage(static_cast<int>(msg.wParam));
    return false;
}

}  // namespace

void PumpPendingMessages() {
    MSG msg;
    while (Next(msg, false)) Dispatch(msg);
}

int RunMessageLoop() {
    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0) Dispatch(msg);
    return static_cast<int>(msg.wParam);
}

void RunModalLoop(const std::function<bool()>& done) {
    MSG msg;
    while (!done() && Next(msg, true)) Dispatch(msg);
}

}  // namespace orvo::win32
