// The commands that talk to the user through the two memos, the waits for the Next buttons
// and the pause. Every wait spins on a flag and keeps the window's messages running, so the
// other buttons (Quit, More...) stay usable and run nested inside it.

#include <cstdint>
#include <optional>
#include <string_view>

#include "script/OrvoScript3.h"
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

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigitValue(char c) {
    if (IsDecimalDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The digits' value in the base, or nothing when a character is no digit, there are no
// digits, or the value leaves the 32-bit range.
std::optional<std::int64_t> DigitsValue(std::string_view digits, int base) {
    if (digits.empty()) return std::nullopt;
    std::int64_t value = 0;
    for (const char c : digits) {
        const int digit = base == 16 ? HexDigitValue(c) : (IsDecimalDigit(c) ? c - '0' : -1);
        if (digit < 0) return std::nullopt;
        value = value * base + digit;
        if (value > INT32_MAX + std::int64_t{1}) return std::nullopt;
    }
    return value;
}

// A 32-bit integer written in decimal with an optional sign, or in hexadecimal after "$".
std::optional<std::int64_t> ParseInteger(std::string_view text) {
    const bool hex = text.starts_with('$');
    const bool negative = text.starts_with('-');
    if (hex || negative || text.starts_with('+')) text.remove_prefix(1);
    const auto magnitude = DigitsValue(text, hex ? 16 : 10);
    if (!magnitude) return std::nullopt;
    const std::int64_t value = negative ? -*magnitude : *magnitude;
    if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
    return value;
}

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
