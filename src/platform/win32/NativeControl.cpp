/*
 * Ties a C++ object to a standard control's window. The constructor creates the window, stores the
 * object in a window property and puts Procedure in place of the class's window procedure. From
 * then on a message goes from Procedure to the virtual HandleMessage, and through DefaultHandling
 * to the class procedure. Detach undoes the tie, whether the object or the window goes first.
 */
#include "platform/win32/NativeControl.h"

#include "platform/Errors.h"
#include "platform/win32/ExceptionHandler.h"

#include <vector>

namespace orvo::win32 {

namespace {

// The window property that leads from a control's window to its object.
constexpr const char* ObjectProperty = "OrvoControl";

// Identifiers stay clear of IDOK and IDCANCEL, which the dialog manager sends for Enter and
// Escape.
int NextControlId() {
    static int next = 0;
    // Runs from 1 to 30000 and then starts again at 1, so identifiers lie between 101 and 30100
    // and fit the 16 bits that WM_COMMAND has for them.
    next = next % 30000 + 1;
    return 100 + next;
}

}  // namespace

NativeControl::NativeControl(const Window& parent, const char* className, const std::string& text,
                             const Rect& place, DWORD style, DWORD exStyle)
    : parent_(parent) {
    hwnd_ = ::CreateWindowExA(exStyle, className, text.c_str(), style | WS_CHILD, place.left, place.top, place.width,
                              place.height, parent.Handle(),
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(NextControlId())),
                              ::GetModuleHandleA(nullptr), nullptr);
    if (!hwnd_) throw OrvoError(std::string("The control \"") + text + "\" cannot be created.");
    ::SetPropA(hwnd_, ObjectProperty, this);
    // The property is set before this swap because Procedure finds the object through it. Messages
    // sent during CreateWindowExA went to the class procedure alone, so HandleMessage does not see
    // them.
    classProcedure_ = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&NativeControl::Procedure)));
}

// Detaching first keeps the messages of DestroyWindow away from an object that is half destroyed.
// The window is gone before the members font_ and brush_ are released.
NativeControl::~NativeControl() {
    if (!hwnd_) return;
    const HWND hwnd = hwnd_;
    Detach();
    ::DestroyWindow(hwnd);
}

void NativeControl::Detach() {
    ::SetWindowLongPtrA(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(classProcedure_));
    ::RemovePropA(hwnd_, ObjectProperty);
    hwnd_ = nullptr;
}

NativeControl* NativeControl::FromHandle(HWND hwnd) {
    return hwnd ? static_cast<NativeControl*>(::GetPropA(hwnd, ObjectProperty)) : nullptr;
}

LRESULT CALLBACK NativeControl::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    NativeControl* self = FromHandle(hwnd);
    if (!self) return ::DefWindowProcA(hwnd, message, wParam, lParam);
    // The last message of a window, which also comes when the parent is destroyed and takes its
    // children along. Detach clears hwnd_, so the destructor does not destroy the window a second
    // time.
    if (message == WM_NCDESTROY) {
        const WNDPROC classProcedure = self->classProcedure_;
        self->Detach();
        return ::CallWindowProcA(classProcedure, hwnd, message, wParam, lParam);
    }
    return Guarded([&] { return self->HandleMessage(message, wParam, lParam); }, LRESULT{0});
}

LRESULT NativeControl::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefaultHandling(message, wParam, lParam);
}

// The saved procedure has to be called through CallWindowProcA, since SetWindowLongPtrA may return
// a special handle instead of a plain function address.
LRESULT NativeControl::DefaultHandling(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::CallWindowProcA(classProcedure_, hwnd_, message, wParam, lParam);
}

// WM_SETFONT does not pass ownership, so the font must be kept in font_. The control gets the new
// font before the old one is replaced.
void NativeControl::SetFont(const FontSpec& spec) {
    Font next(spec);
    ::SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(next.Get()), TRUE);
    font_ = std::move(next);
}

// Without a background there is no brush, and OnColor then returns null before it applies the text
// colour, unless the control is transparent.
void NativeControl::SetColors(std::optional<COLORREF> background, COLORREF text) {
    brush_.Reset(background ? ::CreateSolidBrush(*background) : nullptr);
    background_ = background.value_or(background_);
    textColor_ = text;
    ::InvalidateRect(hwnd_, nullptr, TRUE);
}

void NativeControl::SetTransparent() {
    transparent_ = true;
    ::InvalidateRect(hwnd_, nullptr, TRUE);
}

// Reads the control's own style bit, so it is true even while the parent is hidden;
// IsWindowVisible would look at the parents too.
bool NativeControl::IsShown() const { return (::GetWindowLongA(hwnd_, GWL_STYLE) & WS_VISIBLE) != 0; }

void NativeControl::Show(bool visible) { ::ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE); }

bool NativeControl::IsEnabled() const { return ::IsWindowEnabled(hwnd_) != FALSE; }

void NativeControl::Enable(bool enabled) { ::EnableWindow(hwnd_, enabled); }

// The reported length may be larger than the text, so the string takes the count that
// GetWindowTextA copied. The extra byte is for the terminating null.
std::string NativeControl::WindowText() const {
    std::vector<char> buffer(static_cast<std::size_t>(::GetWindowTextLengthA(hwnd_)) + 1);
    const int length = ::GetWindowTextA(hwnd_, buffer.data(), static_cast<int>(buffer.size()));
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

void NativeControl::SetWindowText(const std::string& text) { ::SetWindowTextA(hwnd_, text.c_str()); }

void NativeControl::SetPlace(const Rect& place) {
    ::SetWindowPos(hwnd_, nullptr, place.left, place.top, place.width, place.height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

// Converts screen coordinates to the parent's client area, the form SetPlace takes. With the
// parent's client area at (100, 200), a window from (110, 220) to (210, 245) gives left 10, top
// 20, width 100, height 25.
Rect NativeControl::Place() const {
    RECT bounds;
    ::GetWindowRect(hwnd_, &bounds);
    ::MapWindowPoints(HWND_DESKTOP, ::GetParent(hwnd_), reinterpret_cast<POINT*>(&bounds), 2);
    return {bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top};
}

void NativeControl::Focus() { ::SetFocus(hwnd_); }

void NativeControl::OnCommand(WORD) {}

// Transparency wins over a brush. The returned brush stays the control's own, or the system's for
// NULL_BRUSH, so the caller must not delete it.
HBRUSH NativeControl::OnColor(HDC dc) {
    if (transparent_) {
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, textColor_);
        return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    }
    if (!brush_) return nullptr;
    ::SetTextColor(dc, textColor_);
    ::SetBkColor(dc, background_);
    return brush_.Get();
}

void NativeControl::OnDrawItem(const DRAWITEMSTRUCT&) {}

void NativeControl::OnEnterKey() {}

}  // namespace orvo::win32
