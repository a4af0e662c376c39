#pragma once
// NativeControl: a child window of a standard control class (BUTTON, STATIC, EDIT, LISTBOX,
// COMBOBOX), subclassed so that the object sees its own messages, and found again from its
// window by the parent, which hands back the control's reports (clicks, colours, owner
// drawing). The font and the brush belong to the control and are released with it.

#include "platform/win32/Font.h"
#include "platform/win32/UniqueHandle.h"
#include "platform/win32/Window.h"

#include <windows.h>

#include <optional>
#include <string>

namespace orvo::win32 {

class NativeControl {
public:
    NativeControl(const NativeControl&) = delete;
    NativeControl& operator=(const NativeControl&) = delete;
    virtual ~NativeControl();

    HWND Handle() const { return hwnd_; }
    // The control object behind a window, or null for a window that is no control of ours.
    static NativeControl* FromHandle(HWND hwnd);

    void SetFont(const FontSpec& spec);
    HFONT FontHandle() const { return font_.Get(); }
    // Background and text colours; without a background of its own the control shows the
    // standard class's.
    void SetColors(std::optional<COLORREF> background, COLORREF text);
    // A transparent control leaves its background unpainted: what lies below shows through.
    void SetTransparent();

    bool IsShown() const;
    void Show(bool visible);
    bool IsEnabled() const;
    void Enable(bool enabled);
    std::string WindowText() const;
    void SetWindowText(const std::string& text);
    void SetPlace(const Rect& place);
    Rect Place() const;
    void Focus();

    // Reports handed back by the parent. OnColor gives null for the standard colours.
    virtual void OnCommand(WORD notification);
    virtual HBRUSH OnColor(HDC dc);
    virtual void OnDrawItem(const DRAWITEMSTRUCT& item);
    // Enter was pressed while this control had the focus and did not take the key itself.
    virtual void OnEnterKey();

protected:
    NativeControl(const Window& parent, const char* className, const std::string& text, const Rect& place,
                  DWORD style, DWORD exStyle = 0);
    // The control's own messages; DefaultHandling passes them to the standard class.
    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT DefaultHandling(UINT message, WPARAM wParam, LPARAM lParam);
    const Window& Parent() const { return parent_; }
    COLORREF TextColor() const { return textColor_; }

private:
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void Detach();

    const Window& parent_;
    HWND hwnd_ = nullptr;
    WNDPROC classProcedure_ = nullptr;
    Font font_;
    UniqueBrush brush_;
    COLORREF background_ = RGB(255, 255, 255);
    COLORREF textColor_ = RGB(0, 0, 0);
    bool transparent_ = false;
};

}  // namespace orvo::win32
