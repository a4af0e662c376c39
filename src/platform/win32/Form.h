#pragma once
// Form: a top-level window of ours with its events: shown, hidden, first activated, close
// requested. The focus goes back to the control that had it when the form is activated again.

#include "platform/win32/Window.h"

#include <initializer_list>

namespace orvo::win32 {

class Form : public Window {
protected:
    // Creates the form hidden, with the given client size, centred on the screen.
    Form(DWORD exStyle, DWORD style, const std::string& caption, int clientWidth, int clientHeight, HWND owner);
    void SetClientSize(int width, int height);
    void CenterOnScreen();
    // Lays the controls out in tab order (also their order from top to bottom).
    static void SetTabOrder(std::initializer_list<HWND> controls);

    virtual void OnShow() {}
    virtual void OnHide() {}
    // Only the first activation of the form.
    virtual void OnFirstActivate() {}
    // The close box, Alt+F4 or WM_CLOSE; the default destroys the window.
    virtual void OnCloseRequest();

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnActivate(WPARAM state);

    bool activated_ = false;
    HWND savedFocus_ = nullptr;
};

}  // namespace orvo::win32
