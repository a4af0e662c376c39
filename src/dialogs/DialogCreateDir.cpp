/*
 * Runs the modal form that creates one directory. Construction presets BaseDirectory, and a caller
 * replaces it before showing the form, which then displays it as the window's caption. Typed keys
 * pass through a filter that also turns Enter and Escape into the clicks of OK and Cancel. OK
 * joins base and name and tries to create the result; success and failure both close the form,
 * told apart by the modal result.
 */
#include "dialogs/DialogCreateDir.h"

#include "platform/sys/Sys.h"
#include "platform/ui/Dialogs.h"
#include "platform/win32/Colors.h"

namespace orvo {

namespace {
constexpr UINT RefusedKeyBeep = 1;
}

// Accented letters and other bytes above 127 fall outside these ranges and are refused, as are the
// control characters except backspace.
bool IsDirectoryNameKey(char key) {
    return key == '\b' || key == ' ' || key == '-' || key == '.' || (key >= '0' && key <= '9') || key == '@' ||
           (key >= 'A' && key <= 'Z') || key == '_' || (key >= 'a' && key <= 'z') || key == '~';
}

TFormCreateDirectory::TFormCreateDirectory(ui::Application& app)
    : ModalForm("", 387, 40),
      Label1(*this, "Create new directory", {8, 7, 0, 0}),
      EditDirectory(*this, {8, 25, 369, 21}),
      ButtonCancel(*this, nullptr, "&Cancel", {216, 56, 75, 25}),
      ButtonOK(*this, nullptr, "&OK", {302, 56, 75, 25}),
      app_(app) {
    Label1.SetColors(std::nullopt, win32::colors::Black);
    Label1.SetLabelFont({"MS Sans Serif", 13, true, false});
    EditDirectory.SetFont(DialogFont());
    ButtonCancel.SetFont(DialogFont());
    ButtonOK.SetFont(DialogFont());
    SetTabOrder({ButtonOK.Handle(), EditDirectory.Handle(), ButtonCancel.Handle()});
    EditDirectory.SetKeyFilter([this](ui::Edit*, char& key) { EditDirectoryKeyPress(key); });
    ButtonCancel.SetOnClick([this] { ButtonCancelClick(); });
    ButtonOK.SetOnClick([this] { ButtonOKClick(); });
    FormCreate();
}

void TFormCreateDirectory::FormCreate() { BaseDirectory = "c:\\"; }

void TFormCreateDirectory::FormShow() {
    EditDirectory.Focus();
    ::SetWindowTextA(Handle(), BaseDirectory.c_str());
    // The OK button's far edges plus margins give the client size: placed as constructed, 302 + 75
    // + 10 = 387 wide and 56 + 25 + 7 = 88 high.
    const win32::Rect ok = ButtonOK.Place();
    SetClientSize(ok.left + ok.width + 10, ok.top + ok.height + 7);
    CenterOnScreen();
}

void TFormCreateDirectory::ButtonOKClick() {
    std::string path = BaseDirectory;
    if (path.empty() || path.back() != '\\') path += '\\';
    path += EditDirectory.Text();
    if (sys::CreateDir(path)) {
        BaseDirectory = path;
        SetModalResult(ui::ModalResultOk);
        return;
    }
    // BaseDirectory still holds the parent here, as it takes the new path only after a successful
    // creation.
    app_.Beep(RefusedKeyBeep);
    app_.ShowMessage("Unable to create \r" + path);
    SetModalResult(ui::ModalResultCancel);
}

void TFormCreateDirectory::ButtonCancelClick() { SetModalResult(ui::ModalResultCancel); }

void TFormCreateDirectory::EditDirectoryKeyPress(char& key) {
    if (key == '\r') {
        key = 0;
        ButtonOKClick();
    } else if (key == '\x1b') {
        key = 0;
        ButtonCancelClick();
    } else if (!IsDirectoryNameKey(key)) {
        key = 0;
        app_.Beep(RefusedKeyBeep);
    }
}

}  // namespace orvo
