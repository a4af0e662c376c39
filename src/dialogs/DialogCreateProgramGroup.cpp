/*
 * Runs the modal form that creates a program group. The typed name is trimmed, shown again in its
 * trimmed form, checked, and then handed to CreateProgramGroup. A name that fails the check leaves
 * the form open for another try, while an exception from the creation is shown to the user and
 * closes the form with Cancel. Enter and Escape in the edit box take the same paths as the
 * buttons.
 */
#include "dialogs/DialogCreateProgramGroup.h"

#include "dialogs/DialogCreateDir.h"
#include "platform/ui/Dialogs.h"
#include "platform/win32/Colors.h"
#include "platform/win32/ExceptionHandler.h"
#include "shellgroups/OrvoUtil2.h"
#include "util/OrvoStringUtil.h"

namespace orvo {

namespace {
constexpr UINT RefusedBeep = 1;
}

TFormCreateProgramGroup::TFormCreateProgramGroup(ui::Application& app)
    : ModalForm("", 367, 88),
      Label1(*this, "Create program group", {6, 7, 153, 16}),
      EditProgramgroup(*this, {5, 26, 353, 21}),
      ButtonOK(*this, nullptr, "&OK", {283, 57, 75, 25}),
      ButtonCancel(*this, nullptr, "&Cancel", {201, 57, 75, 25}),
      app_(app) {
    Label1.SetColors(std::nullopt, win32::colors::Black);
    Label1.SetLabelFont({"MS Sans Serif", 13, true, false});
    EditProgramgroup.SetFont(DialogFont());
    ButtonOK.SetFont(DialogFont());
    ButtonCancel.SetFont(DialogFont());
    SetTabOrder({EditProgramgroup.Handle(), ButtonOK.Handle(), ButtonCancel.Handle()});
    EditProgramgroup.SetKeyFilter([this](ui::Edit*, char& key) { EditProgramgroupKeyPress(key); });
    ButtonOK.SetOnClick([this] { ButtonOKClick(); });
    ButtonCancel.SetOnClick([this] { ButtonCancelClick(); });
    FormCreate();
}

// CreatedGroup stays empty unless a creation succeeds, so after Cancel or a failure it names no
// group.
void TFormCreateProgramGroup::FormCreate() { CreatedGroup.clear(); }

void TFormCreateProgramGroup::FormShow() {
    EditProgramgroup.Focus();
    // Placed as constructed, the OK button gives 283 + 75 + 15 = 373 by 57 + 25 + 7 = 89.
    const win32::Rect ok = ButtonOK.Place();
    SetClientSize(ok.left + ok.width + 15, ok.top + ok.height + 7);
    CenterOnScreen();
}

// The characters of a group name are those of a directory name: no backslash, no colon.
void TFormCreateProgramGroup::EditProgramgroupKeyPress(char& key) {
    if (key == '\r') {
        key = 0;
        ButtonOKClick();
    } else if (key == '\x1b') {
        key = 0;
        ButtonCancelClick();
    } else if (!IsDirectoryNameKey(key)) {
        key = 0;
        app_.Beep(RefusedBeep);
    }
}

void TFormCreateProgramGroup::ButtonOKClick() {
    const std::string name = Trim(EditProgramgroup.Text());
    // Put back so that the user sees the very name that is checked and, if it is refused, goes on
    // editing that one.
    EditProgramgroup.SetText(name);
    // The key filter lets dots through, so this test is what stops "." and ".."; it also refuses
    // names such as ".tools". No modal result is set, which keeps the form open.
    if (name.empty() || name.front() == '.') {
        app_.Beep(RefusedBeep);
        return;
    }
    try {
        CreateProgramGroup(name);
        // Reached only when CreateProgramGroup returns without throwing, so the name and the OK
        // result go together.
        CreatedGroup = name;
        SetModalResult(ui::ModalResultOk);
    } catch (...) {
        app_.ShowMessage("Unable to create program group: \r" + win32::ExceptionMessage(std::current_exception()));
        SetModalResult(ui::ModalResultCancel);
    }
}

void TFormCreateProgramGroup::ButtonCancelClick() { SetModalResult(ui::ModalResultCancel); }

}  // namespace orvo
