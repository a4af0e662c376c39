/*
 * Checks the script commands and direct calls that fill, show, hide and lock the prompt label,
 * title, edit box and buttons, and the filters that judge typed keys. Most tests set the fake
 * controls to a known state, run a short script through LoadAndRun, then read the controls back.
 * The controls are bound to the script by the fixture, and two tests bind them anew to leave roles
 * empty. The poll count shows which commands let messages run, and the recorded beeps show which
 * keys were refused.
 */
#include <algorithm>
#include <stdexcept>

#include "ScriptTestSupport.h"

namespace orvo::test {
namespace {

class PromptCommands : public ScriptTest {};

TEST_F(PromptCommands, ShowPromptAndShowEditBoxPutTheTextsOnScreen) {
    // All three start hidden, so the visibility checks below can pass only if the calls show them.
    promptLabel.visible = editBox.visible = moreButton.visible = false;
    script.ShowPrompt("Install directory");
    EXPECT_EQ(promptLabel.caption, "Install directory");
    EXPECT_TRUE(promptLabel.visible);

    for (const bool readOnly : {false, true}) {
        // Start from the opposite value, so that a ShowEditBox which left readOnly alone would
        // fail in both rounds.
        editBox.readOnly = !readOnly;
        script.ShowEditBox("C:\\Product", readOnly);
        EXPECT_EQ(editBox.text, "C:\\Product");
        EXPECT_TRUE(editBox.visible);
        EXPECT_EQ(editBox.readOnly, readOnly);
        EXPECT_TRUE(moreButton.visible);
        EXPECT_FALSE(moreButton.enabled) << "More... stays disabled, as binding left it";
    }
}

// The parameter is the first line after the command; further parameter lines are skipped. If a
// command line follows at once, caption and visibility stay and that command runs next. If the
// script ends instead, the label is shown with an empty caption, and the run returns
// ReadEndOfScript rather than ReadEndCommand.
TEST_F(PromptCommands, SetLabelAndSetTitleTakeTheirFirstParameterLine) {
    const struct {
        std::string bytesAfter;
        std::string caption;
        bool visible;
        int result;
    } cases[] = {
        {"Choose a folder\r\nignored\r\n<end>\r\n", "Choose a folder", true, ReadEndCommand},
        {"<end>\r\n", "old", false, ReadEndCommand},  // a command line right after: nothing changes
        {"", "", true, ReadEndOfScript},              // at the end of the script: shown empty
    };
    for (const std::string command : {"set label", "set title"}) {
        FakeLabel& label = command == "set label" ? promptLabel : titleLabel;
        for (const auto& c : cases) {
            // A caption of "old" on a hidden label tells the outcomes apart: the second case must
            // leave both as they are, the third must change both.
            label.caption = "old";
            label.visible = false;
            EXPECT_EQ(LoadAndRun("<" + command + ">\r\n" + c.bytesAfter), c.result) << command << ": " << c.bytesAfter;
            EXPECT_EQ(label.caption, c.caption) << command << ": " << c.bytesAfter;
            EXPECT_EQ(label.visible, c.visible) << command << ": " << c.bytesAfter;
        }
    }
}

// Two effects with different conditions: the key filter goes in every case, while text, visibility
// and the unlocking need a parameter line. Unlike "set label", the end of the script does not show
// the box with an empty text.
TEST_F(PromptCommands, SetEditBoxRemovesTheKeyFilterAndShowsTheTextEditable) {
    const struct {
        std::string bytesAfter;
        bool shown;
    } cases[] = {
        {"C:\\Tools\r\n<end>\r\n", true},
        {"<end>\r\n", false},  // a command line right after: only the filter goes
        {"", false},           // the end of the script: the same
    };
    for (const auto& c : cases) {
        // Install a filter and lock the box first, so that removing the one and unlocking the
        // other can be seen. With no parameter the box must still be locked and hold "old".
        editBox.keyFilter = [this](ui::Edit* sender, char& key) { script.DirectoryKeyFilter(sender, key); };
        editBox.text = "old";
        editBox.readOnly = true;
        editBox.visible = moreButton.visible = false;
        LoadAndRun("<set editbox>\r\n" + c.bytesAfter);
        EXPECT_FALSE(editBox.keyFilter) << c.bytesAfter;
        EXPECT_EQ(editBox.text, c.shown ? "C:\\Tools" : "old") << c.bytesAfter;
        EXPECT_EQ(editBox.readOnly, !c.shown) << c.bytesAfter;
        EXPECT_EQ(editBox.visible, c.shown) << c.bytesAfter;
        EXPECT_EQ(moreButton.visible, c.shown) << c.bytesAfter;
        EXPECT_FALSE(moreButton.enabled) << c.bytesAfter;
    }
}

// The whole parameter line is compared with "true" regardless of case. Any other text listed here
// unlocks the box, even "1" or "true it is". Without a parameter line the former state stays.
TEST_F(PromptCommands, ReadOnlyEditBoxLocksOnlyForTrue) {
    const struct {
        std::string bytesAfter;
        bool before, after;
    } cases[] = {
        {"TRUE\r\n", false, true},
        {"true\r\n", false, true},
        {"True\r\n", false, true},
        {"false\r\n", true, false},
        {"yes\r\n", true, false},
        {"1\r\n", true, false},
        {"true it is\r\n", true, false},
        {"<set title>\r\nnext\r\n", true, true},  // a command line right after: nothing changes, it runs next
        {"<set title>\r\nnext\r\n", false, false},
        {"", true, true},  // the end of the script
    };
    for (const auto& c : cases) {
        // For the lines with a parameter, before is the opposite of after, so the command itself
        // must make the change. For the others the two are equal, and both starting values are
        // tried with a command line following.
        editBox.readOnly = c.before;
        editBox.visible = false;
        LoadAndRun("<readonly editbox>\r\n" + c.bytesAfter);
        EXPECT_EQ(editBox.readOnly, c.after) << c.bytesAfter << " from " << c.before;
        EXPECT_FALSE(editBox.visible) << "the visibility stays";
    }
    // The title was set by the cases in which "set title" came directly after the command, which
    // shows that the command line was run and not used up as a parameter.
    EXPECT_EQ(titleLabel.caption, "next");
}

TEST_F(PromptCommands, HideAndShowCommandsSkipTheirParameterLines) {
    const struct {
        std::string command;
        std::vector<ui::Control*> changed;
        bool visible;
        bool letsMessagesRun;
    } cases[] = {
        {"hide editbox", {&editBox, &moreButton}, false, true},
        {"hide label", {&promptLabel}, false, true},
        {"hide title", {&titleLabel}, false, true},
        {"hide button", {&nextButton}, false, true},
        {"hide quitbutton", {&quitButton}, false, false},
        {"show quitbutton", {&quitButton}, true, false},
    };
    const std::vector<ui::Control*> all = {&editBox, &moreButton, &promptLabel, &titleLabel, &nextButton, &quitButton};
    for (const auto& c : cases) {
        // Put every control in the state opposite to the one the command gives. For "hide label"
        // all six start visible and only promptLabel may go, so a command that touches a neighbour
        // is caught.
        for (ui::Control* control : all) control->SetVisible(!c.visible);
        app.polls = 0;
        // None of these commands takes a parameter: the "ignored" line has to be passed over for
        // the run to reach the end command.
        EXPECT_EQ(LoadAndRun("<" + c.command + ">\r\nignored\r\n<end>\r\n"), ReadEndCommand);
        for (ui::Control* control : all) {
            const bool changed = std::find(c.changed.begin(), c.changed.end(), control) != c.changed.end();
            EXPECT_EQ(control->Visible(), changed ? c.visible : !c.visible) << c.command;
        }
        // The two quitbutton commands do not poll, while the other hide commands poll once each.
        // HiddenControlsComeBack counts on this when it chooses the poll for its click.
        EXPECT_EQ(app.polls, c.letsMessagesRun ? 1 : 0) << c.command;
    }
}

TEST_F(PromptCommands, HiddenControlsComeBack) {
    // A guard against an endless wait: if the click at poll 4 does not end "wait button", poll 50
    // throws and the test fails instead of hanging. A command that begins or ceases to poll shifts
    // the count and needs a new number below.
    app.OnPoll(50, [] { throw std::runtime_error("the click missed the wait"); });
    app.OnPoll(4, [this] {  // 1, 2: the two hide commands, 3: Next is shown, 4: the wait
        EXPECT_TRUE(nextButton.visible) << "the wait shows Next again";
        nextButton.Click();
    });
    const std::string bytes =
        "<hide editbox>\r\n<hide quitbutton>\r\n<hide button>\r\n"
        "<set editbox>\r\nC:\\Tools\r\n<show quitbutton>\r\n<wait button>\r\n<end>\r\n";
    EXPECT_EQ(LoadAndRun(bytes), ReadEndCommand);
    // Each control returns by its own way: the edit box and More... through "set editbox", Quit
    // through "show quitbutton", and Next through the wait.
    EXPECT_TRUE(editBox.visible && moreButton.visible && quitButton.visible && nextButton.visible);
}

// With all nine roles null, each command must still read its parameter and let the script go on to
// the end, without using a control.
TEST_F(PromptCommands, UnboundRolesChangeNothing) {
    script.BindControls(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    const std::string bytes =
        "<set label>\r\nL\r\n<set title>\r\nT\r\n<set editbox>\r\nE\r\n<readonly editbox>\r\nfalse\r\n"
        "<hide editbox>\r\n<hide label>\r\n<hide title>\r\n<hide button>\r\n<hide quitbutton>\r\n<show quitbutton>\r\n"
        "<end>\r\n";
    EXPECT_EQ(LoadAndRun(bytes), ReadEndCommand);
    script.ShowPrompt("P");
    script.ShowEditBox("E", true);
    // The fakes are no longer bound, so L, T, P and E must not reach them.
    EXPECT_EQ(promptLabel.caption, "");
    EXPECT_EQ(titleLabel.caption, "");
    EXPECT_EQ(editBox.text, "");
    EXPECT_TRUE(editBox.readOnly);
}

// Without an edit box there is nothing for More... to stand beside.
TEST_F(PromptCommands, MoreStaysHiddenWithoutAnEditBox) {
    script.BindControls(&openingMemo, &messageMemo, &promptLabel, &titleLabel, nullptr, &nextButton, &quitButton,
                        &moreButton, &openingButton);
    moreButton.visible = false;
    script.ShowEditBox("x", false);
    EXPECT_FALSE(moreButton.visible);
}

class KeyFilters : public ScriptTest {};

// A refused key is replaced by '\0' and answered with one beep; an accepted key passes unchanged
// and silently. The two filters differ in one character of this table, the backslash, which
// directories need as a separator.
TEST_F(KeyFilters, LetOnlyTheCharactersOfNamesThrough) {
    const struct {
        char key;
        bool directory, group;
    } cases[] = {
        {'\b', true, true},     {' ', true, true},      {'-', true, true},      {'0', true, true},
        {'5', true, true},      {'9', true, true},      {'A', true, true},      {'M', true, true},
        {'Z', true, true},      {'_', true, true},      {'a', true, true},      {'q', true, true},
        {'z', true, true},      {'~', true, true},      {'\\', true, false},    {':', false, false},
        {'.', false, false},    {'/', false, false},    {',', false, false},    {'@', false, false},
        {'[', false, false},    {'^', false, false},    {'`', false, false},    {'{', false, false},
        {'}', false, false},    {'!', false, false},    {'*', false, false},    {'?', false, false},
        {'"', false, false},    {'|', false, false},    {'\t', false, false},   {'\r', false, false},
        {'\x01', false, false}, {'\x7F', false, false}, {'\x80', false, false}, {'\xE9', false, false},
        {'\xFF', false, false}, {'\0', false, false},
    };
    using Filter = void (TOrvoScript::*)(ui::Edit*, char&);
    for (const auto& c : cases) {
        for (const auto& [filter, accepted] : {std::pair<Filter, bool>{&TOrvoScript::DirectoryKeyFilter, c.directory},
                                               std::pair<Filter, bool>{&TOrvoScript::GroupNameKeyFilter, c.group}}) {
            // Both filters run for each key, so the beeps of the first must not count for the
            // second.
            app.beeps.clear();
            char key = c.key;
            (script.*filter)(&editBox, key);
            // Going through unsigned char prints '\xE9' as 233 even where char is signed.
            const int code = static_cast<unsigned char>(c.key);
            // For the key '\0' this comparison holds either way; the beep alone shows that it was
            // refused.
            EXPECT_EQ(key, accepted ? c.key : '\0') << "code " << code;
            EXPECT_EQ(app.beeps, accepted ? std::vector<std::uint32_t>{} : std::vector<std::uint32_t>{0xFFFFFFFF})
                << "code " << code;
        }
    }
}

TEST_F(KeyFilters, TypingThroughTheFilterInsertsOnlyAcceptedCharacters) {
    editBox.SetKeyFilter([this](ui::Edit* sender, char& key) { script.DirectoryKeyFilter(sender, key); });
    // The colon, the dot and '\xE9' are refused, which makes the three beeps. The X is accepted
    // and then taken back by the backspace, which passes the filter too.
    for (const char key : std::string("C:\\Prog.ram Files\\X\b\xE9Y")) editBox.Type(key);
    EXPECT_EQ(editBox.text, "C\\Program Files\\Y");
    EXPECT_EQ(app.beeps.size(), 3u);

    editBox.text.clear();
    editBox.SetKeyFilter([this](ui::Edit* sender, char& key) { script.GroupNameKeyFilter(sender, key); });
    for (const char key : std::string("My\\Group")) editBox.Type(key);
    EXPECT_EQ(editBox.text, "MyGroup");
}

// The filters need a sender: with null even ':', which both refuse otherwise, stays as it is and
// nothing beeps.
TEST_F(KeyFilters, IgnoreASenderThatIsNoEditBox) {
    char key = ':';
    script.DirectoryKeyFilter(nullptr, key);
    script.GroupNameKeyFilter(nullptr, key);
    EXPECT_EQ(key, ':');
    EXPECT_TRUE(app.beeps.empty());
}

}  // namespace
}  // namespace orvo::test
