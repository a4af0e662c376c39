#pragma once
// Window: a window of our own class (forms, panels, the timer's message window). One window
// procedure serves them all: it binds the C++ object at WM_NCCREATE and forwards each message
// to HandleMessage. No exception leaves it; they go to the application's exception handler.
//
// The standard controls report to their parent; a Window hands those reports (WM_COMMAND,
// WM_CTLCOLOR*, WM_DRAWITEM) back to the control that sent them, so that each control object
// handles its own clicks and colours.

#include "platform/win32/UniqueHandle.h"

#include <windows.h>

#include <string>

namespace orvo::win32 {

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

class Window {
public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    virtual ~Window();

    HWND Handle() const { return hwnd_; }
    // The background this window paints; labels without a colour of their own show it too.
    HBRUSH BackgroundBrush() const;
    COLORREF BackgroundColor() const;
    void SetBackground(COLORREF color);

    // True for windows of our class (our forms and panels; not message boxes).
    static bool IsOurs(HWND hwnd);
    // The object of a window of our class; null for any other window.
    static Window* FromHandle(HWND hwnd);

    // Whether Enter and Escape act in this window as the keyboard's usual answers (a focused
    // button pressed by Enter, Escape closing a dialog); a window that answers only to its
    // buttons says no.
    virtual bool TakesEnterAndEscape() const { return true; }

protected:
    // Creates the window; parent null makes a top-level window, HWND_MESSAGE a message-only one.
    void Create(DWORD exStyle, DWORD style, const std::string& title, const Rect& place, HWND parent);
    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT DefaultHandling(UINT message, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static ATOM ClassAtom();
    bool ReflectToControl(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    HWND hwnd_ = nullptr;
    UniqueBrush background_;
    COLORREF backgroundColor_ = 0;
};

}  // namespace orvo::win32
