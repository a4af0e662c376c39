#pragma once
// A panel: a child window that holds other controls, with a raised one-pixel bevel. Hiding
// the panel hides its controls too.

#include "platform/ui/Controls.h"
#include "platform/win32/Window.h"

namespace orvo::win32 {

class Panel : public Window, public ui::Panel {
public:
    // clipChildren false lets the panel paint below its controls, for transparent labels.
    Panel(const Window& parent, const Rect& place, bool visible, bool clipChildren = true);

    bool Visible() const override;
    void SetVisible(bool visible) override;
    void BringToFront() override;

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
};

}  // namespace orvo::win32
