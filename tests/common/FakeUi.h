#pragma once
// Fakes of the control roles and application services that script a user: they record what
// the engine shows and run planned actions ("click Next") when the engine lets messages run.

#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace orvo::test {

class FakePanel : public ui::Panel {
public:
    bool Visible() const override { return visible; }
    void SetVisible(bool v) override { visible = v; }
    void BringToFront() override { ++broughtToFront; }
    bool visible = false;
    int broughtToFront = 0;
};

class FakeButton : public ui::Button {
public:
    bool Visible() const override { return visible; }
    void SetVisible(bool v) override { visible = v; }
    std::string Caption() const override { return caption; }
    void SetCaption(const std::string& c) override { caption = c; }
    bool Enabled() const override { return enabled; }
    void SetEnabled(bool e) override { enabled = e; }
    ui::ClickHandler OnClick() const override { return onClick; }
    void SetOnClick(ui::ClickHandler h) override { onClick = std::move(h); }
    ui::Panel* ParentPanel() const override { return parent; }
    // What a user's click does: runs the handler, if any, of an enabled button.
    void Click() {
        if (enabled && onClick) onClick();
    }
    bool visible = true;
    bool enabled = true;
    std::string caption;
    ui::ClickHandler onClick;
    ui::Panel* parent = nullptr;
};

class FakeLabel : public ui::Label {
public:
    bool Visible() const override { return visible; }
    void SetVisible(bool v) override { visible = v; }
    std::string Caption() const override { return caption; }
    void SetCaption(const std::string& c) override { caption = c; }
    bool visible = true;
    std::string caption;
};

class FakeEdit : public ui::Edit {
public:
    bool Visible() const override { return visible; }
    void SetVisible(bool v) override { visible = v; }
    std::string Text() const override { return text; }
    void SetText(const std::string& t) override { text = t; }
    bool ReadOnly() const override { return readOnly; }
    void SetReadOnly(bool r) override { readOnly = r; }
    void SetKeyFilter(ui::KeyFilter f) override { keyFilter = std::move(f); }
    // What typing does: the filter sees the character first; code 0 inserts nothing.
    void Type(char key) {
        if (keyFilter) keyFilter(this, key);
        if (key == '\b' && !text.empty()) text.pop_back();
        else if (key != 0 && key != '\b') text += key;
    }
    bool visible = true;
    bool readOnly = true;
    std::string text;
    ui::KeyFilter keyFilter;
};

class FakeMemo : public ui::Memo {
public:
    bool Visible() const override { return visible; }
    void SetVisible(bool v) override { visible = v; }
    int LineCount() const override { return static_cast<int>(lines.size()); }
    std::string Line(int i) const override { return lines.at(static_cast<std::size_t>(i)); }
    void Clear() override { lines.clear(); }
    void AppendLine(const std::string& l) override { lines.push_back(l); }
    void InsertLine(int i, const std::string& l) override {
        lines.insert(lines.begin() + i, l);
        caretLine = i;
    }
    void DeleteLine(int i) override {
        lines.erase(lines.begin() + i);
        caretLine = i;
    }
    void SetRedraw(bool r) override { redraw = r; }
    bool visible = true;
    bool redraw = true;
    int caretLine = -1;
    std::vector<std::string> lines;
};

class FakeApplication : public ui::Application {
public:
    // Runs action at the n-th call of ProcessMessages from now (1 = the next call).
    void OnPoll(int n, std::function<void()> action) { planned.emplace(polls + n, std::move(action)); }

    void ProcessMessages() override {
        ++polls;
        const auto due = planned.find(polls);
        if (due == planned.end()) return;
        auto action = std::move(due->second);
        planned.erase(due);
        action();
    }
    void Sleep(unsigned ms) override { slept += ms; }
    void Beep(std::uint32_t type) override { beeps.push_back(type); }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    bool Confirm(const std::string& text) override {
        messages.push_back(text);
        return confirmAnswer;
    }
    ui::ErrorAnswer AbortRetryIgnore(const std::string& text) override {
        messages.push_back(text);
        if (whileErrorBoxShown) whileErrorBoxShown();
        ui::ErrorAnswer answer = errorAnswers.empty() ? ui::ErrorAnswer::Ignore : errorAnswers.front();
        if (!errorAnswers.empty()) errorAnswers.pop_front();
        return answer;
    }
    void ShowError(const std::string& text) override { errors.push_back(text); }
    void SetHourglass(bool busy) override { hourglass = busy; }

    int polls = 0;
    unsigned slept = 0;
    std::vector<std::uint32_t> beeps;
    std::vector<std::string> messages;
    std::vector<std::string> errors;
    bool confirmAnswer = true;
    std::deque<ui::ErrorAnswer> errorAnswers;  // Ignore once they are used up
    std::function<void()> whileErrorBoxShown;   // what the user does before answering
    bool hourglass = false;
    std::map<int, std::function<void()>> planned;
};

// A directory dialog that answers with a planned modal result, after an optional action
// (say, choosing a directory) while it is "shown".
class FakeDirBox : public ui::DirBoxDialog {
public:
    int ShowModal() override {
        ++shown;
        if (whileShown) whileShown(*this);
        return result;
    }
    int result = ui::ModalResultCancel;
    int shown = 0;
    std::function<void(FakeDirBox&)> whileShown;
};

// A program group dialog whose user sets SelectedGroup while it is "shown".
class FakeProgramGroupBox : public ui::ProgramGroupBoxDialog {
public:
    int ShowModal() override {
        if (whileShown) whileShown(*this);
        return ui::ModalResultOk;
    }
    std::function<void(FakeProgramGroupBox&)> whileShown;
};

// A planned answer to a next-disk dialog: an action while it is shown (say, Change to another
// location) and the modal result.
struct NextDiskAnswer {
    int result = ui::ModalResultCancel;
    std::function<void(ui::NextDiskFields&)> whileShown;
};

// A next-disk dialog that notes the fields it is shown with and gives the next planned
// answer; Cancel once the plan runs out.
class FakeNextDisk : public ui::NextDiskDialog {
public:
    FakeNextDisk(std::deque<NextDiskAnswer>& answers, std::vector<ui::NextDiskFields>& shown)
        : answers_(answers), shown_(shown) {}
    int ShowModal() override {
        shown_.push_back(*this);
        if (answers_.empty()) return ui::ModalResultCancel;
        const NextDiskAnswer answer = answers_.front();
        answers_.pop_front();
        if (answer.whileShown) answer.whileShown(*this);
        return answer.result;
    }

private:
    std::deque<NextDiskAnswer>& answers_;
    std::vector<ui::NextDiskFields>& shown_;
};

// Hands out dialogs prepared by the test and keeps the settings each was shown with.
class FakeDialogFactory : public ui::DialogFactory {
public:
    std::unique_ptr<ui::DirBoxDialog> CreateDirBox() override {
        auto dialog = std::make_unique<FakeDirBox>();
        dialog->result = dirBoxResult;
        dialog->whileShown = [this](FakeDirBox& shown) {
            dirBoxesShown.push_back(shown);
            if (dirBoxChoice) dirBoxChoice(shown);
        };
        return dialog;
    }
    std::unique_ptr<ui::ProgramGroupBoxDialog> CreateProgramGroupBox() override {
        auto dialog = std::make_unique<FakeProgramGroupBox>();
        dialog->whileShown = [this](FakeProgramGroupBox& shown) {
            groupBoxesShown.push_back(shown);
            if (groupBoxChoice) groupBoxChoice(shown);
        };
        return dialog;
    }
    std::unique_ptr<ui::NextDiskDialog> CreateDialogNextDisk() override {
        return std::make_unique<FakeNextDisk>(nextDiskAnswers, nextDisksShown);
    }
    int dirBoxResult = ui::ModalResultCancel;
    std::function<void(FakeDirBox&)> dirBoxChoice;
    std::vector<ui::DirBoxFields> dirBoxesShown;
    std::function<void(FakeProgramGroupBox&)> groupBoxChoice;
    std::vector<ui::ProgramGroupBoxFields> groupBoxesShown;
    std::deque<NextDiskAnswer> nextDiskAnswers;
    std::vector<ui::NextDiskFields> nextDisksShown;
};

}  // namespace orvo::test
