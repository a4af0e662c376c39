/*
 * Asks the user how to go on when a needed file is missing from the current disk. The caller fills
 * in NeededFile after construction and before showing the form, and reads Location afterwards. OK
 * closes the form with Location as it stands, whereas Change runs a directory box first and, once
 * a directory is chosen there, stores it and takes the OK path itself. Cancel closes the form only
 * after a confirmation.
 */
#include "dialogs/DialogNewDisk.h"

#include "dialogs/DirBox.h"
#include "platform/win32/Colors.h"
#include "util/OrvoFileAndShellUtil.h"

namespace orvo {

namespace {

// Each showing moves the form to this fixed place instead of centring it as the other dialogs do.
constexpr int DesignedLeft = 221;
constexpr int DesignedTop = 216;

const win32::FontSpec LabelFont{"MS Sans Serif", 13, false, false};

}  // namespace

TFormDialogNextDisk::TFormDialogNextDisk(ui::Application& app)
    : ModalForm("Insert next disk", 251, 178),
      Label1(*this, "Insert the next disk to continue", {15, 15, 111, 32}),
      Label4(*this, "and press 'OK'", {15, 49, 0, 0}),
      ButtonOK(*this, nullptr, "&OK", {168, 16, 75, 25}),
      ButtonCancel(*this, nullptr, "&Cancel", {168, 48, 73, 25}),
      Bevel1(*this, {15, 88, 229, 3}),
      Label2(*this, "If the required file:", {16, 101, 0, 0}),
      LabelNeededFile(*this, "", {15, 118, 0, 0}),
      Label3(*this, "is in a different location, press change:", {16, 136, 137, 32}),
      ButtonChange(*this, nullptr, "Ch&ange", {168, 143, 73, 25}),
      app_(app) {
    for (win32::Label* label : {&Label1, &Label4, &Label2, &Label3}) {
        label->SetColors(std::nullopt, win32::colors::Black);
        label->SetLabelFont(LabelFont);
    }
    LabelNeededFile.SetColors(std::nullopt, win32::colors::Black);
    LabelNeededFile.SetLabelFont({LabelFont.face, LabelFont.height, true, false});
    // Only Label1 and Label3 were constructed with a width and height (111 by 32 and 137 by 32),
    // which gives their text an area to wrap in.
    Label1.SetWordWrap();
    Label3.SetWordWrap();
    for (win32::Button* button : {&ButtonOK, &ButtonCancel, &ButtonChange}) button->SetFont(DialogFont());
    SetTabOrder({ButtonOK.Handle(), ButtonChange.Handle(), ButtonCancel.Handle()});
    ButtonOK.SetOnClick([this] { ButtonOKClick(); });
    ButtonCancel.SetOnClick([this] { ButtonCancelClick(); });
    ButtonChange.SetOnClick([this] { ButtonChangeClick(); });
    AnswerOnlyToButtons();
    FormCreate();
}

void TFormDialogNextDisk::FormCreate() {
    Location = ProgramDirectory();
    if (Location.size() > 3 && Location.back() == '\\') Location.pop_back();
    NeededFile.clear();
}

void TFormDialogNextDisk::FormShow() {
    // Change is the button furthest right and down: 168 + 73 + 10 = 251 and 143 + 25 + 10 = 178,
    // the size given at construction.
    const win32::Rect change = ButtonChange.Place();
    SetClientSize(change.left + change.width + 10, change.top + change.height + 10);
    ::SetWindowPos(Handle(), nullptr, DesignedLeft, DesignedTop, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Set here and not in the constructor, where FormCreate has just cleared NeededFile.
    LabelNeededFile.SetCaption(NeededFile);
}

void TFormDialogNextDisk::ButtonOKClick() { SetModalResult(ui::ModalResultOk); }

// The dialog stays open unless the user confirms.
void TFormDialogNextDisk::ButtonCancelClick() {
    if (app_.Confirm("Are you sure you want to abort the installation procedure?")) SetModalResult(ui::ModalResultCancel);
}

// A directory chosen there ends this dialog with OK at once: the copy is retried from it.
void TFormDialogNextDisk::ButtonChangeClick() {
    TFormDirBox dirBox(app_);
    // These fields go in between construction, which resets them to defaults, and ShowModal, which
    // reads them; false here disables the box's Create Dir button.
    dirBox.AllowCreateDir = false;
    dirBox.Title = "New location";
    dirBox.Title2 = "Double click a directory";
    dirBox.Title3 = "to select a new location";
    dirBox.Directory = Location;
    if (dirBox.ShowModal() != ui::ModalResultOk) return;
    // From here on Location ends in a backslash, unlike the starting value from FormCreate, so
    // code that appends a file name must cope with both forms.
    Location = AddBackslash(dirBox.Directory);
    ::SetWindowTextA(Handle(), Location.c_str());
    ButtonOKClick();
}

}  // namespace orvo
