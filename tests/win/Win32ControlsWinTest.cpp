// The Win32 controls on real windows: key hook, click handlers, memo lines, panels, the
// timer, and exceptions thrown inside window procedures.

#include "GuiTestSupport.h"

#include "platform/win32/Button.h"
#include "platform/win32/Edit.h"
#include "platform/win32/ExceptionHandler.h"
#include "platform/win32/Label.h"
#include "platform/win32/Memo.h"
#include "platform/win32/Panel.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace orvo::test {
namespace {

using win32::Rect;

// Drives edits, buttons, memos, panels, labels and a timer as real child windows. Input is posted
// to a control's window handle and takes effect only when messages are pumped, so a test posts,
// pumps until a condition holds, and then checks what its handlers recorded. Handlers capture the
// test's locals by reference and must not run after the test body ends. The full stop rule is
// checked on plain strings, without a window.
class Win32Controls : public ::testing::Test {
protected:
    // The exception handler outlives a test's locals, which it may capture by reference. Clearing
    // it also brings back the default handler that another test relies on.
    void TearDown() override { win32::SetExceptionHandler(nullptr); }

    TestForm form;
    // Declared after the form because it is built on it; members are destroyed in reverse order,
    // so the panel goes first.
    win32::Panel panel{form, {0, 0, 400, 300}, true};
};

TEST_F(Win32Controls, TheKeyHookSeesEveryTypedCharacterAndCanRefuseIt) {
    win32::Edit edit(panel, {10, 10, 200, 24});
    std::string seen;
    edit.SetKeyFilter([&](ui::Edit* sender, char& key) {
        EXPECT_EQ(sender, &edit);
        // Recorded before the changes below, so seen holds what was typed and not what was
        // inserted.
        seen += key;
        if (key == ':' || key == '.') key = 0;  // refused: nothing is inserted
        if (key == 'x') key = 'y';              // replaced
    });
    // Of the six characters ':' and '.' are dropped and 'x' becomes 'y', which leaves "abcy".
    PostChars(edit.Handle(), "ab:c.x");
    PumpUntil([&] { return seen.size() == 6; });
    EXPECT_EQ(seen, "ab:c.x");
    EXPECT_EQ(edit.Text(), "abcy");

    // Without a filter the ':' refused above is inserted.
    edit.SetKeyFilter(nullptr);
    PostChars(edit.Handle(), ":");
    PumpUntil([&] { return edit.Text() == "abcy:"; });
    EXPECT_EQ(edit.Text(), "abcy:");
}

TEST_F(Win32Controls, EnterAndEscapeReachTheKeyHookOfAFocusedEdit) {
    win32::Edit edit(panel, {10, 10, 200, 24});
    std::string seen;
    edit.SetKeyFilter([&](ui::Edit*, char& key) {
        seen += key;
        key = 0;
    });
    edit.Focus();
    PostKey(edit.Handle(), VK_RETURN);
    PostKey(edit.Handle(), VK_ESCAPE);
    PumpUntil([&] { return seen.size() == 2; });
    // Return and Escape reach the hook as character codes 13 and 27.
    EXPECT_EQ(seen, "\r\x1b");
}

TEST_F(Win32Controls, AReadOnlyEditRefusesTyping) {
    win32::Edit edit(panel, {10, 10, 200, 24});
    edit.SetReadOnly(true);
    EXPECT_TRUE(edit.ReadOnly());
    PostChars(edit.Handle(), "abc");
    // Nothing is expected to change, so there is no condition to wait for; draining the queue
    // gives the characters their chance to arrive.
    PumpPending();
    EXPECT_EQ(edit.Text(), "");
    edit.SetReadOnly(false);
    EXPECT_FALSE(edit.ReadOnly());
}

TEST_F(Win32Controls, AClickRunsTheHandlerInstalledLast) {
    win32::Button button(panel, &panel, "&Next >>", {10, 10, 100, 30});
    std::vector<std::string> calls;
    button.SetOnClick([&] { calls.push_back("first"); });
    // Held as a copy, so it survives the next SetOnClick and can be put back.
    const ui::ClickHandler previous = button.OnClick();
    button.SetOnClick([&] { calls.push_back("hook"); });
    PostClick(button.Handle());
    PumpUntil([&] { return calls.size() == 1; });
    button.SetOnClick(previous);
    PostClick(button.Handle());
    PumpUntil([&] { return calls.size() == 2; });
    EXPECT_EQ(calls, (std::vector<std::string>{"hook", "first"}));
    EXPECT_EQ(button.ParentPanel(), &panel);
    EXPECT_EQ(button.Caption(), "&Next >>");
}

TEST_F(Win32Controls, AHandlerMayReplaceItselfWhileItRuns) {
    win32::Button button(panel, &panel, "Go", {10, 10, 100, 30});
    int firstCalls = 0;
    int secondCalls = 0;
    // Replacing the handler from inside itself must not destroy the function object that is still
    // running. The first click counts once and swaps the handler, so the second click, already
    // queued, reaches the new one.
    button.SetOnClick([&] {
        ++firstCalls;
        button.SetOnClick([&] { ++secondCalls; });
    });
    PostClick(button.Handle());
    PostClick(button.Handle());
    PumpUntil([&] { return secondCalls == 1; });
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 1);
}

TEST_F(Win32Controls, EnterOnAFocusedButtonAndItsAccessKeyPressIt) {
    win32::Panel hidden(panel, {200, 0, 200, 300}, false);
    win32::Button shown(panel, &panel, "&Next >>", {10, 10, 100, 30});
    win32::Button other(panel, &panel, "&Quit", {10, 50, 100, 30});
    // Shares the access key N with the visible button, so Alt+N has to pass over a button whose
    // panel is hidden.
    win32::Button onHiddenPanel(hidden, &hidden, "&Next >>", {10, 10, 100, 30});
    std::string pressed;
    shown.SetOnClick([&] { pressed += "N"; });
    other.SetOnClick([&] { pressed += "Q"; });
    onHiddenPanel.SetOnClick([&] { pressed += "hidden"; });
    other.Focus();
    PostKey(other.Handle(), VK_RETURN);
    ::PostMessageA(other.Handle(), WM_SYSCHAR, 'n', 0x20000000);  // Alt+N
    PumpUntil([&] { return pressed.size() >= 2; });
    // Handles whatever is still queued, so an extra press would show up in the string before the
    // comparison.
    PumpPending();
    EXPECT_EQ(pressed, "QN");
}

TEST_F(Win32Controls, ADisabledButtonIgnoresClicks) {
    win32::Button button(panel, &panel, "&More...", {10, 10, 100, 30});
    int calls = 0;
    button.SetOnClick([&] { ++calls; });
    button.SetEnabled(false);
    PostClick(button.Handle());
    PumpPending();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(button.Enabled());
}

TEST_F(Win32Controls, AnExceptionInAHandlerGoesToTheApplicationsHandler) {
    win32::Button button(panel, &panel, "Go", {10, 10, 100, 30});
    // The exception has to be caught before it leaves the window procedure, because unwinding
    // through the system's own frames cannot be relied on.
    button.SetOnClick([] { throw std::runtime_error("Registry key not found"); });
    std::vector<std::string> caught;
    win32::SetExceptionHandler([&](std::exception_ptr error) { caught.push_back(win32::ExceptionMessage(error)); });
    PostClick(button.Handle());
    PumpUntil([&] { return !caught.empty(); });
    EXPECT_EQ(caught, (std::vector<std::string>{"Registry key not found"}));
}

TEST_F(Win32Controls, TheDefaultHandlerShowsTheErrorBoxWithAFullStop) {
    // Must exist before the call below, since a message box blocks its caller until it is closed.
    MessageBoxWatcher watcher;
    win32::HandleException(std::make_exception_ptr(std::runtime_error("Cannot open file")));
    ASSERT_EQ(watcher.texts.size(), 1u);
    EXPECT_EQ(watcher.texts[0], "Cannot open file.");
}

TEST(FullStopRule, AppendsAFullStopAfterCharactersAboveCode46) {
    // Only the last character's code counts: '!' (33), '-' (45) and '.' (46) stay as they are,
    // while '/' (47) and '1' (49) get a full stop. "\xE9" must count as 233; read as a signed char
    // it would be -23 and get none. An empty message stays empty.
    const struct {
        std::string message, shown;
    } cases[] = {
        {"Error", "Error."}, {"Error.", "Error."}, {"Done!", "Done!"}, {"a-", "a-"},  // '-' is 45
        {"x/", "x/."},       {"Code 21", "Code 21."}, {"", ""},        {"\xE9", "\xE9."},
    };
    for (const auto& c : cases) EXPECT_EQ(win32::WithFullStop(c.message), c.shown) << c.message;
}

TEST_F(Win32Controls, AMemoKeepsItsLinesAndAnInsertAndDeleteBringTheViewToThatLine) {
    win32::Memo memo(panel, {10, 10, 300, 80});
    EXPECT_EQ(memo.LineCount(), 0);
    memo.SetRedraw(false);
    for (int i = 0; i < 40; ++i) memo.AppendLine("line " + std::to_string(i));
    memo.AppendLine(" ");
    // Inserting and deleting at 0 leaves the 41 lines unchanged but moves the caret and the view
    // from the end to the top.
    memo.InsertLine(0, "");
    memo.DeleteLine(0);
    memo.SetRedraw(true);
    ASSERT_EQ(memo.LineCount(), 41);
    EXPECT_EQ(memo.Line(0), "line 0");
    EXPECT_EQ(memo.Line(39), "line 39");
    EXPECT_EQ(memo.Line(40), " ");
    EXPECT_EQ(memo.CaretLine(), 0);
    EXPECT_EQ(memo.FirstVisibleLine(), 0);

    memo.InsertLine(20, "inserted");
    EXPECT_EQ(memo.Line(20), "inserted");
    EXPECT_EQ(memo.CaretLine(), 20);
    memo.DeleteLine(20);
    EXPECT_EQ(memo.Line(20), "line 20");
    EXPECT_EQ(memo.LineCount(), 41);

    memo.Clear();
    // A multiline edit control itself reports one line even when it has no text, so an empty memo
    // must be told apart from one holding a single empty line.
    EXPECT_EQ(memo.LineCount(), 0);
    memo.AppendLine("");
    EXPECT_EQ(memo.LineCount(), 1);
    EXPECT_EQ(memo.Line(0), "");
}

TEST_F(Win32Controls, AMemoIsReadOnlyWithAVerticalScrollBar) {
    win32::Memo memo(panel, {10, 10, 300, 80});
    const auto style = ::GetWindowLongA(memo.Handle(), GWL_STYLE);
    EXPECT_TRUE(style & ES_READONLY);
    EXPECT_TRUE(style & WS_VSCROLL);
    EXPECT_TRUE(style & ES_MULTILINE);
}

TEST_F(Win32Controls, TabLeavesAMemoForTheNextControl) {
    win32::Memo memo(panel, {10, 10, 300, 80});
    win32::Button button(panel, &panel, "&Next >>", {10, 100, 100, 30});
    memo.Focus();
    PostKey(memo.Handle(), VK_TAB);
    // The pump's result is the check here: it is true only if the focus reached the button.
    EXPECT_TRUE(PumpUntil([&] { return ::GetFocus() == button.Handle(); }));
}

TEST_F(Win32Controls, ControlsOnAHiddenPanelAreNotVisible) {
    win32::Panel inner(panel, {10, 10, 200, 200}, true);
    win32::Button button(inner, &inner, "&Quit", {10, 10, 60, 30});
    win32::Label label(inner, ".....", {10, 50, 0, 0});
    // IsWindowVisible also looks at the parent windows, while Visible() on the button tells only
    // its own flag.
    EXPECT_TRUE(::IsWindowVisible(button.Handle()));
    inner.SetVisible(false);
    EXPECT_FALSE(inner.Visible());
    EXPECT_FALSE(::IsWindowVisible(button.Handle()));
    EXPECT_FALSE(::IsWindowVisible(label.Handle()));
    EXPECT_TRUE(button.Visible());  // its own flag is unchanged
    inner.SetVisible(true);
    EXPECT_TRUE(::IsWindowVisible(label.Handle()));
}

TEST_F(Win32Controls, AnAutoSizedLabelGrowsWithItsCaption) {
    win32::Label label(panel, ".....", {10, 10, 0, 0});
    // The label was given zero width and height, so this width comes from its caption.
    const int narrow = label.Place().width;
    label.SetCaption("Install directory");
    EXPECT_GT(label.Place().width, narrow);
    EXPECT_EQ(label.Caption(), "Install directory");
}

TEST_F(Win32Controls, ATimerTicksWhileEnabledOnly) {
    int ticks = 0;
    win32::Timer timer(20, [&] { ++ticks; });
    // The condition never holds, so messages are pumped for the full 100 ms and a tick from the
    // disabled timer would be counted.
    PumpUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(ticks, 0);
    timer.SetEnabled(true);
    PumpUntil([&] { return ticks >= 2; });
    timer.SetEnabled(false);
    // More than two ticks may have arrived by now, so the actual count is kept for the comparison.
    const int stopped = ticks;
    PumpUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(ticks, stopped);
}

}  // namespace
}  // namespace orvo::test
