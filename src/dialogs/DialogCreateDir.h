#pragma once
// TFormCreateDirectory: asks for the name of one new directory below BaseDirectory and
// creates it. After OK, BaseDirectory holds the new directory's full path.

#include "platform/ui/Application.h"
#include "platform/win32/Button.h"
#include "platform/win32/Edit.h"
#include "platform/win32/Label.h"
#include "platform/win32/ModalForm.h"

#include <string>

namespace orvo {

class TFormCreateDirectory : public win32::ModalForm {
public:
    // Its messages go to the user through app (and with it to the install log).
    explicit TFormCreateDirectory(ui::Application& app);

    std::string BaseDirectory;

    win32::Label Label1;
    win32::Edit EditDirectory;
    win32::Button ButtonCancel;
    win32::Button ButtonOK;

private:
    void FormCreate();
    void FormShow();
    void ButtonOKClick();
    void ButtonCancelClick();
    void EditDirectoryKeyPress(char& key);

    void OnShow() override { FormShow(); }

    ui::Application& app_;
};

// The characters a directory name may be typed with: backspace, blank, '-', '.', digits,
// '@', letters, '_' and '~'. No backslash and no colon: one level only.
bool IsDirectoryNameKey(char key);

}  // namespace orvo
