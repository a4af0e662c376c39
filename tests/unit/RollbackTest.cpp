// The undoing of a run that did not finish: its plan from the run's events, when it is offered,
// and a run against the OS double whose deletions go back.

#include "ScriptTestSupport.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/RecordingFileSystem.h"
#include "platform/sys/Sys.h"
#include "script/ExitCodes.h"
#include "script/Rollback.h"
#include "script/UndoPlan.h"
#include "util/CopyTargets.h"
#include "util/DosStamp.h"
#include "util/KeptAside.h"

namespace orvo::test {
namespace {

using Kind = RunEvent::Kind;
using Action = UndoStep::Action;

RunEvent Event(Kind kind, const std::string& path, bool existedBefore = false, const std::string& keptAs = {}) {
    RunEvent event{kind, path};
    event.existedBefore = existedBefore;
    event.keptAs = keptAs;
    return event;
}

// A copy of the run, as it tells it: the file's size and stamp as written.
constexpr sys::FileTime RunsCopyTime = 132223104000000000;  // 1 January 2020
RunEvent RunsCopy(const std::string& path, bool existedBefore, const std::string& keptAs = {}) {
    RunEvent event = Event(Kind::FileCopied, path, existedBefore, keptAs);
    event.size = std::string("the run's").size();
    event.stamp = UtcDosStamp(RunsCopyTime);
    return event;
}

TEST(UndoPlan, UndoesEachKindOfChangeNewestFirst) {
    const std::vector<RunEvent> events{
        Event(Kind::DirectoryCreated, "C:\\App"),
        Event(Kind::FileCopied, "C:\\App\\new.txt"),
        Event(Kind::FileCopied, "C:\\App\\old.txt", true, "C:\\App\\~orvo.tmp\\k000"),
        Event(Kind::FileCopied, "C:\\App\\lost.txt", true),
        Event(Kind::MovedAside, "C:\\App\\gone.txt", false, "C:\\App\\~orvo.tmp\\k001"),
        Event(Kind::MovedAside, "C:\\Old", false, "C:\\~orvo.tmp\\k000"),
        Event(Kind::DeletedAtOnce, "D:\\Far"),
        Event(Kind::GroupCreated, "C:\\Menu\\App\\"),
        Event(Kind::ShortcutWritten, "C:\\Menu\\App\\App.lnk"),
        Event(Kind::ShortcutWritten, "C:\\Menu\\App\\Old.lnk", true),
        Event(Kind::UninstallerCreated, "C:\\App\\uninstall.exe"),
        Event(Kind::Started, "C:\\App\\readme.txt"),
    };
    struct Expected {
        Action action;
        const char* path;
        const char* keptAs;
    };
    const Expected expected[] = {
        {Action::CannotUndo, "C:\\App\\readme.txt", ""},
        {Action::WithdrawUninstaller, "C:\\App\\uninstall.exe", ""},
        {Action::CannotUndo, "C:\\Menu\\App\\Old.lnk", ""},
        {Action::RemoveShortcut, "C:\\Menu\\App\\App.lnk", ""},
        {Action::RemoveGroup, "C:\\Menu\\App\\", ""},
        {Action::CannotUndo, "D:\\Far", ""},
        {Action::PutBack, "C:\\Old", "C:\\~orvo.tmp\\k000"},
        {Action::PutBack, "C:\\App\\gone.txt", "C:\\App\\~orvo.tmp\\k001"},
        {Action::CannotUndo, "C:\\App\\lost.txt", ""},
        {Action::PutBack, "C:\\App\\old.txt", "C:\\App\\~orvo.tmp\\k000"},
        {Action::RemoveFile, "C:\\App\\new.txt", ""},
        {Action::RemoveDirectory, "C:\\App", ""},
    };
    const std::vector<UndoStep> steps = PlanUndo(events);
    ASSERT_EQ(steps.size(), std::size(expected));
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(expected[i].path);
        EXPECT_EQ(steps[i].action, expected[i].action);
        EXPECT_EQ(steps[i].path, expected[i].path);
        EXPECT_EQ(steps[i].keptAs, expected[i].keptAs);
        EXPECT_EQ(steps[i].reason.empty(), steps[i].action != Action::CannotUndo);
    }
}

// Copied new, then replaced by a second copy of the run: the second copy's kept file (the
// first copy) goes back before the file is removed.
TEST(UndoPlan, AFileWrittenTwiceGoesBackToNothing) {
    const std::vector<UndoStep> steps = PlanUndo({Event(Kind::FileCopied, "C:\\A\\f"),
                                                  Event(Kind::FileCopied, "C:\\A\\f", true, "C:\\A\\~orvo.tmp\\k000")});
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].action, Action::PutBack);
    EXPECT_EQ(steps[1].action, Action::RemoveFile);
}

TEST(UndoPlan, OnlyStartedProgramsAreNoChange) {
    EXPECT_FALSE(ChangedSomething({}));
    EXPECT_FALSE(ChangedSomething({Event(Kind::Started, "x.exe")}));
    EXPECT_TRUE(ChangedSomething({Event(Kind::Started, "x.exe"), Event(Kind::MovedAside, "C:\\a", false, "C:\\k")}));
}

TEST(UndoPlan, AChangeIsAheadUntilTheLastChangingCommandBegan) {
    const std::vector<std::string> lines{
        "<set message>", "Hello", "<Copy Files -windir>", "a.txt", "<run >", "setup.exe",
        "<wait message>", "Done", "<set title>", "Bye",
    };
    struct Case {
        std::size_t stoppedAt;
        bool ahead;
    };
    for (const Case& c : {Case{0, true}, Case{2, true}, Case{4, false}, Case{6, false}, Case{9, false}}) {
        EXPECT_EQ(ChangeStillAhead(lines, c.stoppedAt), c.ahead) << "stopped at line " << c.stoppedAt;
    }
    for (const char* command : {"<create directory -NoAsk>", "<create subdirectory>", "<create program group>",
                                "<create program items>", "<create uninstaller>", "<delete files>", "<DELTREE -windir>"}) {
        EXPECT_TRUE(ChangeStillAhead({"<wait message>", "x", command}, 0)) << command;
    }
    EXPECT_FALSE(ChangeStillAhead({"<wait message>", "copy files", "<open file>", "x", "<run >", "y", "<end>"}, 0))
        << "started programs and opened documents cannot be undone, and a parameter line is no command";
}

// A run that deletes a file and a tree, then is stopped at a message: asked or not, put back or not.
class RollbackRun : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        for (const char* directory : {"c:\\t", "c:\\t\\old", "c:\\t\\old\\sub"}) sys::fake::Current().directories.insert(directory);
        for (const char* file : {"c:\\t\\a.txt", "c:\\t\\old\\b.txt", "c:\\t\\old\\sub\\c.txt"}) {
            sys::fake::Current().files.insert(file);
        }
    }
    // Runs the script, Quit clicked at its first message in a window, and ends it as the
    // installer does (LoadAndRunScript).
    int RunQuitAtMessage(const std::string& scriptText) {
        const RunHistory history(script);
        const KeptAside keeper;
        Load(scriptText);
        if (!script.Unattended) app.OnPoll(2, [this] { script.RequestStop(); });  // the first poll is the deletion's
        std::string abortText;
        try {
            const int exitCode = script.ExitCodeAfterRun(script.Run(abortText));
            UndoIfUnfinished(script, app, history.Events(), exitCode);
            return exitCode;
        } catch (const std::exception&) {
            UndoIfUnfinished(script, app, history.Events(), ExitScriptError);
            return ExitScriptError;
        }
    }
    static bool Exists(const std::string& path) { return sys::FileGetAttr(path) != -1; }
    static std::vector<std::string> Everything() {
        std::vector<std::string> paths;
        for (const auto& key : sys::fake::Current().directories) paths.push_back(key);
        for (const auto& key : sys::fake::Current().files) paths.push_back(key);
        return paths;
    }
};

constexpr const char* Deletions = "<delete files>\r\nC:\\T\\a.txt\r\n<deltree>\r\nC:\\T\\Old\r\n<wait message>\r\nReady?\r\n";

TEST_F(RollbackRun, AQuitBeforeTheLastChangeAsksAndPutsBackWhatWasDeleted) {
    const std::vector<std::string> before = Everything();
    RecordedLog log;
    script.Log = &log;
    EXPECT_EQ(RunQuitAtMessage(std::string(Deletions) + "<create subdirectory>\r\nMore\r\n"), ExitCancelled);
    ASSERT_FALSE(app.messages.empty());
    EXPECT_EQ(app.messages.back(), UndoQuestion);
    EXPECT_EQ(Everything(), before) << "every file and tree back, the scratch folders gone";
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), "undo: restored C:\\T\\Old"), log.lines.end());
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), "undo: restored C:\\T\\a.txt"), log.lines.end());
}

TEST_F(RollbackRun, AReadOnlyFileStaysThoughAScratchFolderCouldKeepIt) {
    auto& attributes = sys::fake::Current().attributes;
    attributes["c:\\t\\a.txt"] = sys::AttributeReadOnly | sys::AttributeArchive;
    script.Unattended = true;
    RecordedLog log;
    script.Log = &log;
    EXPECT_EQ(RunQuitAtMessage("<delete files>\r\nC:\\T\\a.txt\r\n<end>\r\n"), ExitDone);
    EXPECT_TRUE(Exists("c:\\t\\a.txt"));
    EXPECT_EQ(attributes["c:\\t\\a.txt"], sys::AttributeReadOnly | sys::AttributeArchive);
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), "file could not be deleted: C:\\T\\a.txt"), log.lines.end());
    EXPECT_FALSE(Exists("c:\\t\\~orvo.tmp")) << "nothing kept aside";
}

TEST_F(RollbackRun, NoKeepsWhatWasDone) {
    app.confirmAnswer = false;
    RunQuitAtMessage(std::string(Deletions) + "<create subdirectory>\r\nMore\r\n");
    EXPECT_EQ(app.messages.back(), UndoQuestion);
    EXPECT_FALSE(Exists("c:\\t\\a.txt"));
    EXPECT_FALSE(Exists("c:\\t\\old"));
    EXPECT_EQ(Everything(), (std::vector<std::string>{"c:\\", "c:\\t"})) << "what was kept aside went for good";
}

TEST_F(RollbackRun, AQuitAfterTheLastChangeAsksNothingAndUndoesNothing) {
    RunQuitAtMessage(Deletions);
    EXPECT_TRUE(std::find(app.messages.begin(), app.messages.end(), UndoQuestion) == app.messages.end());
    EXPECT_FALSE(Exists("c:\\t\\a.txt"));
    EXPECT_FALSE(Exists("c:\\t\\old"));
}

// Unattended, the message goes on at once; the deltree of a drive root is refused, an error
// that ends the run (exit code 2).
TEST_F(RollbackRun, UnattendedUndoesUnaskedUnlessKept) {
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "/keep" : "no /keep");
        SetUp();
        script.Unattended = true;
        script.KeepWhenEndedEarly = keep;
        app.messages.clear();
        EXPECT_EQ(RunQuitAtMessage(std::string(Deletions) + "<deltree>\r\nC:\\\r\n"), ExitScriptError);
        EXPECT_TRUE(app.messages.empty()) << "nobody is asked";
        EXPECT_EQ(Exists("c:\\t\\a.txt"), !keep);
        EXPECT_EQ(Exists("c:\\t\\old\\sub\\c.txt"), !keep);
    }
}

// A dry run that ends early tells what the undoing would do, and changes nothing.
TEST_F(RollbackRun, ADryRunTellsWhatItsUndoingWouldDo) {
    const std::vector<std::string> before = Everything();
    sys::RecordingFileSystem recording(sys::SystemFileSystem());
    const sys::FileSystemChoice choice(recording);
    RecordedLog log;
    script.Log = &log;
    script.Unattended = true;
    EXPECT_EQ(RunQuitAtMessage(std::string(Deletions) + "<deltree>\r\nC:\\\r\n"), ExitScriptError);
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), "undo: restored C:\\T\\Old"), log.lines.end());
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), "undo: restored C:\\T\\a.txt"), log.lines.end());
    EXPECT_EQ(Everything(), before);
}

// A directory the run made, holding a file it made and then deleted: the file comes back and goes
// again, and the scratch folder that kept it goes before the directory does.
TEST_F(RollbackRun, ADirectoryOfTheRunGoesWithTheScratchFolderInIt) {
    auto& system = sys::fake::Current();
    const KeptAside keeper;
    system.directories.insert("c:\\t\\new");
    sys::fake::AddFile("C:\\T\\New\\f.txt", "the run's", RunsCopyTime);
    const std::string keptAs = KeptAside::OfRun()->MoveAside("C:\\T\\New\\f.txt", KeptAside::Why::Deleted);
    ASSERT_FALSE(keptAs.empty());
    RecordedLog log;
    const std::vector<std::string> notUndone =
        CarryOutUndo(PlanUndo({Event(Kind::DirectoryCreated, "C:\\T\\New\\"), RunsCopy("C:\\T\\New\\f.txt", false),
                               Event(Kind::MovedAside, "C:\\T\\New\\f.txt", false, keptAs)}),
                     &log, nullptr, app, nullptr);
    EXPECT_TRUE(notUndone.empty());
    EXPECT_FALSE(Exists("c:\\t\\new"));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"undo: restored C:\\T\\New\\f.txt", "undo: removed C:\\T\\New\\f.txt",
                                                   "undo: removed C:\\T\\New\\"}));
}

// A deleted file that cannot go back waits on in its scratch folder, named in its journal, and
// the next copy into its directory puts it back: no file of the user's is lost.
TEST_F(RollbackRun, WhatCannotGoBackWaitsForTheNextCopyIntoItsDirectory) {
    auto& system = sys::fake::Current();
    std::vector<std::string> notUndone;
    {
        const KeptAside keeper;
        const std::string keptAs = KeptAside::OfRun()->MoveAside("C:\\T\\a.txt", KeptAside::Why::Deleted);
        system.renameRefused = [](const std::string&, const std::string&) { return true; };
        notUndone = CarryOutUndo(PlanUndo({Event(Kind::MovedAside, "C:\\T\\a.txt", false, keptAs)}), nullptr, nullptr,
                                 app, nullptr);
        system.renameRefused = nullptr;
    }
    ASSERT_EQ(notUndone.size(), 1u);
    EXPECT_FALSE(Exists("c:\\t\\a.txt"));
    system.files.insert("c:\\src.txt");
    {
        int code = 0;
        std::string text;
        CopyOutcome outcome;
        CopyTargets targets(true);  // as "copy files" of a later run
        CopyIfNewer("C:\\src.txt", "C:\\T\\b.txt", code, text, targets, outcome, {});
    }
    EXPECT_TRUE(Exists("c:\\t\\a.txt")) << "put back";
    EXPECT_FALSE(Exists("c:\\t\\~orvo.tmp"));
}

// The undoing meets what stands at the path: the file the run left there goes, or the earlier
// version goes back over it; a file saved there since the run wrote or deleted its own (the
// user's) stays, and the log and the closing list name it. What waited for it goes with the run.
TEST_F(RollbackRun, AFileSavedSinceTheRunLeftItsOwnStays) {
    enum class Change { Copied, Replaced, Deleted };
    const struct {
        const char* name;
        Change change;
        bool savedSince;
        const char* after;  // what the path holds once the run is undone
    } cases[] = {
        {"copied, as the run left it", Change::Copied, false, "<missing>"},
        {"copied, saved over since", Change::Copied, true, "the user's"},
        {"replaced, as the run left it", Change::Replaced, false, "earlier"},
        {"replaced, saved over since", Change::Replaced, true, "the user's"},
        {"deleted, nothing there since", Change::Deleted, false, "earlier"},
        {"deleted, saved anew since", Change::Deleted, true, "the user's"},
    };
    const std::string path = "C:\\T\\x.txt";
    const auto bytes = [&] {
        const auto* data = sys::fake::FindFileData(path);
        return std::string(data ? data->bytes : "<missing>");
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        RecordedLog log;
        std::vector<std::string> notUndone;
        {
            KeptAside keeper;
            RunEvent change = Event(Kind::MovedAside, path);
            if (c.change != Change::Copied) sys::fake::AddFile(path, "earlier", RunsCopyTime - 10000000000);
            if (c.change == Change::Deleted) change.keptAs = keeper.MoveAside(path, KeptAside::Why::Deleted);
            if (c.change == Change::Replaced) change = RunsCopy(path, true, keeper.KeepReplaced(path, {}).keptAs);
            if (c.change == Change::Copied) change = RunsCopy(path, false);
            if (c.change != Change::Deleted) sys::fake::AddFile(path, "the run's", RunsCopyTime);
            if (c.savedSince) sys::fake::AddFile(path, "the user's", RunsCopyTime + 10000000);
            notUndone = CarryOutUndo(PlanUndo({change}), &log, nullptr, app, nullptr);
        }
        EXPECT_EQ(bytes(), c.after);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].starts_with("undo: kept " + path + " ("), c.savedSince) << log.lines[0];
        EXPECT_EQ(notUndone.size(), c.savedSince ? 1u : 0u);
        EXPECT_FALSE(Exists("c:\\t\\~orvo.tmp")) << "nothing waits on";
    }
}

}  // namespace
}  // namespace orvo::test
