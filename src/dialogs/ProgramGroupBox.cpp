#include "dialogs/ProgramGroupBox.h"

#include "dialogs/DialogCreateProgramGroup.h"
#include "platform/win32/Colors.h"
#include "platform/win32/MessagePump.h"
#include "shellgroups/OrvoUtil2.h"

#include <vector>

namespace orvo {

namespace {

constexpr int StripLeft = 347;  // the left edge of the buttons' strip
constexpr int SearchPasses = 31;
constexpr DWORD SearchPause = 100;  // ms between passes: the new directory may show up late

}  // namespace

TFormProgramGroupBox::TFormProgramGroupBox(ui::Application& app)
    : ModalForm("Program Group selection", 447, 239),
      ListBox1(*this, {8, 7, 332, 224}, 13),
      ButtonCreateGroup(*this, nullptr, "Create &group", {StripLeft + 14, 13, 75, 25}),
      ButtonCancel(*this, nullptr, "&Cancel", {StripLeft + 14, 173, 75, 25}),
      ButtonOK(*this, nullptr, "&OK", {StripLeft + 14, 205, 75, 25}),
      app_(app) {
    SetBackground(win32::colors::Silver);
    for (win32::NativeControl* control :
         std::initializer_list<win32::NativeControl*>{&ListBox1, &ButtonCreateGroup, &ButtonCancel, &ButtonOK}) {
        control->SetFont(DialogFont());
    }
    SetTabOrder({ListBox1.Handle(), ButtonCreateGroup.Handle(), ButtonCancel.Handle(), ButtonOK.Handle()});
    ListBox1.OnDblClick = [this] { ButtonOKClick(); };
    ButtonCreateGroup.SetOnClick([this] { ButtonCreateGroupClick(); });
    ButtonCancel.SetOnClick([this] { ButtonCancelClick(); });
    ButtonOK.SetOnClick([this] { ButtonOKClick(); });
    AnswerOnlyToButtons();
    FormCreate();
    FormResize();
}

void TFormProgramGroupBox::FormCreate() {
    static_cast<ui::ProgramGroupBoxFields&>(*this) = ui::ProgramGroupBoxFields{};
}

void TFormProgramGroupBox::FormShow() {
    ButtonCreateGroup.SetEnabled(AllowCreateGroup);
    FillGroupList();
    CenterOnScreen();
}

// The dialog's height follows its OK button.
void TFormProgramGroupBox::FormResize() {
    const win32::Rect ok = ButtonOK.Place();
    RECT client{};
    ::GetClientRect(Handle(), &client);
    SetClientSize(client.right, ok.top + ok.height + 10);
}

// The second entry is selected, not the first; with fewer than two, none.
void TFormProgramGroupBox::FillGroupList() {
    ListBox1.Clear();
    std::vector<std::string> groups;
    ListProgramGroups(groups);
    for (const std::string& group : groups) ListBox1.Add(group);
    ListBox1.SetItemIndex(1);
}

void TFormProgramGroupBox::ButtonOKClick() {
    const int selected = ListBox1.ItemIndex();
    SelectedGroup = selected < 0 ? "<selected not found>" : ListBox1.Item(selected);
    SetModalResult(ui::ModalResultOk);
}

void TFormProgramGroupBox::ButtonCancelClick() {
    SelectedGroup.clear();
    SetModalResult(ui::ModalResultCancel);
}

void TFormProgramGroupBox::ButtonCreateGroupClick() {
    TFormCreateProgramGroup dialog(app_);
    if (dialog.ShowModal() == ui::ModalResultOk) SelectCreatedGroup(dialog.CreatedGroup);
}

// Refills the list until the new group shows up in it, for about three seconds, keeping this
// dialog in front; selects it, or the second entry when it never shows up.
void TFormProgramGroupBox::SelectCreatedGroup(const std::string& name) {
    int found = -1;
    for (int pass = 1; pass <= SearchPasses && found < 0; ++pass) {
        FillGroupList();
        found = ListBox1.IndexOf(name);
        if (::GetForegroundWindow() != Handle()) ::SetForegroundWindow(Handle());
        win32::PumpPendingMessages();
        ::Sleep(SearchPause);
        if (pass == SearchPasses && found < 0) found = 1;
    }
    ListBox1.SetItemIndex(found);
}

}  // namespace orvo
