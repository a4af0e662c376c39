/*
 * Tests the command that chooses and creates a program group, against a simulated file system and
 * registry. With -NoAsk the name from the script is taken directly; otherwise it is proposed in
 * the edit box and the engine waits for Next, repeating the wait until the name is valid. Handlers
 * planned with OnPoll play the user who types, clicks Next or More, or quits. A confirmed name
 * ends up in script.ProgramGroup and as a directory below the Programs folder, so the tests check
 * both.
 */
#include "ScriptTestSupport.h"
#include "platform/Errors.h"
#include "platform/sys/Sys.h"

namespace orvo::test {
namespace {

const std::string ProgramsFolder = "C:\\Users\\Me\\Start Menu\\Programs";

class ProgramGroupCommand : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        sys::fake::Current().directories.insert(sys::fake::Key(ProgramsFolder));
        // The levels above are entered one by one, as the set holds single directories. They are
        // inserted without Key and so must already be spelled in the form used for lookups.
        for (const char* level : {"c:\\users", "c:\\users\\me", "c:\\users\\me\\start menu"}) {
            sys::fake::Current().directories.insert(level);
        }
        // The command finds the Programs folder through this value, so it has to name the
        // directory entered above for GroupExists to see new groups.
        sys::fake::SetRegistryValue("hkcu\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                                    "Programs", ProgramsFolder);
    }
    static bool GroupExists(const std::string& name) { return sys::DirectoryExists(ProgramsFolder + "\\" + name); }
    // The n-th Next wait of the command first lets messages run at this poll.
    static int WaitPoll(int n) { return 2 * n; }
    // Sets the text directly and so bypasses the key filter, which allows names that could not be
    // typed. The text is captured by value because the handler runs long after this call has
    // returned.
    void AnswerWait(int n, const std::string& text) {
        app.OnPoll(WaitPoll(n), [this, text] {
            editBox.text = text;
            nextButton.Click();
        });
    }
    static std::string Invalid(const std::string& name) {
        return "Invalid program group name: \r" + name + "\rspecify another program group name.";
    }
};

TEST_F(ProgramGroupCommand, NoAskTakesTheNameAsItStandsWithoutShowingAnything) {
    const struct {
        std::string command, name;
        bool created;
    } cases[] = {
        {"create program group -NoAsk", "My Tools", true},
        {"Create Program Group -noASK", "Odd, name", true},      // not validated
        {"create program group -noask", "Missing\\Sub", false},  // one level only: nothing made
    };
    RecordedLog log;
    script.Log = &log;
    for (const auto& c : cases) {
        EXPECT_EQ(LoadAndRun("<" + c.command + ">\r\n" + c.name + "\r\nignored\r\n<end>\r\n"), ReadEndCommand);
        // The name is stored even when its directory could not be made, as for "Missing\Sub",
        // whose parent does not exist.
        EXPECT_EQ(script.ProgramGroup, c.name);
        EXPECT_EQ(GroupExists(c.name), c.created) << c.name;
        // The log tells what came of it, not what was tried.
        EXPECT_EQ(log.lines[1], (c.created ? "program group: " : "program group not made: ") + c.name);
        // The check above reads a fixed index within one run's log, so the log must be empty
        // before the next case.
        log.lines.clear();
    }
    EXPECT_EQ(app.polls, 0);
    EXPECT_TRUE(app.messages.empty());
    EXPECT_NE(promptLabel.caption, "Program group:");
}

TEST_F(ProgramGroupCommand, ACommandLineRightAfterChangesNothing) {
    // Without a name line the command neither asks nor clears, so the group set earlier survives.
    script.ProgramGroup = "Earlier";
    EXPECT_EQ(LoadAndRun("<create program group>\r\n<end>\r\n"), ReadEndCommand);
    EXPECT_EQ(script.ProgramGroup, "Earlier");
    EXPECT_EQ(app.polls, 0);
}

TEST_F(ProgramGroupCommand, ThePromptShowsTheProposalAndCreatesTheConfirmedGroup) {
    bool moreEnabledDuringWait = false;
    app.OnPoll(WaitPoll(1), [&] {
        // Read during the wait and checked afterwards, because More is disabled again by the time
        // the run returns.
        moreEnabledDuringWait = moreButton.enabled;
        nextButton.Click();
    });
    EXPECT_EQ(LoadAndRun("<create program group>\r\nOrvo Notes\r\n<end>\r\n"), ReadEndCommand);
    EXPECT_EQ(promptLabel.caption, "Program group:");
    EXPECT_EQ(editBox.text, "Orvo Notes");
    EXPECT_FALSE(editBox.readOnly);
    EXPECT_TRUE(moreEnabledDuringWait);
    EXPECT_FALSE(moreButton.enabled);
    EXPECT_FALSE(moreButton.onClick);
    EXPECT_TRUE(moreButton.visible);
    EXPECT_EQ(script.ProgramGroup, "Orvo Notes");
    EXPECT_TRUE(GroupExists("Orvo Notes"));
    EXPECT_TRUE(app.messages.empty());
}

TEST_F(ProgramGroupCommand, AnInvalidNameIsRefusedUntilAValidOneIsGiven) {
    // Starts as true so that the check fails if the third wait is never reached. More is offered
    // in the first wait only.
    bool moreEnabledOnRepeat = true;
    app.OnPoll(WaitPoll(1), [&] { nextButton.Click(); });
    AnswerWait(2, "");
    app.OnPoll(WaitPoll(3), [&] {
        moreEnabledOnRepeat = moreButton.enabled;
        editBox.text = "Tools~1";
        nextButton.Click();
    });
    AnswerWait(4, "Tools 1");
    // The proposal holds a comma, which could not be typed: the first Next complains.
    EXPECT_EQ(LoadAndRun("<create program group>\r\nBad,Name\r\n<end>\r\n"), ReadEndCommand);
    // Three refusals for four waits: the proposal, the empty text and "Tools~1" each bring a
    // message, and "Tools 1" ends the loop.
    EXPECT_EQ(app.messages, (std::vector<std::string>{Invalid("Bad,Name"), Invalid(""), Invalid("Tools~1")}));
    EXPECT_FALSE(moreEnabledOnRepeat);
    EXPECT_EQ(script.ProgramGroup, "Tools 1");
    EXPECT_TRUE(GroupExists("Tools 1"));
}

TEST_F(ProgramGroupCommand, TheKeyFilterTakesNameCharactersOnly) {
    app.OnPoll(WaitPoll(1), [this] {
        editBox.text.clear();
        // The dot, the backslash and the colon are refused with a beep each, which makes three.
        // The tilde passes the filter and is caught only by the check on Next, so the box holds
        // "MyGroup1~".
        for (char key : std::string("My.Group\\1:~")) editBox.Type(key);
        nextButton.Click();
    });
    AnswerWait(2, "MyGroup1");
    LoadAndRun("<create program group>\r\nProposal\r\n");
    EXPECT_EQ(app.messages, std::vector<std::string>{Invalid("MyGroup1~")});
    EXPECT_EQ(app.beeps.size(), 3u);
    EXPECT_EQ(script.ProgramGroup, "MyGroup1");
}

TEST_F(ProgramGroupCommand, QuitDuringEitherWaitSetsAndCreatesNothing) {
    for (const int quitAt : {1, 2}) {
        script.ProgramGroup = "Earlier";
        // The request from the previous round stays set until it is cleared here; the new
        // application likewise drops old polls and messages.
        script.StopRequested = false;
        app = FakeApplication{};
        // The second wait exists only after a refused name, so the first is answered with an
        // invalid one. This explains the single message expected in that case.
        if (quitAt == 2) AnswerWait(1, "bad<name>");
        app.OnPoll(WaitPoll(quitAt), [this] { script.RequestStop(); });
        EXPECT_EQ(LoadAndRun("<create program group>\r\nNever\r\n<end>\r\n"), ReadOk);
        EXPECT_EQ(script.ProgramGroup, "Earlier");
        EXPECT_FALSE(GroupExists("Never"));
        EXPECT_EQ(app.messages.size(), quitAt == 2 ? 1u : 0u) << "no message after the stop";
    }
}

TEST_F(ProgramGroupCommand, MoreCopiesEveryNonBlankResultOfTheSelectionDialog) {
    // Only a blank result leaves the proposal alone. The texts in angle brackets are copied as
    // they are, although they name no group.
    const struct {
        std::string selected, editBoxAfter;
    } cases[] = {
        {"Games", "Games"},
        {"<only initialized>", "<only initialized>"},  // closed by its close box
        {"<selected not found>", "<selected not found>"},
        {"", "Proposal"},  // Cancel
        {"   ", "Proposal"},
    };
    for (const auto& c : cases) {
        dialogs.groupBoxesShown.clear();
        dialogs.groupBoxChoice = [&](FakeProgramGroupBox& box) { box.SelectedGroup = c.selected; };
        std::string shownAfterMore;
        app = FakeApplication{};
        app.OnPoll(WaitPoll(1), [this] { moreButton.Click(); });
        // One poll after the click the choice has reached the edit box. The text is saved here,
        // and the stop then ends a wait that nobody answers.
        app.OnPoll(WaitPoll(1) + 1, [&] {
            shownAfterMore = editBox.text;
            script.RequestStop();
        });
        script.StopRequested = false;
        LoadAndRun("<create program group>\r\nProposal\r\n");
        ASSERT_EQ(dialogs.groupBoxesShown.size(), 1u);
        EXPECT_TRUE(dialogs.groupBoxesShown[0].AllowCreateGroup);
        EXPECT_EQ(shownAfterMore, c.editBoxAfter) << c.selected;
    }
}

TEST_F(ProgramGroupCommand, MoreClickedWhileTheChoiceSettlesOpensNoSecondDialog) {
    dialogs.groupBoxChoice = [](FakeProgramGroupBox& box) { box.SelectedGroup = "Games"; };
    app.OnPoll(WaitPoll(1), [this] { moreButton.Click(); });
    // At this poll the first More click is still being handled, so a second one must be ignored.
    // Next clicked in the same poll does count, and the chosen group is accepted.
    app.OnPoll(WaitPoll(1) + 1, [this] {
        moreButton.Click();  // the messages after the choice run
        nextButton.Click();
    });
    LoadAndRun("<create program group>\r\nProposal\r\n");
    EXPECT_EQ(dialogs.groupBoxesShown.size(), 1u);
    EXPECT_EQ(script.ProgramGroup, "Games");
}

TEST_F(ProgramGroupCommand, AMissingProgramsValueRaisesAfterTheGroupWasSet) {
    sys::fake::Current().registry.clear();
    // Another value keeps the key itself in existence, so the lookup fails on the missing item and
    // not on a missing key, which raises a different message.
    sys::fake::SetRegistryValue("hkcu\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                                "Desktop", "C:\\Desktop");
    try {
        LoadAndRun("<create program group -NoAsk>\r\nTools\r\n<end>\r\n");
        FAIL() << "no error";
    } catch (const RegistryError& e) {
        EXPECT_STREQ(e.what(), "\"Programs\" item not found in registry");
    }
    // The name is stored before the Programs folder is looked up, so it remains after the error.
    EXPECT_EQ(script.ProgramGroup, "Tools");
}

}  // namespace
}  // namespace orvo::test
