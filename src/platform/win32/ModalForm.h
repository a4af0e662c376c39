#pragma once
// ModalForm: the base of the dialogs. ShowModal disables the owner, runs its own message loop
// until a modal result is set, enables the owner again and hides the form. The close box,
// Alt+F4 and Escape end it with the modal result 2 (Cancel).

#include "platform/win32/Font.h"
#include "platform/win32/Form.h"

namespace orvo::win32 {

class ModalForm : public Form {
public:
    int ShowModal();
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result) { modalResult_ = result; }

protected:
    // Creates the dialog frame, hidden and centred, owned by the program's active window.
    ModalForm(const std::string& caption, int clientWidth, int clientHeight);
    void OnCloseRequest() override;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The dialogs' font: MS Sans Serif 8 pt.
    static FontSpec DialogFont(bool bold = false);

private:
    int modalResult_ = 0;
};

}  // namespace orvo::win32
