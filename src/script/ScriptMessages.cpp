// The commands that talk to the user through the two memos, the waits for the Next buttons
// and the pause. Every wait spins on a flag and keeps the window's messages running, so the
// other buttons (Quit, More...) stay usable and run nested inside it.

#include <cstdint>

#include "script/OrvoScript3.h"
#include "util/IntegerText.h"
#include "util/OrvoStringUtil.h"

namespace orvo {

namespace {

constexpr unsigned PollMilliseconds = 100;
constexpr std::int64_t LongestSleep = 20000;
const std::string NextCaption = "&Next >>";

// Replaces a button's click handler for a scope and puts the previous one back when the scope
// ends, also when an exception leaves it.
class ScopedClickHandler {
public:
    ScopedClickHandler(ui::Button& button, ui::ClickHandler replacement)
        : button_(button), previous_(button.OnClick()) {
        button_.SetOnClick(std::move(replacement));
    }
    ~ScopedClickHandler() { button_.SetOnClick(previous_); }
    ScopedClickHandler(const ScopedClickHandler&) = delete;
    ScopedClickHandler& operator=(const ScopedClickHandler&) = delete;

    const ui::ClickHandler& Previous() const { return previous_; }

private:
    ui::Button& button_;
    ui::ClickHandler previous_;
};

// Stops a memo from redrawing for a scope; it redraws again when the scope ends, also when
// an exception leaves it.
class ScopedRedrawStop {
public:
    explicit ScopedRedrawStop(ui::Memo& memo) : memo_(memo) { memo_.SetRedraw(false); }
    ~ScopedRedrawStop() { memo_.SetRedraw(true); }
    ScopedRedrawStop(const ScopedRedrawStop&) = delete;
    ScopedRedrawStop& operator=(const ScopedRedrawStop&) = delete;

private:
    ui::Memo& memo_;
};

}  // namespace

// Lets messages run until a click hook or a stop request clears the flag. A stop requested
// before the flag was set (say, Quit clicked while the Next button was being shown) ends the
// wait too: the user has already confirmed that the installation stops.
void TOrvoScript::SpinWait(bool& flag) {
    if (Unattended) flag = false;  // nobody is there to click: the wait goes on at once
    while (flag && !StopRequested) {
        App.Sleep(PollMilliseconds);
        App.ProcessMessages();
    }
    flag = false;
}

void TOrvoScript::NextClickHook() { WaitingForNext = false; }

void TOrvoScript::OpeningClickHook() { WaitingForOpening = false; }

void TOrvoScript::WaitForNext(const std::string& caption) {
    if (!NextButton) return;
    if (!caption.empty()) NextButton->SetCaption(caption);
    NextButton->SetVisible(true);
    NextButton->SetEnabled(true);
    App.ProcessMessages();
    WaitingForNext = true;
    ScopedClickHandler hook(*NextButton, [this] { NextClickHook(); });
    SpinWait(WaitingForNext);
}

void TOrvoScript::AddMessageLine(ui::Memo& memo, const std::string& line) {
    memo.AppendLine(SameText(line, "#emptyline") ? " " : line);
}

// Fills the memo with the command's parameter lines; an unbound memo gets nothing, and only
// the first parameter line is read.
void TOrvoScript::FillMemo(ui::Memo* memo, std::string& line, bool& IsCommand, int& ReadResult) {
    ReadLine(line, IsCommand, ReadResult);
    if (!memo) return;
    ScopedRedrawStop redrawStop(*memo);
    memo->Clear();
    while (!IsCommand && ReadResult == ReadOk) {
        AddMessageLine(*memo, line);
        ReadLine(line, IsCommand, ReadResult);
    }
    // Inserting and deleting a line at the top leaves the text as filled, with the caret and
    // the view on the first line.
    memo->InsertLine(0, "");
    memo->DeleteLine(0);
}

void TOrvoScript::DoSetMessage(std::string& line, bool& IsCommand, int& ReadResult) {
    FillMemo(MessageMemo, line, IsCommand, ReadResult);
    if (MessageMemo) App.ProcessMessages();
}

void TOrvoScript::DoWaitMessage(std::string& line, bool& IsCommand, int& ReadResult) {
    DoSetMessage(line, IsCommand, ReadResult);
    if (ReadResult == ReadOk) WaitForNext(NextCaption);
}

// Brings the opening button's panel to the front, or complains when the button stands on no
// panel; the wait goes on either way.
void TOrvoScript::ShowOpeningPanel() {
    if (ui::Panel* panel = OpeningButton->ParentPanel()) {
        panel->BringToFront();
        panel->SetVisible(true);
        return;
    }
    App.Beep(SimpleBeep);
    App.ShowMessage("Illegal condition in Wait Opening text command: \rparent <> TPanel");
}

void TOrvoScript::DoWaitOpeningText(std::string& line, bool& IsCommand, int& ReadResult) {
    FillMemo(OpeningMemo, line, IsCommand, ReadResult);
    // Without its button nothing but Quit could end the wait, so there is none.
    if (!OpeningMemo || !OpeningButton) return;
    WaitingForOpening = true;
    ShowOpeningPanel();
    ScopedClickHandler hook(*OpeningButton, [this] { OpeningClickHook(); });
    SpinWait(WaitingForOpening);
    // The button's own handler switches to the install panel.
    if (hook.Previous()) hook.Previous()();
}

void TOrvoScript::DoWaitButton(std::string& line, bool& IsCommand, int& ReadResult) {
    ReadLine(line, IsCommand, ReadResult);
    WaitForNext(IsCommand ? std::string{} : line);
}

// Pauses for the parameter's milliseconds, rounded up to a multiple of 100 and at most 20
// seconds; a stop request does not shorten the pause.
void TOrvoScript::DoSleep(std::string& line, bool& IsCommand, int& ReadResult) {
    ReadLine(line, IsCommand, ReadResult);
    if (IsCommand) return;
    const auto milliseconds = ParseInteger(line);
    if (!milliseconds) return;
    for (std::int64_t elapsed = 0; elapsed < *milliseconds && elapsed < LongestSleep; elapsed += PollMilliseconds) {
        App.ProcessMessages();
        App.Sleep(PollMilliseconds);
    }
}

}  // namespace orvo
