#pragma once
// A text label (class STATIC). Without a size of its own it takes the size of its caption.

#include "platform/ui/Controls.h"
#include "platform/win32/NativeControl.h"

namespace orvo::win32 {

class Label : public NativeControl, public ui::Label {
public:
    // A place with width 0 makes the label size itself to its caption.
    Label(const Window& parent, const std::string& caption, const Rect& place);

    bool Visible() const override { return IsShown(); }
    void SetVisible(bool visible) override { Show(visible); }
    std::string Caption() const override { return WindowText(); }
    void SetCaption(const std::string& caption) override;

    void SetLabelFont(const FontSpec& spec);
    // Breaks the caption into lines at the label's width (a label starts on one line).
    void SetWordWrap();
    // Shortens a caption too long for the label with an ellipsis in its middle, as a path is.
    void SetPathEllipsis();
    // Sets spec's font, made smaller when the caption would not fit the label's width;
    // gives back the font set.
    FontSpec SetFontFittingWidth(FontSpec spec);
    // Paints after its siblings below it, so that a transparent label lies on top of them.
    void PaintAfterSiblings();
    HBRUSH OnColor(HDC dc) override;

private:
    SIZE CaptionExtent() const;
    void FitToCaption();

    bool autoSize_;
};

}  // namespace orvo::win32
