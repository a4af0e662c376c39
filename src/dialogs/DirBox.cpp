#include "dialogs/DirBox.h"

#include "dialogs/DialogCreateDir.h"
#include "platform/Errors.h"
#include "platform/win32/Colors.h"
#include "platform/win32/MessagePump.h"
#include "util/OrvoFileAndShellUtil.h"

namespace orvo {

namespace {

constexpr DWORD DriveNotReady = 21;  // ERROR_NOT_READY

// The first character of the drive part of a path ("c" for "c:\apps"); 0 when there is none.
char DriveLetter(const std::string& path) { return path.size() >= 2 && path[1] == ':' ? path[0] : 0; }

bool IsDriveNotReady(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const InOutError& e) {
        return e.Code == DriveNotReady;
    } catch (...) {
        return false;
    }
}

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The program's directory without its trailing backslash, unless it is a drive root.
std::string ProgramDirectoryName() {
    std::string directory = ProgramDirectory();
    if (directory.size() > 3 && directory.back() == '\\') directory.pop_back();
    return directory;
}

}  // namespace

TFormDirBox::TFormDirBox(ui::Application& app)
    : ModalForm("Directory selection", 389, 215),
      LabelTitle2(*this, "", {9, 1, 0, 0}),
      LabelTitle3(*this, "Double-click a directory to select it", {8, 16, 0, 0}),
      DirList(*this, {7, 32, 288, 145}, 16),
      ButtonCreateDir(*this, nullptr, "Create &Dir", {304, 32, 75, 25}),
      ButtonCancel(*this, nullptr, "&Cancel", {305, 151, 75, 25}),
      ButtonOK(*this, nullptr, "&OK", {304, 183, 75, 25}),
      Label1(*this, "Drive:", {8, 192, 0, 0}),
      DriveCombo(*this, {50, 191, 191, 19}),
      app_(app) {
    SetBackground(win32::colors::Silver);
    for (win32::Label* label : {&LabelTitle2, &LabelTitle3, &Label1}) label->SetLabelFont(DialogFont());
    for (win32::NativeControl* control : std::initializer_list<win32::NativeControl*>{
             &DirList, &ButtonCreateDir, &ButtonCancel, &ButtonOK, &DriveCombo}) {
        control->SetFont(DialogFont());
    }
    SetTabOrder({DirList.Handle(), DriveCombo.Handle(), ButtonCancel.Handle(), ButtonOK.Handle(),
                 ButtonCreateDir.Handle()});
    DirList.OnChange = [this] { DirListChange(); };
    DriveCombo.OnChange = [this] { DriveComboChange(); };
    ButtonCreateDir.SetOnClick([this] { ButtonCreateDirClick(); });
    ButtonCancel.SetOnClick([this] { ButtonCancelClick(); });
    ButtonOK.SetOnClick([this] { ButtonOKClick(); });
    FormCreate();
}

TFormDirBox::~TFormDirBox() { FormHide(); }

void TFormDirBox::FormCreate() {
    static_cast<ui::DirBoxFields&>(*this) = ui::DirBoxFields{};
    GoTo(ProgramDirectoryName());
}

// Shows directory in the drive box and the list; Directory keeps the given text.
void TFormDirBox::GoTo(const std::string& directory) {
    const std::string start = directory;  // a change of drive rewrites Directory
    DriveCombo.SetDrive(DriveLetter(start));
    DirList.SetDirectory(start);
    Directory = start;
}

void TFormDirBox::FormShow() {
    ::SetWindowTextA(Handle(), Title.c_str());
    LabelTitle2.SetCaption(Title2);
    LabelTitle3.SetCaption(Title3);
    // The handler goes in before the list reads the start directory, so that a drive that
    // is not ready is reported like one chosen in the drive box.
    SavedOnException = win32::SetExceptionHandler([this](std::exception_ptr error) { AppException(error); });
    handlerSwapped_ = true;
    try {
        GoTo(Directory);
    } catch (...) {
        win32::HandleException(std::current_exception());
    }
    ButtonCreateDir.SetEnabled(AllowCreateDir);
    const win32::Rect ok = ButtonOK.Place();
    SetClientSize(ok.left + ok.width + 10, ok.top + ok.height + 7);
    CenterOnScreen();
}

void TFormDirBox::FormHide() {
    if (!handlerSwapped_) return;
    win32::SetExceptionHandler(SavedOnException);
    handlerSwapped_ = false;
}

void TFormDirBox::DirListChange() { Directory = DirList.Directory(); }

void TFormDirBox::DriveComboChange() {
    const char drive = DriveCombo.Drive();
    // The drive's current directory, as the system keeps one for every drive.
    if (drive) DirList.SetDirectory(std::string{drive, ':'});
    DirListChange();
}

void TFormDirBox::ButtonOKClick() {
    Directory = DirList.Directory();
    if (Directory.empty() || Directory.back() != '\\') Directory += '\\';
    SetModalResult(ui::ModalResultOk);
}

void TFormDirBox::ButtonCancelClick() { SetModalResult(ui::ModalResultCancel); }

void TFormDirBox::ButtonCreateDirClick() {
    TFormCreateDirectory dialog(app_);
    dialog.BaseDirectory = Directory;
    if (dialog.ShowModal() != ui::ModalResultOk) return;
    Directory = dialog.BaseDirectory;
    DirList.SetDirectory(Directory);  // reads the directory afresh, the new one included
}

void TFormDirBox::AppException(std::exception_ptr error) {
    if (!IsDriveNotReady(error) || !DriveCombo.Drive()) {
        app_.ShowError(win32::WithFullStop(win32::ExceptionMessage(error)));
        return;
    }
    const std::string message = std::string("Drive:  ") + Upper(DriveCombo.Drive()) + ": " + "not ready.";
    DriveCombo.SetDrive('c');
    win32::PumpPendingMessages();
    app_.ShowError(win32::WithFullStop(message));
}

}  // namespace orvo
