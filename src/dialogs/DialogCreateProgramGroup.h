#pragma once
// TFormCreateProgramGroup: asks for the name of a new program group and creates its directory
// in the Programs folder. After OK, CreatedGroup holds the name.

#include "platform/ui/Application.h"
#include "platform/win32/Button.h"
#include "platform/win32/Edit.h"
#include "platform/win32/Label.h"
#include "platform/win32/ModalForm.h"

#include <string>

namespace orvo {

class TFormCreateProgramGroup : public win32::ModalForm {
public:
    // Its messages go to the user through app (and with it to the install log).
    explicit TFormCreateProgramGroup(ui::Application& app);

    std::string CreatedGroup;

    win32::Label Label1;
    win32::Edit EditProgramgroup;
    win32::Button ButtonOK;
    win32::Button ButtonCancel;

private:
    void FormCreate();
    void FormShow();
    void EditProgramgroupKeyPress(char& key);
    void ButtonOKClick();
    void ButtonCancelClick();

    void OnShow() override { FormShow(); }

    ui::Application& app_;
};

}  // namespace orvo
