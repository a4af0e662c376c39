#pragma once
// TFormProgramGroupBox: the program group selection dialog, the Start menu's groups in a
// sorted list. Its caller sets AllowCreateGroup, shows it modally and reads SelectedGroup.

#include "platform/ui/Dialogs.h"
#include "platform/ui/Application.h"
#include "platform/win32/Button.h"
#include "platform/win32/ListBox.h"
#include "platform/win32/ModalForm.h"

namespace orvo {

class TFormProgramGroupBox : public win32::ModalForm, public ui::ProgramGroupBoxDialog {
public:
    // Its messages go to the user through app (and with it to the install log).
    explicit TFormProgramGroupBox(ui::Application& app);

    int ShowModal() override { return ModalForm::ShowModal(); }

    win32::ListBox ListBox1;
    // The buttons stand in the dialog's right-hand strip, 100 pixels wide.
    win32::Button ButtonCreateGroup;
    win32::Button ButtonCancel;
    win32::Button ButtonOK;

private:
    void FormCreate();
    void FormShow();
    void FormResize();
    void FillGroupList();
    void ButtonOKClick();
    void ButtonCancelClick();
    void ButtonCreateGroupClick();
    void SelectCreatedGroup(const std::string& name);

    void OnShow() override { FormShow(); }

    ui::Application& app_;
};

}  // namespace orvo
