// "copy files" with a scripted user on the OS double: bases, the retry loop through the
// next-disk dialog, and what the command leaves behind.

#include "ScriptTestSupport.h"
#include "SzddFixtures.h"
#include "platform/sys/SysFake.h"
#include "script/CopyCommand.h"
#include "script/MessagePumpThrottle.h"
#include "util/CopyJournal.h"
#include "util/OrvoFileAndShellUtil.h"

#include <algorithm>

namespace orvo::test {
namespace {

namespace fake = sys::fake;

constexpr sys::FileTime Year2020 = 132223104000000000;  // 1 January 2020

class CopyFilesCommand : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        for (const char* directory : {"c:\\orvo", "c:\\orvo\\disk2", "c:\\app", "c:\\windows", "c:\\windows\\system32"}) {
            fake::Current().directories.insert(directory);
        }
        fake::AddFile("C:\\Orvo\\a.dll", "a", Year2020);
        fake::AddFile("C:\\Orvo\\b.dll", "b", Year2020);
        fake::AddFile("C:\\Orvo\\disk2\\c.dll", "c", Year2020);
        fake::AddFile("C:\\Orvo\\disk2\\d.dll", "d", Year2020);
        nextButton.visible = false;
    }
    static std::string Bytes(const std::string& path) {
        const auto* data = fake::FindFileData(path);
        return data ? data->bytes : "<missing>";
    }
    static constexpr const char* Root = "<set target root directory>\r\nC:\\App\r\n";
};

TEST_F(CopyFilesCommand, CopiesEachLineFromTheSourceToTheTargetDirectory) {
    EXPECT_EQ(LoadAndRun(std::string(Root) + "<copy files>\r\na.dll, a.dll\r\n b.dll , sub.dll , ignored\r\n<end>\r\n"),
              ReadEndCommand);
    EXPECT_EQ(Bytes("C:\\App\\a.dll"), "a");
    EXPECT_EQ(Bytes("C:\\App\\sub.dll"), "b");
    EXPECT_TRUE(dialogs.nextDisksShown.empty());
    EXPECT_TRUE(app.messages.empty());
    EXPECT_FALSE(app.hourglass);
}

TEST_F(CopyFilesCommand, OptionsChooseTheBase) {
    const struct {
        const char* command;
        const char* target;
    } cases[] = {
        {"<copy files -windir>", "C:\\WINDOWS\\x.dll"},
        {"<Copy Files -SYSTEMDIR>", "C:\\WINDOWS\\system32\\x.dll"},
        {"<copy files -systemdir -windir>", "C:\\WINDOWS\\x.dll"},
        {"<copy files>", "C:\\App\\x.dll"},
    };
    for (const auto& c : cases) {
        fake::Reset();
        SetUp();
        LoadAndRun(std::string(Root) + c.command + "\r\na.dll,x.dll\r\n");
        EXPECT_EQ(Bytes(c.target), "a") << c.command;
    }
}

TEST_F(CopyFilesCommand, AMissingSourceIsPassedOverSilently) {
    EXPECT_EQ(LoadAndRun(std::string(Root) + "<copy files>\r\nmissing.dll,missing.dll\r\na.dll,a.dll\r\n"),
              ReadEndOfScript);
    EXPECT_EQ(Bytes("C:\\App\\missing.dll"), "<missing>");
    EXPECT_EQ(Bytes("C:\\App\\a.dll"), "a");
    EXPECT_TRUE(dialogs.nextDisksShown.empty());
}

TEST_F(CopyFilesCommand, OkRetriesTheSamePathsAndCancelEndsTheRun) {
    dialogs.nextDiskAnswers = {{ui::ModalResultOk, {}}, {ui::ModalResultCancel, {}}};
    EXPECT_EQ(LoadAndRun(std::string(Root) + "<copy files>\r\na.dll,Missing\\a.dll\r\nb.dll,b.dll\r\n<end>\r\n"),
              CopyOpenFailed);
    ASSERT_EQ(dialogs.nextDisksShown.size(), 2u);
    for (const auto& shown : dialogs.nextDisksShown) {
        EXPECT_EQ(shown.Location, "C:\\Orvo\\");
        EXPECT_EQ(shown.NeededFile, "a.dll");
    }
    EXPECT_EQ(script.LastErrorText, "Can not copy file to:\rC:\\App\\Missing\\a.dll");
    EXPECT_EQ(Bytes("C:\\App\\b.dll"), "<missing>");
    EXPECT_TRUE(app.messages.empty());
    EXPECT_FALSE(app.hourglass);
}

// A file missing on the first disk is passed over, so a folder of its name stands for a file
// that cannot be read.
TEST_F(CopyFilesCommand, ANewLocationStaysForLaterLinesAndCommands) {
    fake::Current().directories.insert("c:\\orvo\\c.dll");
    dialogs.nextDiskAnswers = {{ui::ModalResultOk, {}}};
    dialogs.nextDiskAnswers.front().whileShown = [](ui::NextDiskFields& dialog) {
        dialog.Location = "C:\\Orvo\\disk2\\";
    };
    EXPECT_EQ(LoadAndRun(std::string(Root) +
                         "<copy files>\r\na.dll,a.dll\r\nc.dll,c.dll\r\n<copy files>\r\nd.dll,d.dll\r\n<end>\r\n"),
              ReadEndCommand);
    ASSERT_EQ(dialogs.nextDisksShown.size(), 1u);
    EXPECT_EQ(dialogs.nextDisksShown[0].NeededFile, "c.dll");
    EXPECT_EQ(script.SourceDir, "C:\\Orvo\\disk2\\");
    EXPECT_EQ(Bytes("C:\\App\\c.dll"), "c");
    EXPECT_EQ(Bytes("C:\\App\\d.dll"), "d");
}

// c.dll is not on the first disk: it is missing there and so passed over; the dialog opens
// for a file that is there but cannot be copied.
TEST_F(CopyFilesCommand, AVisibleNextButtonIsWaitedForBeforeTheRetry) {
    nextButton.visible = true;
    fake::Current().readsFail = true;
    dialogs.nextDiskAnswers = {{ui::ModalResultOk, [](ui::NextDiskFields&) { fake::Current().readsFail = false; }}};
    int copiedBeforeNext = -1;
    // The attempt and the dialog each let messages run once; then the wait starts.
    app.OnPoll(3, [&] {
        copiedBeforeNext = Bytes("C:\\App\\a.dll") == "a";
        nextButton.Click();
    });
    EXPECT_EQ(LoadAndRun(std::string(Root) + "<copy files>\r\na.dll,a.dll\r\n<end>\r\n"), ReadEndCommand);
    EXPECT_EQ(copiedBeforeNext, 0);
    EXPECT_EQ(nextButton.caption, "&Next >>");
    EXPECT_EQ(Bytes("C:\\App\\a.dll"), "a");
}

TEST_F(CopyFilesCommand, QuitWhileWaitingForNextEndsTheCommand) {
    nextButton.visible = true;
    fake::Current().readsFail = true;
    dialogs.nextDiskAnswers = {{ui::ModalResultOk, {}}, {ui::ModalResultOk, {}}};
    app.OnPoll(3, [this] { script.RequestStop(); });
    LoadAndRun(std::string(Root) + "<copy files>\r\na.dll,a.dll\r\n<end>\r\n");
    EXPECT_EQ(dialogs.nextDisksShown.size(), 1u);
    EXPECT_TRUE(script.StopRequested);
    EXPECT_FALSE(app.hourglass);
}

TEST_F(CopyFilesCommand, ALineWithoutATargetNameFailsOnTheBaseDirectory) {
    LoadAndRun(std::string(Root) + "<copy files>\r\na.dll\r\n");
    ASSERT_EQ(dialogs.nextDisksShown.size(), 1u);
    EXPECT_EQ(script.LastErrorText, "Can not copy file to:\rC:\\App\\");
}

// The text of an earlier command (here "Directory already exists") is never shown.
TEST_F(CopyFilesCommand, NoMessageAfterTheLastFileOfTheScript) {
    EXPECT_EQ(LoadAndRun("<create directory -noask>\r\nC:\\App\r\n<copy files>\r\na.dll,a.dll\r\n"), ReadEndOfScript);
    EXPECT_TRUE(app.messages.empty());
    EXPECT_EQ(script.LastErrorText, "");
    EXPECT_EQ(Bytes("C:\\App\\a.dll"), "a");
}

TEST_F(CopyFilesCommand, ASecondRunCopiesNothing) {
    const std::string scriptText = std::string(Root) + "<copy files>\r\na.dll,a.dll\r\nb.dll,b.dll\r\n";
    LoadAndRun(scriptText);
    fake::AddFile("C:\\App\\a.dll", "kept", Year2020);  // same date: not replaced
    LoadAndRun(scriptText);
    EXPECT_EQ(Bytes("C:\\App\\a.dll"), "kept");
}

TEST_F(CopyFilesCommand, AnEmptyBlockDoesNothing) {
    EXPECT_EQ(LoadAndRun(std::string(Root) + "<copy files>\r\n<end>\r\n"), ReadEndCommand);
    EXPECT_EQ(app.polls, 0);
    EXPECT_FALSE(app.hourglass);
}

// Copying many files into one directory: the directory is listed once, a target is looked up on
// its own only when it is replaced (as it stands then: the user may have saved it since), a source
// only where a target stands (one with none is dated when it is opened), and the scratch folder
// where the journal of new files is kept is gone when the command ends.
TEST_F(CopyFilesCommand, TargetsAreListedOnceAndNothingOfTheCopyStays) {
    std::string lines;
    for (int i = 0; i < 40; ++i) {
        fake::AddFile("C:\\Orvo\\f" + std::to_string(i), "file " + std::to_string(i), Year2020);
        lines += "f" + std::to_string(i) + ",F" + std::to_string(i) + "\r\n";
    }
    fake::AddFile("C:\\App\\f0", "as new", Year2020);  // the same date: passed over
    fake::AddFile("C:\\App\\f1", "old", Year2020 - 100000000);  // older: replaced
    LoadAndRun(std::string(Root) + "<copy files>\r\n" + lines);
    EXPECT_EQ(fake::Current().directoryListings, 1u);
    EXPECT_EQ(fake::Current().lookups, 3u);  // the sources f0 and f1, and the target F1 replaced
    EXPECT_EQ(Bytes("C:\\App\\f0"), "as new");
    EXPECT_EQ(Bytes("C:\\App\\f1"), "file 1");
    EXPECT_EQ(Bytes("C:\\App\\f39"), "file 39");
    EXPECT_FALSE(fake::Current().directories.contains("c:\\app\\~orvo.tmp"));
    std::size_t inApp = 0;
    for (const auto& key : fake::Current().files) inApp += key.starts_with("c:\\app\\");
    EXPECT_EQ(inApp, 40u);
}

// A run killed while files were written leaves a partial file in the scratch folder, and new
// files written under their own names that the journal there does not mark settled; the next
// copy into that directory removes them all before it looks at the directory, and so copies
// those files anew. A journal line the kill cut short names no file the copy created.
TEST_F(CopyFilesCommand, TheNextRunRemovesWhatAKilledOneLeft) {
    constexpr sys::FileTime Later = Year2020 + 100000000;  // a partial file is dated when it was written
    fake::Current().directories.insert("c:\\app\\~orvo.tmp");
    fake::AddFile("C:\\App\\~orvo.tmp\\~01f", "half a file", Year2020);
    fake::AddFile("C:\\App\\~orvo.tmp\\~new",
                  std::string(CopyJournal::Signature) + "+A.DLL\n+b.dll\n-B.DLL\n+c.dll\n-c.dll\n+c.dll\n+mine.dll", Later);
    fake::AddFile("C:\\App\\a.dll", "h", Later);
    fake::AddFile("C:\\App\\b.dll", "whole", Year2020);
    fake::AddFile("C:\\App\\c.dll", "ha", Later);
    fake::AddFile("C:\\App\\mine.dll", "the user's", Later);
    LoadAndRun(std::string(Root) + "<copy files>\r\na.dll,a.dll\r\nb.dll,b.dll\r\n");
    EXPECT_EQ(Bytes("C:\\App\\a.dll"), "a");
    EXPECT_EQ(Bytes("C:\\App\\b.dll"), "whole");
    EXPECT_EQ(Bytes("C:\\App\\c.dll"), "<missing>");
    EXPECT_EQ(Bytes("C:\\App\\mine.dll"), "the user's");
    EXPECT_EQ(Bytes("C:\\App\\~orvo.tmp\\~01f"), "<missing>");
    EXPECT_FALSE(fake::Current().directories.contains("c:\\app\\~orvo.tmp"));
}

// What a window shows of a copy.
class RecordedProgress : public ui::CopyProgressView {
public:
    void Start(std::uint64_t bytes) override { started = total = bytes; }
    void SetTotal(std::uint64_t bytes) override { total = bytes; }
    void Show(std::uint64_t done, const std::string& fileName) override {
        shown.emplace_back(done, fileName);
        beyondTotal = beyondTotal || done > total;
    }
    void SetPaused(bool paused) override { pauses.push_back(paused); }
    void Finish() override { ++finished; }
    std::uint64_t started = 0;
    std::uint64_t total = 0;
    bool beyondTotal = false;  // a Show went past the total of its time
    std::vector<std::pair<std::uint64_t, std::string>> shown;
    std::vector<bool> pauses;
    int finished = 0;
};

// The bar counts the bytes the command's lines will write: a source's size as its directory's
// listing gives it (no source is opened ahead), grown to an SZDD source's expanded size before
// its chunks are written, and nothing for a source that is missing or not newer; it moves as
// the chunks are written, and pauses while the next-disk dialog waits.
TEST_F(CopyFilesCommand, TheProgressCountsTheBytesToWrite) {
    const std::string content = FixtureContent(600000, 5);
    const std::string compressed = Mscompress(content, folder / "szdd");
    ASSERT_FALSE(compressed.empty());
    fake::AddFile("C:\\Orvo\\big.da_", compressed, Year2020);
    fake::AddFile("C:\\App\\b.dll", "b", Year2020);  // not newer
    fake::Current().directories.insert("c:\\orvo\\u.dll");  // cannot be read: the dialog
    fake::Current().millisecondsPerRead = CopyCommand::RepaintMilliseconds;  // every chunk shows on the bar
    RecordedProgress progress;
    script.ProgressView = &progress;
    LoadAndRun(std::string(Root) + "<copy files>\r\na.dll,a.dll\r\nb.dll,b.dll\r\nmissing,missing\r\n"
                                   "big.da_,big.dat\r\nu.dll,u.dll\r\n");
    EXPECT_EQ(progress.started, 1u + compressed.size());
    EXPECT_EQ(progress.total, 1u + content.size());
    EXPECT_FALSE(progress.beyondTotal);
    ASSERT_GE(progress.shown.size(), 3u);
    EXPECT_TRUE(std::is_sorted(progress.shown.begin(), progress.shown.end(),
                               [](const auto& a, const auto& b) { return a.first < b.first; }));
    EXPECT_TRUE(std::any_of(progress.shown.begin(), progress.shown.end(), [&](const auto& shown) {
        return shown.second == "big.da_" && shown.first > 1 + compressed.size() && shown.first < 1 + content.size();
    }));
    EXPECT_EQ(progress.shown.back().first, 1u + content.size());
    EXPECT_EQ(progress.pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(progress.finished, 1);
}

// Quit (confirmed) during a large copy stops it at the next chunk, and a full disk fails it: an
// old target stays, a new one goes, and so does the scratch folder; Quit ends the run as
// stopped by the user.
TEST_F(CopyFilesCommand, AStoppedOrFailedLargeCopyLeavesTheTargetAsItWas) {
    const struct {
        const char* name;
        const char* old;  // the target before, or null
        bool diskFull;
        int result;
    } cases[] = {
        {"quit, replacing", "old", false, CopyStopped},
        {"quit, new", nullptr, false, CopyStopped},
        {"disk full, replacing", "old", true, CopyFailed},
        {"disk full, new", nullptr, true, CopyFailed},
    };
    for (const auto& c : cases) {
        fake::Reset();
        SetUp();
        fake::AddFile("C:\\Orvo\\big.dat", std::string(2000000, 'n'), Year2020 + 100000000);
        if (c.old) fake::AddFile("C:\\App\\big.dat", c.old, Year2020);
        fake::Current().millisecondsPerRead = 30;
        if (c.diskFull) fake::Current().fileSizeLimit = 1000000;
        dialogs.nextDiskAnswers = {{ui::ModalResultCancel, {}}};
        TOrvoScript run(app, dialogs);
        app.OnPoll(2, [&run, &c] {
            if (!c.diskFull) run.RequestStop();
        });
        std::string error, abortText;
        ASSERT_EQ(run.LoadScript(WriteScript(std::string(Root) + "<copy files>\r\nbig.dat,big.dat\r\na.dll,a.dll\r\n"), error), 0);
        EXPECT_EQ(run.Run(abortText), c.result) << c.name;
        EXPECT_EQ(Bytes("C:\\App\\big.dat"), c.old ? c.old : "<missing>") << c.name;
        std::size_t inApp = 0;
        for (const auto& key : fake::Current().files) inApp += key.starts_with("c:\\app\\");
        EXPECT_EQ(inApp, c.old ? 1u : 0u) << c.name;
        EXPECT_FALSE(fake::Current().directories.contains("c:\\app\\~orvo.tmp")) << c.name;
        if (!c.diskFull) {
            EXPECT_EQ(run.ExitCodeAfterRun(CopyStopped), 1) << c.name;
        }
    }
}

// The install log as a list of its lines.
class RecordedLog : public EventLog {
public:
    void Write(const std::string& event) override { lines.push_back(event); }
    std::vector<std::string> lines;
};

// Unattended, nobody answers the next-disk dialog: the /disks= locations serve a file that
// cannot be read and one missing from the source directory; a target that cannot be written
// ends the run at once, its log telling why.
TEST_F(CopyFilesCommand, UnattendedTheDiskLocationsServeMissingAndUnreadableSources) {
    const struct {
        const char* name;
        const char* line;
        const char* disks;
        const char* copied;  // the target that arrives, or null
        bool gaveUp;
        const char* lastLogLine;
    } cases[] = {
        {"missing here, on disk 2", "c.dll,c.dll", "C:\\Nowhere;C:\\Orvo\\disk2", "C:\\App\\c.dll", false,
         "copied: C:\\Orvo\\disk2\\c.dll -> C:\\App\\c.dll (1 bytes, plain)"},
        {"missing everywhere", "x.dll,x.dll", "C:\\Orvo\\disk2", nullptr, false,
         "passed over, no source: C:\\Orvo\\x.dll"},
        {"unreadable here, on disk 2", "u.dll,c.dll", "C:\\Orvo\\disk2", "C:\\App\\c.dll", false,
         "copied: C:\\Orvo\\disk2\\u.dll -> C:\\App\\c.dll (1 bytes, plain)"},
        {"unreadable everywhere", "u.dll,u.dll", "C:\\Nowhere", nullptr, true, "no location holds u.dll"},
        {"target directory missing", "a.dll,Missing\\a.dll", "C:\\Orvo\\disk2", nullptr, true,
         "could not copy: Can not copy file to:\rC:\\App\\Missing\\a.dll"},
    };
    for (const auto& c : cases) {
        fake::Reset();
        SetUp();
        fake::Current().directories.insert("c:\\orvo\\u.dll");  // a folder: cannot be read
        fake::AddFile("C:\\Orvo\\disk2\\u.dll", "u", Year2020);
        fake::AddFile("C:\\Orvo\\disk2\\a.dll", "a", Year2020);
        RecordedLog log;
        TOrvoScript unattended(app, dialogs);
        unattended.Unattended = true;
        unattended.Log = &log;
        std::string locations = c.disks;
        for (std::size_t cut; (cut = locations.find(';')) != std::string::npos; locations.erase(0, cut + 1)) {
            unattended.DiskLocations.push_back(locations.substr(0, cut));
        }
        unattended.DiskLocations.push_back(locations);
        std::string error;
        ASSERT_EQ(unattended.LoadScript(WriteScript(std::string(Root) + "<copy files>\r\n" + c.line + "\r\n"), error), 0);
        std::string abortText;
        unattended.Run(abortText);
        if (c.copied) {
            EXPECT_NE(Bytes(c.copied), "<missing>") << c.name;
        }
        EXPECT_EQ(unattended.CopyGaveUp, c.gaveUp) << c.name;
        EXPECT_EQ(log.lines.back(), c.lastLogLine) << c.name;
        EXPECT_TRUE(dialogs.nextDisksShown.empty()) << c.name;
    }
}

// Between the chunks of a large file the window's messages run once the interval has passed
// since they last ran, and not at every chunk.
TEST(MessagePumpThrottle, RunsTheMessagesAtMostOnceAnInterval) {
    fake::Reset();
    FakeApplication app;
    MessagePumpThrottle pump(app, 25);
    const struct {
        unsigned passed;  // milliseconds since the step before
        int runs;         // the messages' runs so far
    } steps[] = {{0, 0}, {10, 0}, {14, 0}, {1, 1}, {0, 1}, {24, 1}, {1, 2}, {400, 3}, {0, 3}};
    for (const auto& step : steps) {
        sys::Pause(step.passed);
        pump();
        EXPECT_EQ(app.polls, step.runs) << "after " << sys::Milliseconds() << " ms";
    }
}

}  // namespace
}  // namespace orvo::test
