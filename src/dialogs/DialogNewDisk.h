#pragma once
// TFormDialogNextDisk: opened when a file cannot be copied. It names the needed file and
// offers OK (the next disk is in: try again), Change (the file is elsewhere: choose that
// directory, which becomes Location) and Cancel (abort the installation, once confirmed).

#include "platform/ui/Dialogs.h"
#include "platform/win32/Bevel.h"
#include "platform/ui/Application.h"
#include "platform/win32/Button.h"
#include "platform/win32/Label.h"
#include "platform/win32/ModalForm.h"

namespace orvo {

class TFormDialogNextDisk : public win32::ModalForm, public ui::NextDiskDialog {
public:
    // Its messages go to the user through app (and with it to the install log).
    explicit TFormDialogNextDisk(ui::Application& app);

    int ShowModal() override { return ModalForm::ShowModal(); }

    win32::Label Label1;
    win32::Label Label4;
    win32::Button ButtonOK;
    win32::Button ButtonCancel;
    win32::HorizontalBevel Bevel1;
    win32::Label Label2;
    win32::Label LabelNeededFile;
    win32::Label Label3;
    win32::Button ButtonChange;

private:
    void FormCreate();
    void FormShow();
    void ButtonOKClick();
    void ButtonCancelClick();
    void ButtonChangeClick();

    void OnShow() override { FormShow(); }

    ui::Application& app_;
};

}  // namespace orvo
