#include "platform/win32/Button.h"

namespace orvo::win32 {

Button::Button(const Window& parent, ui::Panel* panel, const std::string& caption, const Rect& place, bool tabStop)
    : NativeControl(parent, "BUTTON", caption, place, WS_VISIBLE | BS_PUSHBUTTON | (tabStop ? WS_TABSTOP : 0u)),
      panel_(panel) {}

// A disabled button does nothing, also when a program sends it BM_CLICK.
void Button::OnCommand(WORD notification) {
    if (notification == BN_CLICKED && IsEnabled()) Click();
}

void Button::OnEnterKey() {
    if (IsEnabled()) Click();
}

void Button::Click() {
    // A copy: the handler may put another handler in its own place while it runs.
    const ui::ClickHandler handler = onClick_;
    if (handler) handler();
}

}  // namespace orvo::win32
