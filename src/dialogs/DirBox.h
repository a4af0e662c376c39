#pragma once
// TFormDirBox: the directory selection dialog, a drive box and a directory list. Its caller
// sets the public fields (ui::DirBoxFields), shows it modally and reads Directory after OK.

#include "platform/ui/Dialogs.h"
#include "platform/ui/Application.h"
#include "platform/win32/Button.h"
#include "platform/win32/DirectoryListBox.h"
#include "platform/win32/DriveComboBox.h"
#include "platform/win32/ExceptionHandler.h"
#include "platform/win32/Label.h"
#include "platform/win32/ModalForm.h"

namespace orvo {

class TFormDirBox : public win32::ModalForm, public ui::DirBoxDialog {
public:
    // Its messages go to the user through app (and with it to the install log).
    explicit TFormDirBox(ui::Application& app);
    ~TFormDirBox() override;

    int ShowModal() override { return ModalForm::ShowModal(); }

    win32::Label LabelTitle2;
    win32::Label LabelTitle3;
    win32::DirectoryListBox DirList;
    win32::Button ButtonCreateDir;
    win32::Button ButtonCancel;
    win32::Button ButtonOK;
    win32::Label Label1;
    win32::DriveComboBox DriveCombo;

    // The application's exception handler in force before the dialog was shown.
    win32::ExceptionHandler SavedOnException;

    // Handles every exception that reaches the application while the dialog is shown.
    void AppException(std::exception_ptr error);

private:
    void FormCreate();
    void FormShow();
    void FormHide();
    void DirListChange();
    void ButtonOKClick();
    void ButtonCancelClick();
    void ButtonCreateDirClick();
    void DriveComboChange();
    void GoTo(const std::string& directory);

    void OnShow() override { FormShow(); }
    void OnHide() override { FormHide(); }

    bool handlerSwapped_ = false;

    ui::Application& app_;
};

}  // namespace orvo
