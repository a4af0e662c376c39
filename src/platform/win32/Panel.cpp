/*
 * Creates a child window to hold controls and draws its raised edge on WM_PAINT; other messages go
 * to the default handling.
 */
#include "platform/win32/Panel.h"

#include "platform/win32/DeviceContext.h"

namespace orvo::win32 {

Panel::Panel(const Window& parent, const Rect& place, bool visible, bool clipChildren) {
    // Control parent: tab and access keys reach the controls on the panel.
    Create(WS_EX_CONTROLPARENT,
           WS_CHILD | WS_CLIPSIBLINGS | (clipChildren ? WS_CLIPCHILDREN : 0u) | (visible ? WS_VISIBLE : 0u), "", place,
           parent.Handle());
}

// The panel's own style bit, which stays set while a parent is hidden.
bool Panel::Visible() const { return (::GetWindowLongA(Handle(), GWL_STYLE) & WS_VISIBLE) != 0; }

void Panel::SetVisible(bool visible) { ::ShowWindow(Handle(), visible ? SW_SHOWNA : SW_HIDE); }

// Changes just the order among sibling windows; the flags keep place, size and activation as they
// are.
void Panel::BringToFront() {
    ::SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

LRESULT Panel::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return DefaultHandling(message, wParam, lParam);
    PaintDC dc(Handle());
    RECT client;
    ::GetClientRect(Handle(), &client);
    ::DrawEdge(dc.Get(), &client, BDR_RAISEDINNER, BF_RECT);
    return 0;
}

}  // namespace orvo::win32
