#pragma once
// A read-only multi-line text box (class EDIT) with a vertical scroll bar. Every line of its
// text ends in CR LF, so the line after the last one is empty and is not counted.

#include "platform/ui/Controls.h"
#include "platform/win32/NativeControl.h"

namespace orvo::win32 {

class Memo : public NativeControl, public ui::Memo {
public:
    Memo(const Window& parent, const Rect& place, bool tabStop = true);

    bool Visible() const override { return IsShown(); }
    void SetVisible(bool visible) override { Show(visible); }
    int LineCount() const override;
    std::string Line(int index) const override;
    void Clear() override { SetWindowText(""); }
    void AppendLine(const std::string& line) override;
    void InsertLine(int index, const std::string& line) override;
    void DeleteLine(int index) override;
    void SetRedraw(bool redraw) override;

    // The index of the line the caret is on.
    int CaretLine() const;
    // The index of the first line in view.
    int FirstVisibleLine() const;

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int LineStart(int index) const;
    void ReplaceRange(int start, int end, const std::string& text);
    void PutCaretAt(int position);
};

}  // namespace orvo::win32
