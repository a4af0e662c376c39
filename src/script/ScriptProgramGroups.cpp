// "create program group": the Start-menu group the shortcuts of "create program items" go
// into. The user confirms or changes the script's proposal, or picks a group through More...;
// with -NoAsk the proposal is taken as it stands.

#include "script/OrvoScript3.h"

#include "script/MoreButtonOffer.h"
#include "shellgroups/OrvoUtil2.h"
#include "util/OrvoFileAndShellUtil.h"
#include "util/OrvoStringUtil.h"

namespace orvo {

namespace {

const std::string NextCaption = "&Next >>";
constexpr unsigned SettleMilliseconds = 100;

}  // namespace

void TOrvoScript::DoCreateProgramGroup(std::string& line, bool& IsCommand, int& ReadResult) {
    const bool ask = !ContainsText("-NoAsk", line);
    ReadLine(line, IsCommand, ReadResult);
    if (IsCommand) return;
    if (ask && !AskForProgramGroup(line)) return;
    ProgramGroup = ask ? EditBoxText() : line;
    std::string created;
    LogEvent((CreateProgramGroup(ProgramGroup, &created) ? "program group: " : "program group not made: ") +
             ProgramGroup);
    if (!created.empty()) Report({RunEvent::Kind::GroupCreated, AddBackslash(created)});
}

// Shows the proposal in the edit box and waits until Next is pressed with a valid group name
// (true) or the user quits (false).
bool TOrvoScript::AskForProgramGroup(const std::string& proposal) {
    ShowPrompt("Program group:");
    ShowEditBox(proposal, false);
    if (Unattended && GroupAnswer && EditBox) EditBox->SetText(*GroupAnswer);
    if (EditBox) EditBox->SetKeyFilter([this](ui::Edit* sender, char& key) { GroupNameKeyFilter(sender, key); });
    {
        MoreButtonOffer offer(MoreButton, [this] { ChooseProgramGroup(); });
        WaitForNext(NextCaption);
    }
    while (!IsValidName(EditBoxText()) && !StopRequested) {
        App.ShowMessage("Invalid program group name: \r" + EditBoxText() + "\rspecify another program group name.");
        GiveUpWhenUnattended("Invalid program group name: " + EditBoxText() + " (give one with /group=)");
        WaitForNext(NextCaption);
    }
    return !StopRequested;
}

std::string TOrvoScript::EditBoxText() const { return EditBox ? EditBox->Text() : std::string{}; }

// Every result but a blank one goes into the edit box, the dialog's markers for "nothing
// chosen" too: the name test refuses them when Next is pressed. A click on More... while the
// messages run after the dialog opens no second one inside the first.
void TOrvoScript::ChooseProgramGroup() {
    if (choosingProgramGroup_) return;
    const struct Choosing {
        bool& flag;
        explicit Choosing(bool& f) : flag(f) { flag = true; }
        ~Choosing() { flag = false; }
    } choosing(choosingProgramGroup_);
    const auto dialog = Dialogs.CreateProgramGroupBox();
    dialog->AllowCreateGroup = true;
    dialog->ShowModal();
    if (Trim(dialog->SelectedGroup).empty() || !EditBox) return;
    EditBox->SetText(dialog->SelectedGroup);
    App.ProcessMessages();
    App.Sleep(SettleMilliseconds);
}

}  // namespace orvo
