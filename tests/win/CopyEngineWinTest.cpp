// The copy engine and "copy files" on the real file system under Wine, with files compressed
// by mscompress and read back through Wine's own LZ expansion library.

#include "FileBytes.h"
#include "ScriptTestSupport.h"
#include "util/CopyJournal.h"
#include "util/CopyTargets.h"
#include "util/DosStamp.h"
#include "util/OrvoFileAndShellUtil.h"

#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, whose types it uses.
#include <lzexpand.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace orvo::test {
namespace {

namespace fs = std::filesystem;

// A folder the fixture script made (a Linux path, seen by Wine on drive Z).
fs::path FixtureFolder(const char* name) {
    // ORVO_COPY_FIXTURES must be set before the run, since a null from getenv cannot be joined to
    // a string. With /tmp/fx in it and the name szdd, the result is Z:\tmp\fx\szdd.
    std::string path = std::string("Z:") + std::getenv("ORVO_COPY_FIXTURES") + "/" + name;
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}

// What Wine's LZ library reads from the file: opened with CreateFileA and LZInit, which take
// any path the system takes, and read with LZRead in 64 KiB steps.
std::string Lz32Read(const fs::path& path) {
    const HANDLE file = ::CreateFileA(path.string().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                      nullptr);
    // Failures come back as a marker text rather than an empty string, so that a file that could
    // not be opened never passes for an empty original in the caller's comparison.
    if (file == INVALID_HANDLE_VALUE) return "<cannot open>";
    // A HANDLE is a pointer and LZInit takes an INT, so the cast goes through an integer of
    // pointer size. Windows handles have only 32 significant bits, so narrowing loses nothing in a
    // 64-bit build.
    const INT lz = ::LZInit(static_cast<INT>(reinterpret_cast<std::intptr_t>(file)));
    // LZInit reports errors as negative values. There is then no LZ handle whose closing would
    // close the file, so the file handle is closed directly.
    if (lz < 0) {
        ::CloseHandle(file);
        return "<LZInit failed>";
    }
    std::string bytes;
    std::vector<char> buffer(65536);
    // The loop ends at 0, the end of the data, and at a negative error code alike. After an error
    // the caller gets the bytes read so far, and its comparison with the original shows the
    // difference.
    for (INT got; (got = ::LZRead(lz, buffer.data(), static_cast<INT>(buffer.size()))) > 0;) {
        bytes.append(buffer.data(), static_cast<std::size_t>(got));
    }
    ::LZClose(lz);  // closes the file too
    return bytes;
}

// Joins the two halves of the FILETIME into one count of 100 ns steps since 1601, so that tests
// can compare times and add seconds to them as plain numbers.
ULONGLONG LastWriteTime(const fs::path& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ::GetFileAttributesExA(path.string().c_str(), GetFileExInfoStandard, &data);
    // The high half is widened before the shift, because shifting a 32-bit value by 32 is
    // undefined.
    return (static_cast<ULONGLONG>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
}

// Call this after the file's contents are written, as a later write gives the file the current
// time again. The file must exist and be open nowhere else, since it is opened with OPEN_EXISTING
// and shared with nobody.
void SetLastWriteTime(const fs::path& path, ULONGLONG time) {
    const HANDLE file = ::CreateFileA(path.string().c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    const FILETIME written{static_cast<DWORD>(time), static_cast<DWORD>(time >> 32)};
    ::SetFileTime(file, nullptr, nullptr, &written);
    ::CloseHandle(file);
}

// These are FILETIME values, counted in 100 ns steps from 1601. The two years lie 1577836800
// seconds apart, which is 15778368000000000 steps.
constexpr ULONGLONG Year1970 = 116444736000000000;  // 1 January 1970, UTC
constexpr ULONGLONG Year2020 = 132223104000000000;  // 1 January 2020, UTC
constexpr ULONGLONG Second = 10000000;

// Gives each test an empty src and app folder below one scratch folder, and the two out parameters
// that the engine's calls fill.
class CopyEngineWin : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(scratch / "src");
        fs::create_directories(scratch / "app");
    }
    // Runs even when a fatal assertion has ended the test body, so the next test, which uses the
    // same scratch path, starts with nothing left over.
    void TearDown() override { fs::remove_all(scratch); }

    std::string Source(const std::string& name) const { return (scratch / "src" / name).string(); }
    std::string Target(const std::string& name) const { return (scratch / "app" / name).string(); }
    // The iterator gives no fixed order, so the tests compare the list itself only where a single
    // name is expected, and otherwise look just at its size. Temporary files the engine leaves
    // behind show up here too.
    std::vector<std::string> TargetFolder() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(scratch / "app")) names.push_back(entry.path().filename().string());
        return names;
    }

    // The process id keeps test programs that run at the same time apart. Tests within one process
    // share the path and rely on TearDown between them.
    fs::path scratch = fs::temp_directory_path() / ("orvo-copy-" + std::to_string(::GetCurrentProcessId()));
    // Both are handed to the engine by reference and keep their values from call to call within a
    // test. The start values are no empty defaults, so a call that sets neither does not look like
    // a reported result.
    int code = 99;
    std::string text = "stale";
};

TEST_F(CopyEngineWin, EveryMscompressFileArrivesAsItsOriginalAndAsLz32ReadsIt) {
    int files = 0;
    for (const auto& entry : fs::directory_iterator(FixtureFolder("szdd"))) {
        // The folder holds the originals next to the compressed files. Only the latter are walked,
        // and each leads to its partner: 300.bin_ to 300.bin.
        if (entry.path().extension() != ".bin_") continue;
        ++files;
        const fs::path original = fs::path(entry.path()).replace_extension(".bin");
        const std::string expected = ReadAll(original);
        // Every round expands to the same target, so each result must replace the one before it
        // completely, also when it is shorter.
        ExpandFile(entry.path().string(), Target("expanded"), code, text);
        // Stops the test here, because after a failed expansion the target could still hold the
        // previous round's bytes.
        ASSERT_EQ(code, CopyDone) << entry.path() << text;
        // Compared inside EXPECT_TRUE so that a mismatch does not print two whole binary files, as
        // EXPECT_EQ would.
        EXPECT_TRUE(ReadAll(Target("expanded")) == expected) << entry.path();
        EXPECT_TRUE(Lz32Read(entry.path()) == expected) << entry.path();
    }
    // Without this an empty or half-made fixture folder would pass, as the loop would have little
    // or nothing to check.
    EXPECT_GT(files, 290);
    EXPECT_EQ(TargetFolder(), std::vector<std::string>{"expanded"});
}

// What a killed run kept aside goes back with the next copy into its directory, over the file
// the run left in its place (its size and time as the journal tells), never over one saved
// since; and a journal that a run still holds open (shared with nobody) is no killed run's: while
// it is held, nothing it names is touched.
TEST_F(CopyEngineWin, AKeptFileGoesBackOnlyOverWhatTheKilledRunLeftAndNeverWhileItRuns) {
    const fs::path app = scratch / "app";
    const std::string directory = app.string() + "\\";
    // Both rounds use the same folder. The second can start from a.txt alone because the first
    // must end with nothing else there, as the last check of the loop demands.
    for (const bool savedSince : {false, true}) {
        SCOPED_TRACE(savedSince ? "saved over since" : "as the run left it");
        WriteAll(app / "a.txt", "earlier");
        fs::create_directories(app / "~orvo.tmp");
        auto journal = CopyJournal::Start(directory + "~orvo.tmp\\");
        ASSERT_TRUE(journal);
        // Records that k000 holds the former a.txt, and describes what the run is about to put in
        // its place: 9 bytes with the DOS stamp of Year2020. The entry is written before the
        // rename, so there is no moment at which a file is moved but not journalled.
        ASSERT_TRUE(journal->KeptAside("k000", "a.txt", {std::string("the run's").size(), UtcDosStamp(Year2020)}));
        fs::rename(app / "a.txt", app / "~orvo.tmp" / "k000");
        WriteAll(app / "a.txt", "the run's");
        // Must follow the write and use the time given to the journal. Otherwise the file would no
        // longer match the entry, and even the first round would count as saved over since.
        SetLastWriteTime(app / "a.txt", Year2020);
        // The journal object is still alive here, so this call must leave both the kept file and
        // its folder as they are.
        CopyTargets::RepairAfterKilledRuns(directory, {});
        EXPECT_EQ(ReadAll(app / "~orvo.tmp" / "k000"), "earlier") << "the run still holds its journal";
        // The new text has 10 bytes against the journalled 9 and the current time instead of
        // Year2020, so it differs from the entry in both.
        if (savedSince) WriteAll(app / "a.txt", "the user's");
        journal.reset();  // the run is killed: its journal is free
        CopyTargets::RepairAfterKilledRuns(directory, {});
        EXPECT_EQ(ReadAll(app / "a.txt"), savedSince ? "the user's" : "earlier");
        // The scratch folder must go in both rounds, also when the kept file was not put back
        // because the user's newer one stays.
        EXPECT_EQ(TargetFolder(), std::vector<std::string>{"a.txt"});
    }
}

TEST_F(CopyEngineWin, PlainFilesArriveUnchangedWithTheSourcesTime) {
    // 262145 is 256 * 1024 + 1, so the last byte needs a read of its own. The .bin file is the
    // uncompressed one, which takes the plain copy path.
    const std::string bytes = ReadAll(FixtureFolder("szdd") / "262145.bin");  // one byte past a chunk
    WriteAll(Source("plain.dat"), bytes);
    // An odd number of seconds: DOS stamps count in steps of two, so a time that passed through
    // one would arrive as 2 or 4 seconds and fail the exact check below.
    SetLastWriteTime(Source("plain.dat"), Year2020 + 3 * Second);
    CopyIfNewer(Source("plain.dat"), Target("plain.dat"), code, text);
    EXPECT_EQ(code, CopyDone);
    EXPECT_TRUE(ReadAll(Target("plain.dat")) == bytes);
    EXPECT_EQ(LastWriteTime(Target("plain.dat")), Year2020 + 3 * Second);
    // With equal times the source no longer counts as newer, so a repeated install would leave the
    // target alone.
    EXPECT_FALSE(IsNewer(Source("plain.dat"), Target("plain.dat")));
}

TEST_F(CopyEngineWin, OnlyANewerSourceReplacesTheTarget) {
    // Times differ by 60 seconds where the order must be clear and by 1 second where it must not
    // count. Comparison has a tolerance, so one second newer is treated as equal.
    const struct {
        const char* name;
        ULONGLONG source, target;  // 0: no such file
        bool copied;
    } cases[] = {
        {"newer", Year2020 + 60 * Second, Year2020, true},
        {"equal", Year2020, Year2020, false},
        {"within two seconds", Year2020 + 1 * Second, Year2020, false},
        {"older", Year2020, Year2020 + 60 * Second, false},
        {"target missing", Year2020, 0, true},
        {"source missing", 0, Year2020, false},
        {"source from before 1980, target missing", Year1970, 0, true},
    };
    for (const auto& c : cases) {
        // Clears the target left by the previous row. Removing a source that does not exist is no
        // error for fs::remove, so the first row needs no special case.
        fs::remove_all(scratch / "app");
        fs::create_directories(scratch / "app");
        fs::remove(Source("a.dll"));
        if (c.source) {
            WriteAll(Source("a.dll"), "new");
            SetLastWriteTime(Source("a.dll"), c.source);
        }
        if (c.target) {
            WriteAll(Target("a.dll"), "old");
            SetLastWriteTime(Target("a.dll"), c.target);
        }
        CopyIfNewer(Source("a.dll"), Target("a.dll"), code, text);
        // The code is CopyDone in every row, also where nothing is copied or the source is
        // missing: leaving the target as it is counts as success.
        EXPECT_EQ(code, CopyDone) << c.name;
        // "new" and "old" tell which file is there after the call. The empty text would serve a
        // row with neither a copy nor a target, which the table does not have at present.
        const std::string expected = c.copied ? "new" : c.target ? "old" : "";
        EXPECT_EQ(ReadAll(Target("a.dll")), expected) << c.name;
    }
}

// A directory's own date is that of its last change, usually later than the source's: it is
// never taken for a target's date, so copying onto a directory reports that it cannot.
TEST_F(CopyEngineWin, ATargetThatIsADirectoryCannotBeCopiedTo) {
    WriteAll(Source("a.dll"), "new");
    SetLastWriteTime(Source("a.dll"), Year2020);
    // The trailing backslash makes the target name the folder itself. The message must repeat it
    // exactly as it was passed, after a carriage return.
    const std::string base = (scratch / "app").string() + "\\";
    CopyIfNewer(Source("a.dll"), base, code, text);
    EXPECT_EQ(code, CopyOpenFailed);
    EXPECT_EQ(text, "Can not copy file to:\r" + base);
    EXPECT_TRUE(TargetFolder().empty());
}

TEST_F(CopyEngineWin, ANewFileTellsWhetherItsNameIsTaken) {
    WriteAll(Target("file"), "x");
    fs::create_directories(scratch / "app" / "folder");
    // Failure has two kinds. A file or a folder of that name means the name is taken, while a
    // missing parent folder means the file cannot be made although its name is free.
    const struct {
        std::string path;
        bool created, taken;
    } cases[] = {
        {Target("free"), true, false},
        {Target("file"), false, true},
        {Target("folder"), false, true},
        {Target("missing\\file"), false, false},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of what is expected, so a call that never sets it fails the
        // check.
        bool taken = !c.taken;
        const bool created = sys::FileWriter::CreateNew(c.path, taken) != nullptr;
        EXPECT_EQ(created, c.created) << c.path;
        EXPECT_EQ(taken, c.taken) << c.path;
    }
}

// LZOpenFileA takes names of up to 127 characters only; the engine copies up to 254 and
// refuses longer paths whole.
TEST_F(CopyEngineWin, PathsUpTo254CharactersCopyAndLongerOnesAreRefused) {
    const std::string compressed = ReadAll(FixtureFolder("szdd") / "4097.bin_");
    const std::string expected = ReadAll(FixtureFolder("szdd") / "4097.bin");
    // Fills the name with f up to the wanted total. A directory of 40 characters and a length of
    // 127 give 40 + 1 + 86. The directory must be at least one character shorter than the length,
    // or the unsigned subtraction wraps.
    const auto pathOf = [](const std::string& directory, std::size_t length) {
        return directory + "\\" + std::string(length - directory.size() - 1, 'f');
    };
    const std::string src = (scratch / "src").string();
    const std::string app = (scratch / "app").string();
    for (std::size_t length : {127u, 128u, 200u, 254u}) {
        WriteAll(pathOf(src, length), compressed);
        CopyIfNewer(pathOf(src, length), pathOf(app, length), code, text);
        EXPECT_EQ(code, CopyDone) << length << text;
        EXPECT_TRUE(ReadAll(pathOf(app, length)) == expected) << length;
        OFSTRUCT record{};
        // Shows that Windows' own function really refuses these paths, so the copies above did not
        // depend on it. At 127 characters it is not asked.
        if (length >= 128) {
            EXPECT_LT(::LZOpenFileA(pathOf(src, length).data(), &record, OF_READ), 0) << length;
        }
    }
    // The 200-character source was copied a moment ago, so only the target's length can be the
    // cause of this refusal.
    CopyIfNewer(pathOf(src, 200), pathOf(app, 255), code, text);
    EXPECT_EQ(code, CopyOpenFailed);
    EXPECT_EQ(text, "Can not copy file to:\r" + pathOf(app, 255));
    // One file for each of the four lengths, and nothing from the refused copy.
    EXPECT_EQ(TargetFolder().size(), 4u);
}

TEST_F(CopyEngineWin, AFullDiskLeavesTheOldTargetIntact) {
    const fs::path disk = FixtureFolder("full-disk");
    if (!fs::exists(disk)) GTEST_SKIP() << "no small disk to fill (mounting a tmpfs needs root)";
    const fs::path target = disk / "data.bin";
    WriteAll(target, "the old version");
    // Dates the target before the fixture, which must be newer than this. Otherwise CopyIfNewer
    // would keep the old file without trying to write, and the disk would never fill.
    SetLastWriteTime(target, Year2020);
    const std::string compressed = (FixtureFolder("szdd") / "1048593.bin_").string();
    CopyIfNewer(compressed, target.string(), code, text);
    EXPECT_EQ(code, CopyFailed);
    EXPECT_EQ(text, "Can not create file:\r" + target.string());
    EXPECT_EQ(ReadAll(target), "the old version");
    // Lists the small disk itself, since TargetFolder looks only into the scratch folder. A
    // half-written temporary file would appear here.
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(disk)) left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"data.bin"});
    // The disk lies outside the scratch folder, so TearDown does not clean it.
    fs::remove(target);
}

// Runs whole "copy files" scripts with two source folders, disk1 and disk2, and app as the target
// root, so that relative targets in a script end up below app.
class CopyFilesWin : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        fs::create_directories(folder / "disk1");
        fs::create_directories(folder / "disk2");
        fs::create_directories(folder / "app");
        nextButton.visible = false;
    }
    // Runs the script with the source directory and target root set first.
    int RunFrom(const std::string& sourceDir, const std::string& scriptText) {
        Load("<set target root directory>\r\n" + (folder / "app").string() + "\r\n" + scriptText);
        script.SourceDir = sourceDir;
        std::string abortText;
        return script.Run(abortText);
    }
    // Ends with a backslash, the form in which the script keeps its source directory and the
    // dialog its location.
    std::string Disk(const char* name) const { return (folder / name).string() + "\\"; }
};

TEST_F(CopyFilesWin, TheOptionsCopyIntoTheWindowsAndSystemDirectories) {
    WriteAll(folder / "disk1" / "orvo-w.dll", "w");
    WriteAll(folder / "disk1" / "orvo-s.dll", "s");
    // The options are written once in capitals and once in small letters, and both must be
    // understood.
    RunFrom(Disk("disk1"), "<copy files -WINDIR>\r\norvo-w.dll,orvo-w.dll\r\n<copy files -systemdir>\r\norvo-s.dll,orvo-s.dll\r\n");
    EXPECT_EQ(ReadAll(WindowsDirectory() + "orvo-w.dll"), "w");
    EXPECT_EQ(ReadAll(SystemDirectory() + "orvo-s.dll"), "s");
    // These folders are shared with other tests and not cleaned by the fixture. The checks above
    // are EXPECTs, so the files are removed even when one fails.
    fs::remove(WindowsDirectory() + "orvo-w.dll");
    fs::remove(SystemDirectory() + "orvo-s.dll");
}

TEST_F(CopyFilesWin, ASourceThatCannotBeReadAsksAndAnotherLocationIsUsed) {
    WriteAll(folder / "disk1" / "one.txt", "1");
    // The name does not show that the file is compressed, so the copy must find that out from its
    // contents and expand it.
    WriteAll(folder / "disk2" / "two.txt", ReadAll(FixtureFolder("szdd") / "300.bin_"));
    fs::create_directories(folder / "disk1" / "two.txt");  // a directory: cannot be copied from
    // Queues one answer: the dialog's location is changed to disk2 and OK is returned, after which
    // the failed file must be tried again from there.
    dialogs.nextDiskAnswers = {{ui::ModalResultOk, [this](ui::NextDiskFields& dialog) { dialog.Location = Disk("disk2"); }}};
    EXPECT_EQ(RunFrom(Disk("disk1"), "<copy files>\r\none.txt,one.txt\r\ntwo.txt,two.txt\r\n<end>\r\n"), ReadEndCommand);
    ASSERT_EQ(dialogs.nextDisksShown.size(), 1u);
    EXPECT_EQ(dialogs.nextDisksShown[0].Location, Disk("disk1"));
    EXPECT_EQ(dialogs.nextDisksShown[0].NeededFile, "two.txt");
    EXPECT_EQ(ReadAll(folder / "app" / "one.txt"), "1");
    EXPECT_TRUE(ReadAll(folder / "app" / "two.txt") == ReadAll(FixtureFolder("szdd") / "300.bin"));
    // The new location stays in force after the file that asked for it.
    EXPECT_EQ(script.SourceDir, Disk("disk2"));
}

TEST_F(CopyFilesWin, CancelAfterAMissingTargetDirectoryEndsTheRun) {
    WriteAll(folder / "disk1" / "one.txt", "1");
    // No answer is queued, so the dialog is shown once and the run ends with the copy's own code
    // instead of ReadEndCommand. The missing folder is not created for the target.
    EXPECT_EQ(RunFrom(Disk("disk1"), "<copy files>\r\none.txt,missing\\one.txt\r\n<end>\r\n"), CopyOpenFailed);
    ASSERT_EQ(dialogs.nextDisksShown.size(), 1u);
    EXPECT_EQ(script.LastErrorText, "Can not copy file to:\r" + (folder / "app").string() + "\\missing\\one.txt");
}

// A target is the file Windows opens under the script's spelling of its name: a newer file
// stays, whatever the spelling, and an older one is replaced rather than joined by another.
TEST_F(CopyFilesWin, EverySpellingOfATargetMeetsTheFileWindowsOpens) {
    const fs::path sub = folder / "app" / "sub";
    fs::create_directories(sub);
    // Made here only so that its short name can be asked for, which needs an existing file. The
    // rounds below remake it, alone in its folder, under the same long name.
    WriteAll(sub / "keep file.txt", "");
    char shortPath[MAX_PATH] = {};
    ASSERT_GT(::GetShortPathNameA((sub / "keep file.txt").string().c_str(), shortPath, MAX_PATH), 0u);
    const std::string shortName = fs::path(shortPath).filename().string();
    // Where the system has no short names the call returns the long one, and the last spelling
    // would then test nothing new.
    ASSERT_NE(shortName, "keep file.txt");
    // Windows ignores case, accepts forward slashes, resolves .. and drops dots and blanks at the
    // end of a name, so each of these opens keep file.txt.
    const std::string spellings[] = {
        "sub\\keep file.txt",    "SUB\\KEEP FILE.TXT",        "sub/keep file.txt",   "sub\\keep file.txt.",
        "sub\\keep file.txt. .", "sub/../sub/keep file.txt", "sub\\" + shortName,
    };
    WriteAll(folder / "disk1" / "keep.txt", "shipped");
    for (const std::string& spelling : spellings) {
        for (const bool sourceNewer : {false, true}) {
            fs::remove_all(sub);
            fs::create_directories(sub);
            WriteAll(sub / "keep file.txt", "the user's");
            SetLastWriteTime(sub / "keep file.txt", Year2020 + 60 * Second);
            // The target is dated 60 seconds after Year2020 and the source 0 or 120, so the source
            // is a clear minute older or newer.
            SetLastWriteTime(folder / "disk1" / "keep.txt", Year2020 + (sourceNewer ? 120 : 0) * Second);
            EXPECT_EQ(RunFrom(Disk("disk1"), "<copy files>\r\nkeep.txt, " + spelling + "\r\n<end>\r\n"), ReadEndCommand)
                << spelling;
            EXPECT_EQ(ReadAll(sub / "keep file.txt"), sourceNewer ? "shipped" : "the user's") << spelling;
            std::vector<std::string> names;
            for (const auto& entry : fs::directory_iterator(sub)) names.push_back(entry.path().filename().string());
            // A copy that took the spelling for a different file would leave a second entry here.
            EXPECT_EQ(names, std::vector<std::string>{"keep file.txt"}) << spelling;
        }
    }
}

// A folder of the scratch folder's name that the copy did not make is someone else's: a
// journal-like file in it removes nothing, nothing in it goes, and a product file of that
// name still installs, new or replacing an older one.
TEST_F(CopyFilesWin, AScratchFolderNameThatIsNotOursIsLeftAlone) {
    const fs::path target = folder / "app";
    // The rows with p.txt install it under the scratch folder's own name. Its position varies
    // because files copied earlier may already have put that name to use.
    const struct {
        const char* name;
        const char* lines;
        const char* userFile;  // a file of the user's in the folder named like the scratch folder
        const char* productFile;  // an older file the product replaces, or null
    } cases[] = {
        {"the user's folder", "a.txt,a.txt\r\nb.txt,b.txt\r\n", "~orvo.tmp\\notes.txt", nullptr},
        {"a new product file first", "p.txt,~orvo.tmp\r\na.txt,a.txt\r\nb.txt,b.txt\r\n", nullptr, nullptr},
        {"a new product file after others", "a.txt,a.txt\r\np.txt,~orvo.tmp\r\nb.txt,b.txt\r\n", nullptr, nullptr},
        {"a product file replaced", "a.txt,a.txt\r\np.txt,~orvo.tmp\r\nb.txt,b.txt\r\n", nullptr, "~orvo.tmp"},
    };
    for (const auto& c : cases) {
        fs::remove_all(target);
        fs::create_directories(target);
        // Each source contains its own name, so the text of a target tells which source it came
        // from.
        for (const char* name : {"a.txt", "b.txt", "p.txt"}) {
            WriteAll(folder / "disk1" / name, name);
            SetLastWriteTime(folder / "disk1" / name, Year2020 + 60 * Second);
        }
        if (c.userFile) {
            fs::create_directories(target / "~orvo.tmp");
            WriteAll(target / c.userFile, "the user's notes");
            // Reads like a journal that lists a.txt and mine.txt as new. Were it obeyed, mine.txt
            // would be deleted as a leftover.
            WriteAll(target / "~orvo.tmp" / "~new", "+a.txt\n+mine.txt\n");
            WriteAll(target / "mine.txt", "the user's own file");
        }
        if (c.productFile) {
            WriteAll(target / c.productFile, "old");
            // One minute older than the sources, so the product file counts as newer and must
            // replace it.
            SetLastWriteTime(target / c.productFile, Year2020);
        }
        EXPECT_EQ(RunFrom(Disk("disk1"), std::string("<copy files>\r\n") + c.lines + "<end>\r\n"), ReadEndCommand) << c.name;
        EXPECT_EQ(ReadAll(target / "a.txt"), "a.txt") << c.name;
        if (c.userFile) {
            EXPECT_EQ(ReadAll(target / c.userFile), "the user's notes") << c.name;
            EXPECT_EQ(ReadAll(target / "~orvo.tmp" / "~new"), "+a.txt\n+mine.txt\n") << c.name;
            EXPECT_EQ(ReadAll(target / "mine.txt"), "the user's own file") << c.name;
        } else {
            EXPECT_EQ(ReadAll(target / "~orvo.tmp"), "p.txt") << c.name;
        }
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(target)) names.push_back(entry.path().filename().string());
        // The iterator's order is not fixed. In byte order the tilde comes after all letters,
        // which puts ~orvo.tmp last in the expected lists.
        std::sort(names.begin(), names.end());
        const std::vector<std::string> expected =
            c.userFile ? std::vector<std::string>{"a.txt", "b.txt", "mine.txt", "~orvo.tmp"}
                       : std::vector<std::string>{"a.txt", "b.txt", "~orvo.tmp"};
        EXPECT_EQ(names, expected) << c.name;
    }
}

}  // namespace
}  // namespace orvo::test
