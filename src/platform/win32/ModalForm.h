#pragma once
// ModalForm: the base of the dialogs. ShowModal disables the owner, runs its own message loop
// until a modal result is set, enables the owner again and hides the form. The close box,
// Alt+F4 and Escape end it with the modal result 2 (Cancel), unless the form answers only to
// its buttons: then Enter and Escape do nothing.

#include "platform/win32/Font.h"
#include "platform/win32/Form.h"

namespace orvo::win32 {

class ModalForm : public Form {
public:
    int ShowModal();
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result) { modalResult_ = result; }
    bool TakesEnterAndEscape() const override { return takesEnterAndEscape_; }

protected:
    // Creates the dialog frame, hidden and centred, owned by the program's active window.
    ModalForm(const std::string& caption, int clientWidth, int clientHeight);
    void OnCloseRequest() override;
    // Enter and Escape do nothing in this form: only a click (or Space) on a button answers.
    void AnswerOnlyToButtons() { takesEnterAndEscape_ = false; }
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The dialogs' font: MS Sans Serif 8 pt.
    static FontSpec DialogFont(bool bold = false);

private:
    int modalResult_ = 0;
    bool takesEnterAndEscape_ = true;
};

}  // namespace orvo::win32
