#include "platform/win32/ModalForm.h"

#include "platform/ui/Dialogs.h"
#include "platform/win32/MessagePump.h"

namespace orvo::win32 {

namespace {

// Disables a window for the life of the object.
class DisabledWindow {
public:
    explicit DisabledWindow(HWND hwnd) : hwnd_(hwnd && ::IsWindowEnabled(hwnd) ? hwnd : nullptr) {
        if (hwnd_) ::EnableWindow(hwnd_, FALSE);
    }
    ~DisabledWindow() {
        if (hwnd_) ::EnableWindow(hwnd_, TRUE);
    }
    DisabledWindow(const DisabledWindow&) = delete;
    DisabledWindow& operator=(const DisabledWindow&) = delete;

private:
    HWND hwnd_;
};

}  // namespace

ModalForm::ModalForm(const std::string& caption, int clientWidth, int clientHeight)
    : Form(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, caption,
           clientWidth, clientHeight, ::GetActiveWindow()) {}

FontSpec ModalForm::DialogFont(bool bold) { return {"MS Sans Serif", 11, bold, false}; }

int ModalForm::ShowModal() {
    modalResult_ = 0;
    const HWND owner = ::GetWindow(Handle(), GW_OWNER);
    {
        DisabledWindow disabledOwner(owner);
        ::ShowWindow(Handle(), SW_SHOW);
        ::SetForegroundWindow(Handle());
        RunModalLoop([this] { return modalResult_ != 0; });
        if (modalResult_ == 0) modalResult_ = ui::ModalResultCancel;  // the program is quitting
    }
    // The owner is enabled again before the form hides, so that it becomes active again.
    ::ShowWindow(Handle(), SW_HIDE);
    if (owner) ::SetActiveWindow(owner);
    return modalResult_;
}

void ModalForm::OnCloseRequest() { modalResult_ = ui::ModalResultCancel; }

LRESULT ModalForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Escape, through the dialog manager.
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL && lParam == 0) {
        OnCloseRequest();
        return 0;
    }
    return Form::HandleMessage(message, wParam, lParam);
}

}  // namespace orvo::win32
