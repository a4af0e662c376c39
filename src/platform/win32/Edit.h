#pragma once
// A one-line edit box (class EDIT) with a key-press hook: the hook sees every typed character
// before it is inserted and may replace it with code 0, so that nothing is inserted.

#include "platform/ui/Controls.h"
#include "platform/win32/NativeControl.h"

namespace orvo::win32 {

class Edit : public NativeControl, public ui::Edit {
public:
    Edit(const Window& parent, const Rect& place, bool tabStop = true);

    bool Visible() const override { return IsShown(); }
    void SetVisible(bool visible) override { Show(visible); }
    std::string Text() const override { return WindowText(); }
    void SetText(const std::string& text) override { SetWindowText(text); }
    bool ReadOnly() const override;
    void SetReadOnly(bool readOnly) override;
    void SetKeyFilter(ui::KeyFilter filter) override { keyFilter_ = std::move(filter); }

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT OnChar(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetDialogCode(WPARAM wParam, LPARAM lParam);

    ui::KeyFilter keyFilter_;
};

}  // namespace orvo::win32
