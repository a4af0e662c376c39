/*
 * Runs short scripts against the system double and checks what the directory commands leave
 * behind: the two target directories, the source directory, the messages and the directories that
 * now exist. A prompt waits inside the run itself, so the user's part has to be queued with
 * app.OnPoll before LoadAndRun is called; the queued callback then fills the edit box and clicks a
 * button at the chosen poll. Directories and files that a script should find are likewise put into
 * the double first, under lower-case keys.
 */
#include "ScriptTestSupport.h"
#include "platform/Errors.h"
#include "platform/sys/Sys.h"
#include "util/OrvoFileAndShellUtil.h"

namespace orvo::test {
namespace {

class DirectoryCommands : public ScriptTest {
protected:
    // The poll at which the n-th prompt's wait first lets messages run (each Next wait lets
    // them run once before it starts to spin).
    static int PromptPoll(int n) { return 2 * n; }

    // The user types text into the edit box (replacing it) and clicks Next at the n-th prompt.
    void AnswerPrompt(int n, const std::string& text) {
        // The text is captured by value because the callback runs later, inside LoadAndRun, when a
        // temporary passed in here is already gone. Prompts count from 1, so the first three are
        // answered at polls 2, 4 and 6.
        app.OnPoll(PromptPoll(n), [this, text] {
            editBox.text = text;
            nextButton.Click();
        });
    }
    // The directory must be given as the command reports it, with its closing backslash:
    // "Q:\Nowhere" typed by the user appears as "Q:\Nowhere\".
    static std::string Failure(const std::string& dir) {
        return "Unable to create directory\r" + dir + "\r\rspecify another directory.";
    }
};

TEST_F(DirectoryCommands, NoAskOnAnExistingDirectoryAsksNothing) {
    // The key is lower case while the script writes "C:\Apps"; the lookup ignores case, and the
    // target keeps the script's spelling with a backslash added.
    sys::fake::Current().directories.insert("c:\\apps");
    EXPECT_EQ(LoadAndRun("<Create Directory -NOASK>\r\nC:\\Apps\r\n<end>\r\n"), ReadEndCommand);
    EXPECT_EQ(script.TargetDir, "C:\\Apps\\");
    EXPECT_EQ(script.TargetRootDir, "C:\\Apps\\");
    // A prompt would let messages run while it waits, so a count of zero shows that none was
    // opened.
    EXPECT_EQ(app.polls, 0);
    EXPECT_TRUE(app.messages.empty());
}

TEST_F(DirectoryCommands, ThePromptCreatesTheTreeTheUserConfirms) {
    AnswerPrompt(1, "C:\\A\\B");
    EXPECT_EQ(LoadAndRun("<create directory>\r\nC:\\Proposed\r\n<end>\r\n"), ReadEndCommand);
    EXPECT_EQ(promptLabel.caption, "Install directory");
    EXPECT_TRUE(editBox.visible && !editBox.readOnly && moreButton.visible);
    EXPECT_EQ(nextButton.caption, "&Next >>");
    EXPECT_TRUE(sys::DirectoryExists("C:\\A\\B"));
    EXPECT_EQ(script.TargetDir, "C:\\A\\B\\");
    EXPECT_EQ(script.TargetRootDir, "C:\\A\\B\\");
    // This text is present although the tree was created and the run went on to its end, so a
    // filled LastErrorText is no sign that the command failed.
    EXPECT_EQ(script.LastErrorText, "Directory already exists");
    // The More button serves the prompt alone: once the answer is accepted it is disabled and its
    // handler is gone, so a later click cannot reach a finished prompt.
    EXPECT_FALSE(moreButton.enabled);
    EXPECT_FALSE(moreButton.onClick);
}

TEST_F(DirectoryCommands, AFailedAttemptAsksAgainWithTheScriptsProposal) {
    std::vector<std::string> shownOnSecondPrompt;
    AnswerPrompt(1, "Q:\\Nowhere");  // a drive that is not there
    app.OnPoll(PromptPoll(2), [&] {
        // Recorded before the text is overwritten, to show what the second prompt offers: the
        // script's proposal and not the answer that has just failed.
        shownOnSecondPrompt.push_back(editBox.text);
        editBox.text = "   ";  // blank: names no directory
        nextButton.Click();
    });
    AnswerPrompt(3, "C:\\Good");
    EXPECT_EQ(LoadAndRun("<create directory>\r\nC:\\Proposed\r\n<end>\r\n"), ReadEndCommand);
    // Comparing with a one-element list also shows that the callback ran exactly once.
    EXPECT_EQ(shownOnSecondPrompt, std::vector<std::string>{"C:\\Proposed"});
    EXPECT_EQ(app.messages, (std::vector<std::string>{Failure("Q:\\Nowhere\\"), "Please enter a directory."}));
    EXPECT_EQ(script.TargetDir, "C:\\Good\\");
}

TEST_F(DirectoryCommands, AFailedSilentCreationFallsBackToAsking) {
    // This is prompt 1 although a creation was tried before it, because the silent attempt does
    // not wait and so uses up no poll.
    AnswerPrompt(1, "C:\\Fallback");
    EXPECT_EQ(LoadAndRun("<create directory -noask>\r\nQ:\\Apps\r\n<end>\r\n"), ReadEndCommand);
    EXPECT_EQ(app.messages, std::vector<std::string>{Failure("Q:\\Apps\\")});
    EXPECT_EQ(script.TargetDir, "C:\\Fallback\\");
}

TEST_F(DirectoryCommands, NoAskWithoutADirectoryIsAScriptError) {
    const std::string scripts[] = {
        "<create directory -noask>\r\n",                       // the script ends
        "<create directory -noask>\r\n   \r\n<end>\r\n",       // a blank line (read as no line)
        "<create directory -noask>\r\n<create subdirectory>\r\nData\r\n",  // a command line follows
    };
    // Load and Run are called separately here, so that the try block surrounds the run alone.
    for (const auto& bytes : scripts) {
        Load(bytes);
        std::string abortText;
        try {
            script.Run(abortText);
            // Reached only if Run returns normally; without it a missing exception would pass
            // unnoticed, as the check of the text sits in the catch block.
            ADD_FAILURE() << "no error for " << bytes;
        } catch (const ScriptError& error) {
            EXPECT_EQ(std::string(error.what()),
                      "Script error: <create directory -NoAsk> needs the directory to create on the line after it.");
        }
        // The error has to leave before either target is touched, and no message box may come
        // first. The targets are not cleared between rounds, so a value set by one script would
        // also show up in the next.
        EXPECT_EQ(script.TargetDir, "");
        EXPECT_EQ(script.TargetRootDir, "");
        EXPECT_TRUE(app.messages.empty());
    }
}

// A directory without a drive goes on the Windows directory's drive, which the double puts on
// D: while its current drive is C:; the target keeps the placed path for later commands.
TEST_F(DirectoryCommands, DirectoriesWithoutADriveLandOnTheWindowsDrive) {
    const struct { std::string script, target; } cases[] = {
        {"<create directory -noask>\r\n\\Orvo\r\n", "D:\\Orvo\\"},
        {"<create directory -noask>\r\nOrvo\\Notes\r\n", "D:\\Orvo\\Notes\\"},
        {"<create directory>\r\nC:\\Proposed\r\n", "D:\\Typed\\"},  // typed at the prompt
    };
    for (const auto& c : cases) {
        // The reset comes before the D: settings, which belong to the double's current state, and
        // it keeps directories created in one round from satisfying the checks of the next.
        ResetSystemDouble();
        sys::fake::Current().windowsDirectory = "D:\\WINNT";
        sys::fake::Current().directories.insert("d:\\");
        // Needed by the third case alone. If a silent case asked after all, its root would become
        // "D:\Typed\" and the comparison below would fail.
        app.OnPoll(PromptPoll(1), [this] {
            editBox.text = "\\Typed";
            nextButton.Click();
        });
        // The second command shows that the placed path is the one stored: with the root at
        // "D:\Orvo\", "Data" has to end up as "D:\Orvo\Data\".
        LoadAndRun(c.script + "<create subdirectory>\r\nData\r\n<end>\r\n");
        EXPECT_EQ(script.TargetRootDir, c.target) << c.script;
        EXPECT_EQ(script.TargetDir, c.target + "Data\\") << c.script;
        EXPECT_TRUE(sys::DirectoryExists(c.target + "Data")) << c.script;
        // Swaps the drive and keeps the rest, so "D:\Orvo\" is looked up as "C:\Orvo\": nothing
        // may be created on the current drive as well.
        EXPECT_FALSE(sys::DirectoryExists("C:" + c.target.substr(2))) << c.script;
    }
}

// Nobody answers an unattended prompt: it takes /dir= or the proposal at once, and a prompt
// that would only get the same failing answer again ends the run instead.
TEST_F(DirectoryCommands, AnUnattendedPromptTakesItsAnswerOrEndsTheRun) {
    // An answer of nullopt stands for a run without /dir=, and an empty error means that the run
    // has to finish normally. In the last row the target already holds the failed directory when
    // the error leaves the run.
    const struct { std::optional<std::string> answer; std::string proposal, target, error; } cases[] = {
        {"C:\\Given", "C:\\Proposed", "C:\\Given\\", ""},
        {std::nullopt, "C:\\Proposed", "C:\\Proposed\\", ""},
        {"Q:\\Nowhere", "C:\\Proposed", "Q:\\Nowhere\\", "Unable to create directory Q:\\Nowhere\\"},
    };
    for (const auto& c : cases) {
        ResetSystemDouble();
        script.Unattended = true;
        script.DirectoryAnswer = c.answer;
        // The same script object serves all rounds, so the previous target is removed to make sure
        // that the value checked comes from this run.
        script.TargetDir.clear();
        Load("<create directory>\r\n" + c.proposal + "\r\n<end>\r\n");
        // The poll counter goes on over the rounds, so only the difference tells how long this run
        // waited.
        const int pollsBefore = app.polls;
        std::string abortText, error;
        try {
            EXPECT_EQ(script.Run(abortText), ReadEndCommand);
        } catch (const ScriptError& e) {
            error = e.what();
        }
        // The variable stays empty when nothing is thrown, so this one comparison covers both a
        // missing and an unexpected error.
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(script.TargetDir, c.target);
        EXPECT_LE(app.polls - pollsBefore, 2) << "an unattended prompt never waits";
    }
}

TEST_F(DirectoryCommands, QuitDuringThePromptCreatesNothing) {
    // RequestStop clears the wait for Next, which lets the prompt end without a click. The run
    // then returns ReadOk and not ReadEndCommand, because it stops before "end" is handled.
    app.OnPoll(PromptPoll(1), [this] { script.RequestStop(); });
    EXPECT_EQ(LoadAndRun("<create directory>\r\nC:\\Apps\r\n<end>\r\n"), ReadOk);
    EXPECT_FALSE(sys::DirectoryExists("C:\\Apps"));
    EXPECT_EQ(script.TargetDir, "");
    EXPECT_FALSE(moreButton.enabled);
}

TEST_F(DirectoryCommands, MoreOpensTheDirectoryDialogDuringThePrompt) {
    dialogs.dirBoxResult = ui::ModalResultOk;
    dialogs.dirBoxChoice = [](FakeDirBox& box) { box.Directory = "C:\\Chosen\\"; };
    bool moreEnabledDuringWait = false;
    app.OnPoll(PromptPoll(1), [&] {
        moreEnabledDuringWait = moreButton.enabled;
        moreButton.Click();
    });
    // Next is clicked one poll after More, so that the dialog has closed and its choice is in the
    // edit box before the prompt reads it.
    app.OnPoll(PromptPoll(1) + 1, [this] { nextButton.Click(); });
    LoadAndRun("<create directory>\r\nC:\\Proposed\r\n<end>\r\n");
    EXPECT_TRUE(moreEnabledDuringWait);
    // An ASSERT, because the lines below index the first element and must not run on an empty
    // list.
    ASSERT_EQ(dialogs.dirBoxesShown.size(), 1u);
    EXPECT_TRUE(dialogs.dirBoxesShown[0].AllowCreateDir);
    // The record holds the directory the dialog started with, not the choice made in it, and that
    // start is not the script's proposal.
    EXPECT_EQ(dialogs.dirBoxesShown[0].Directory, "c:\\");
    EXPECT_EQ(script.TargetDir, "C:\\Chosen\\");
}

TEST_F(DirectoryCommands, ACancelledDirectoryDialogLeavesTheEditBox) {
    // The box changes its Directory but dirBoxResult is not set to OK here, so the result has to
    // decide whether the choice is taken over, not the changed field.
    dialogs.dirBoxChoice = [](FakeDirBox& box) { box.Directory = "C:\\Ignored\\"; };
    app.OnPoll(PromptPoll(1), [this] { moreButton.Click(); });
    app.OnPoll(PromptPoll(1) + 1, [this] { nextButton.Click(); });
    LoadAndRun("<create directory>\r\nC:\\Proposed\r\n<end>\r\n");
    EXPECT_EQ(script.TargetDir, "C:\\Proposed\\");
}

TEST_F(DirectoryCommands, ThePromptFiltersTypedCharactersForDirectoryNames) {
    app.OnPoll(PromptPoll(1), [this] {
        editBox.text.clear();
        // Type sends single keys through the prompt's filter, while assigning text bypasses it,
        // which is why other tests can enter "C:\A\B". Here the colon and the dot are refused with
        // one beep each, and the backslashes pass.
        for (char key : std::string("C:\\My.App\\x")) editBox.Type(key);
        nextButton.Click();
    });
    LoadAndRun("<create directory>\r\nC:\\Proposed\r\n");
    EXPECT_EQ(editBox.text, "C\\MyApp\\x");
    EXPECT_EQ(app.beeps.size(), 2u);
}

TEST_F(DirectoryCommands, SubdirectoriesAreCreatedBelowTheTargetRoot) {
    sys::fake::Current().directories.insert("c:\\apps");
    // One command creates both levels. TargetDir moves down to the new directory while
    // TargetRootDir stays, so a further subdirectory would again start from "C:\Apps\".
    EXPECT_EQ(LoadAndRun("<create directory -noask>\r\nC:\\Apps\r\n<create subdirectory>\r\nData\\Cache\r\n"
                         "<end>\r\n"),
              ReadEndCommand);
    EXPECT_TRUE(sys::DirectoryExists("C:\\Apps\\Data\\Cache"));
    EXPECT_EQ(script.TargetDir, "C:\\Apps\\Data\\Cache\\");
    EXPECT_EQ(script.TargetRootDir, "C:\\Apps\\");
}

TEST_F(DirectoryCommands, AFailedSubdirectoryEndsTheRun) {
    // A file of the same name stands where the directory should go, which makes the creation fail.
    sys::fake::Current().files.insert("c:\\apps\\data");
    sys::fake::Current().directories.insert("c:\\apps");
    EXPECT_EQ(LoadAndRun("<set target root directory>\r\nC:\\Apps\r\n<create subdirectory>\r\nData\r\n<end>\r\n"),
              DirectoryCreateFailed);
    EXPECT_EQ(app.messages, std::vector<std::string>{"Unable to create directory\rC:\\Apps\\Data\\\r"});
    // TargetDir is set even though the creation failed; the result code, not the target, tells the
    // caller about it.
    EXPECT_EQ(script.TargetDir, "C:\\Apps\\Data\\");
}

TEST_F(DirectoryCommands, SetTargetDirectoriesOnlyToExistingOnes) {
    sys::fake::Current().directories.insert("c:\\apps");
    sys::fake::Current().directories.insert("c:\\apps\\bin");
    LoadAndRun(
        "<set target root directory>\r\nC:\\Apps\r\n"
        "<set target directory>\r\nbin\r\nsecond line ignored\r\n"
        "<set target directory>\r\nmissing\r\n"
        "<set target root directory>\r\nC:\\Missing\r\n"
        "<end>\r\n");
    // Each refused directory leaves both targets as they were. "bin" is taken below the root, and
    // the extra line after it is not read as another directory.
    EXPECT_EQ(script.TargetRootDir, "C:\\Apps\\");
    EXPECT_EQ(script.TargetDir, "C:\\Apps\\bin\\");
    // The two texts differ in form: the subdirectory is shown as a full path with a closing
    // backslash, the root as the script wrote it.
    EXPECT_EQ(app.messages,
              (std::vector<std::string>{"Set target directory: \rC:\\Apps\\missing\\\rdoes not exist",
                                        "Set Target Root Directory: \rC:\\Missing\rdoes not exist"}));
    EXPECT_EQ(app.beeps, (std::vector<std::uint32_t>{0xFFFFFFFF, 0xFFFFFFFF}));
}

TEST_F(DirectoryCommands, ATargetRootWithoutADriveIsTestedOnTheWindowsDrive) {
    sys::fake::Current().windowsDirectory = "D:\\WINNT";
    sys::fake::Current().directories.insert("d:\\");
    sys::fake::Current().directories.insert("d:\\apps");
    // Exists on C: alone, so "\Other" would be accepted if the test were made on the current drive
    // instead of the Windows drive.
    sys::fake::Current().directories.insert("c:\\other");
    LoadAndRun("<set target root directory>\r\n\\Apps\r\n<set target root directory>\r\n\\Other\r\n");
    EXPECT_EQ(script.TargetRootDir, "D:\\Apps\\");
    EXPECT_EQ(script.TargetDir, "D:\\Apps\\");
    EXPECT_EQ(app.messages, std::vector<std::string>{"Set Target Root Directory: \r\\Other\rdoes not exist"});
}

TEST_F(DirectoryCommands, SetSourceDirectoryIsAlwaysBelowTheProgramsDirectory) {
    const struct { std::string parameter, source; } cases[] = {
        {"disk2", "C:\\Orvo\\disk2\\"},
        {"D:\\x", "C:\\Orvo\\D:\\x\\"},
    };
    for (const auto& c : cases) {
        LoadAndRun("<set source directory>\r\n" + c.parameter + "\r\n");
        EXPECT_EQ(script.SourceDir, c.source);
    }
}

TEST_F(DirectoryCommands, ACommandLineRightAfterChangesNothing) {
    const std::string commands[] = {"create directory", "create subdirectory",
                                    "set target directory", "set target root directory", "set source directory"};
    for (const auto& command : commands) {
        // The path stands after "end", so a command that searched past the next command line for
        // its parameter would pick it up. Even "create directory" without -noask does not prompt
        // then; with -noask the same gap is a script error.
        EXPECT_EQ(LoadAndRun("<" + command + ">\r\n<end>\r\nC:\\Apps\r\n"), ReadEndCommand) << command;
        EXPECT_EQ(script.TargetDir, "") << command;
        EXPECT_EQ(script.SourceDir, script.ProgramDir) << command;
        EXPECT_EQ(app.polls, 0) << command;
        EXPECT_TRUE(app.messages.empty()) << command;
    }
}

}  // namespace
}  // namespace orvo::test
