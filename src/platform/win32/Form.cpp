/*
 * Creates a top-level window hidden, sizes and centres it, and turns its messages into virtual
 * events. HandleMessage sends show, activate and close messages to their methods. OnActivate
 * remembers the focused control in savedFocus_ when the form loses activation and restores it on
 * the next one if it can still take the focus.
 */
#include "platform/win32/Form.h"

namespace orvo::win32 {

Form::Form(DWORD exStyle, DWORD style, const std::string& caption, int clientWidth, int clientHeight, HWND owner) {
    // Stripping WS_VISIBLE keeps the window from appearing before it is sized and centred, and
    // while overrides of derived classes cannot be reached yet.
    Create(exStyle, style & ~static_cast<DWORD>(WS_VISIBLE), caption, {0, 0, clientWidth, clientHeight}, owner);
    SetClientSize(clientWidth, clientHeight);
    CenterOnScreen();
}

void Form::SetClientSize(int width, int height) {
    // The rectangle grows outward from the client area, so left and top can turn negative: -8 to
    // 408 makes a width of 416.
    RECT frame{0, 0, width, height};
    ::AdjustWindowRectEx(&frame, static_cast<DWORD>(::GetWindowLongA(Handle(), GWL_STYLE)), FALSE,
                         static_cast<DWORD>(::GetWindowLongA(Handle(), GWL_EXSTYLE)));
    ::SetWindowPos(Handle(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::CenterOnScreen() {
    RECT bounds;
    ::GetWindowRect(Handle(), &bounds);
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    ::SetWindowPos(Handle(), nullptr, (::GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                   (::GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::SetTabOrder(std::initializer_list<HWND> controls) {
    HWND previous = HWND_TOP;
    // Tab follows the z-order, so each control is placed right below the one before.
    for (HWND control : controls) {
        ::SetWindowPos(control, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        previous = control;
    }
}

void Form::OnCloseRequest() { ::DestroyWindow(Handle()); }

LRESULT Form::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SHOWWINDOW:
            if (lParam != 0) break;  // shown or hidden with its owner, not by ShowWindow
            if (wParam) {
                OnShow();
            } else {
                OnHide();
            }
            break;
        case WM_ACTIVATE:
            OnActivate(wParam);
            // The default handling would set the focus to the form itself.
            return 0;
        case WM_CLOSE:
            OnCloseRequest();
            return 0;
        default:
            break;
    }
    return DefaultHandling(message, wParam, lParam);
}

void Form::OnActivate(WPARAM state) {
    if (LOWORD(state) == WA_INACTIVE) {
        const HWND focus = ::GetFocus();
        if (focus && ::IsChild(Handle(), focus)) savedFocus_ = focus;
        return;
    }
    const HWND focus = ::GetFocus();
    if (savedFocus_ && ::IsWindow(savedFocus_) && ::IsWindowVisible(savedFocus_) && ::IsWindowEnabled(savedFocus_)) {
        ::SetFocus(savedFocus_);
    } else if (!focus || !::IsChild(Handle(), focus)) {
        const HWND first = ::GetNextDlgTabItem(Handle(), nullptr, FALSE);
        ::SetFocus(first ? first : Handle());
    }
    if (activated_) return;
    // Set before the call, since a window opened in OnFirstActivate can lead to a second
    // activation while it still runs.
    activated_ = true;
    OnFirstActivate();
}

}  // namespace orvo::win32
