/*
 * Registers a single window class and routes its messages to the C++ object whose address sits in
 * the window's user data. Create passes that address through CreateWindowExA, so messages sent
 * during creation already reach HandleMessage. DefaultHandling offers a message to the control it
 * concerns, then deals with background and cursor, and leaves the rest to Windows. The link ends
 * at WM_NCDESTROY or in the destructor, whichever comes first.
 */
#include "platform/win32/Window.h"

#include "platform/Errors.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/ExceptionHandler.h"
#include "platform/win32/NativeControl.h"

namespace orvo::win32 {

namespace {

constexpr const char* ClassName = "OrvoWindow";

}  // namespace

Window::~Window() {
    if (!hwnd_) return;
    // The derived object is gone already: no message may reach it any more.
    ::SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
    ::DestroyWindow(hwnd_);
}

// The static's initialiser registers the class at the first call; later calls return the stored
// atom.
ATOM Window::ClassAtom() {
    static const ATOM atom = [] {
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = Procedure;
        windowClass.hInstance = ::GetModuleHandleA(nullptr);
        windowClass.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
        windowClass.lpszClassName = ClassName;
        return ::RegisterClassExA(&windowClass);
    }();
    return atom;
}

bool Window::IsOurs(HWND hwnd) {
    return hwnd && ::GetClassLongPtrA(hwnd, GCW_ATOM) == static_cast<ULONG_PTR>(ClassAtom());
}

Window* Window::FromHandle(HWND hwnd) {
    // Another class may keep anything in its user data, so the cast waits for the class check. The
    // result is also null once the link is cut.
    return IsOurs(hwnd) ? reinterpret_cast<Window*>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA)) : nullptr;
}

void Window::Create(DWORD exStyle, DWORD style, const std::string& title, const Rect& place, HWND parent) {
    ClassAtom();
    ::CreateWindowExA(exStyle, ClassName, title.c_str(), style, place.left, place.top, place.width, place.height,
                      parent, nullptr, ::GetModuleHandleA(nullptr), this);
    // Procedure sets hwnd_ at WM_NCCREATE and clears it at WM_NCDESTROY, which also comes when a
    // later creation step fails, so null here covers both cases.
    if (!hwnd_) throw OrvoError("The window \"" + title + "\" cannot be created.");
}

// The caller must not delete the brush: it belongs to background_ or to the system.
HBRUSH Window::BackgroundBrush() const {
    return background_ ? background_.Get() : ::GetSysColorBrush(COLOR_BTNFACE);
}

COLORREF Window::BackgroundColor() const { return background_ ? backgroundColor_ : ::GetSysColor(COLOR_BTNFACE); }

void Window::SetBackground(COLORREF color) {
    background_.Reset(::CreateSolidBrush(color));
    backgroundColor_ = color;
    // Before Create only the brush and colour are stored; an existing window is invalidated with
    // erasing on, so WM_ERASEBKGND paints the new colour.
    if (hwnd_) ::InvalidateRect(hwnd_, nullptr, TRUE);
}

LRESULT CALLBACK Window::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        self->hwnd_ = hwnd;
        ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Window*>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    // Some messages, such as WM_GETMINMAXINFO, arrive before WM_NCCREATE, and others after the
    // destructor has cut the link.
    if (!self) return ::DefWindowProcA(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
        // This is the window's last message; with hwnd_ null the destructor will not destroy a
        // dead handle.
        self->hwnd_ = nullptr;
        return ::DefWindowProcA(hwnd, message, wParam, lParam);
    }
    return Guarded([&] { return self->HandleMessage(message, wParam, lParam); }, LRESULT{0});
}

LRESULT Window::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefaultHandling(message, wParam, lParam);
}

LRESULT Window::DefaultHandling(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (ReflectToControl(message, wParam, lParam, result)) return result;
    switch (message) {
        case WM_ERASEBKGND: {
            RECT client;
            ::GetClientRect(hwnd_, &client);
            ::FillRect(reinterpret_cast<HDC>(wParam), &client, BackgroundBrush());
            // Nonzero tells Windows that the background is already erased.
            return 1;
        }
        case WM_SETCURSOR:
            if (ApplyProgramCursor()) return TRUE;
            break;
        default:
            break;
    }
    return ::DefWindowProcA(hwnd_, message, wParam, lParam);
}

bool Window::ReflectToControl(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_COMMAND:
            if (auto* control = NativeControl::FromHandle(reinterpret_cast<HWND>(lParam))) {
                // The high word is the notification code: wParam 0x03000065 gives 0x0300
                // (EN_CHANGE) from control 0x65. The result stays 0.
                control->OnCommand(HIWORD(wParam));
                return true;
            }
            return false;
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORSTATIC:
            if (auto* control = NativeControl::FromHandle(reinterpret_cast<HWND>(lParam))) {
                result = reinterpret_cast<LRESULT>(control->OnColor(reinterpret_cast<HDC>(wParam)));
                // A null brush counts as not handled, so DefWindowProcA supplies the default
                // colours.
                return result != 0;
            }
            return false;
        case WM_DRAWITEM: {
            const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (auto* control = NativeControl::FromHandle(item.hwndItem)) {
                control->OnDrawItem(item);
                result = TRUE;
                return true;
            }
            return false;
        }
        default:
            return false;
    }
}

}  // namespace orvo::win32
