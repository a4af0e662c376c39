/*
 * Wraps a static control whose size can follow its text. Width 0 at construction sets autoSize_
 * for good; SetCaption and SetLabelFont then measure the text with CaptionExtent and resize the
 * label. The style setters only change how the control draws.
 */
#include "platform/win32/Label.h"

#include "platform/win32/DeviceContext.h"

namespace orvo::win32 {

Label::Label(const Window& parent, const std::string& caption, const Rect& place)
    : NativeControl(parent, "STATIC", caption, place, WS_VISIBLE | SS_LEFTNOWORDWRAP), autoSize_(place.width == 0) {
    FitToCaption();
}

void Label::SetCaption(const std::string& caption) {
    SetWindowText(caption);
    FitToCaption();
}

void Label::SetLabelFont(const FontSpec& spec) {
    SetFont(spec);
    FitToCaption();
}

void Label::SetWordWrap() {
    // The old type bits must go first: SS_LEFT is 0, so adding it alone would leave
    // SS_LEFTNOWORDWRAP in force.
    const auto style = static_cast<DWORD>(::GetWindowLongA(Handle(), GWL_STYLE));
    ::SetWindowLongA(Handle(), GWL_STYLE, static_cast<LONG>((style & ~static_cast<DWORD>(SS_TYPEMASK)) | SS_LEFT));
    ::InvalidateRect(Handle(), nullptr, TRUE);
}

void Label::SetPathEllipsis() {
    const auto style = static_cast<DWORD>(::GetWindowLongA(Handle(), GWL_STYLE));
    ::SetWindowLongA(Handle(), GWL_STYLE,
                     static_cast<LONG>((style & ~static_cast<DWORD>(SS_TYPEMASK)) | SS_LEFT | SS_PATHELLIPSIS | SS_NOPREFIX));
    ::InvalidateRect(Handle(), nullptr, TRUE);
}

void Label::PaintAfterSiblings() {
    ::SetWindowLongA(Handle(), GWL_EXSTYLE, ::GetWindowLongA(Handle(), GWL_EXSTYLE) | WS_EX_TRANSPARENT);
    ::SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

HBRUSH Label::OnColor(HDC dc) {
    if (HBRUSH own = NativeControl::OnColor(dc)) return own;
    ::SetTextColor(dc, TextColor());
    ::SetBkColor(dc, Parent().BackgroundColor());
    return Parent().BackgroundBrush();
}

FontSpec Label::SetFontFittingWidth(FontSpec spec) {
    SetFont(spec);
    // Shrinks one pixel at a time and stops at height 1 even if the caption is still too wide.
    while (spec.height > 1 && CaptionExtent().cx > Place().width) {
        --spec.height;
        SetFont(spec);
    }
    return spec;
}

SIZE Label::CaptionExtent() const {
    const std::string caption = WindowText();
    ClientDC dc(Handle());
    // A fresh device context has the system font selected, so the label's own must go in before
    // measuring.
    SelectedObject font(dc.Get(), FontHandle() ? FontHandle() : ::GetStockObject(DEFAULT_GUI_FONT));
    // An empty caption is measured as a space, which keeps the height of one line.
    RECT extent{0, 0, 0, 0};
    ::DrawTextA(dc.Get(), caption.empty() ? " " : caption.c_str(), -1, &extent, DT_CALCRECT | DT_LEFT | DT_EXPANDTABS);
    return {extent.right, extent.bottom};
}

void Label::FitToCaption() {
    if (!autoSize_) return;
    const SIZE extent = CaptionExtent();
    Rect place = Place();
    place.width = extent.cx;
    place.height = extent.cy;
    SetPlace(place);
}

}  // namespace orvo::win32
