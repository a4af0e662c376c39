#pragma once
// A push button (class BUTTON) with a replaceable click handler.

#include "platform/ui/Controls.h"
#include "platform/win32/NativeControl.h"

namespace orvo::win32 {

class Button : public NativeControl, public ui::Button {
public:
    // panel: the panel the button stands on, or null when its parent is no panel.
    Button(const Window& parent, ui::Panel* panel, const std::string& caption, const Rect& place,
           bool tabStop = true);

    bool Visible() const override { return IsShown(); }
    void SetVisible(bool visible) override { Show(visible); }
    std::string Caption() const override { return WindowText(); }
    void SetCaption(const std::string& caption) override { SetWindowText(caption); }
    bool Enabled() const override { return IsEnabled(); }
    void SetEnabled(bool enabled) override { Enable(enabled); }
    ui::ClickHandler OnClick() const override { return onClick_; }
    void SetOnClick(ui::ClickHandler handler) override { onClick_ = std::move(handler); }
    ui::Panel* ParentPanel() const override { return panel_; }

    void OnCommand(WORD notification) override;
    void OnEnterKey() override;

private:
    void Click();

    ui::Panel* panel_;
    ui::ClickHandler onClick_;
};

}  // namespace orvo::win32
