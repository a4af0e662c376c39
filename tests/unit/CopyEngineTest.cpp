// The copy engine on the OS double: which files it copies, what a copy leaves behind, and
// how it fails.

#include "SzddFixtures.h"
#include "platform/sys/SysFake.h"
#include "util/CopyTargets.h"
#include "util/KeptAside.h"
#include "util/OrvoFileAndShellUtil.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <tuple>

#include <unistd.h>

namespace orvo::test {
namespace {

namespace fake = sys::fake;

// A file time from a date and time of day (UTC, which is the double's local time).
sys::FileTime At(int year, unsigned month, unsigned day, unsigned seconds = 0) {
    // A DOS date holds the years since 1980 from bit 9 up, the month from bit 5 and the day below:
    // 1 May 2020 is (40 << 9) | (5 << 5) | 1 = 20641. A year before 1980 cannot be packed this
    // way.
    const double days = DosDateTimeToDateTime(static_cast<std::uint16_t>((static_cast<unsigned>(year - 1980) << 9) | (month << 5) | day), 0);
    const auto sinceUnix = static_cast<std::int64_t>(days - 25569.0) * 86400 + seconds;  // 25569: 1 Jan 1970
    // File times count 100-nanosecond steps from 1601, and 11644473600 seconds lie between 1601
    // and 1970. At(1980, 1, 1) is day 29221, so 3652 days or 315532800 seconds after 1970, which
    // gives 119600064000000000.
    return static_cast<sys::FileTime>((sinceUnix + 11644473600) * 10000000);
}

// Each test puts files into the double, runs a copy, then reads back the double's files and the
// code and text the copy reported. The double keys its paths in lower case, so direct inserts and
// TargetFiles use lower case while the tests pass mixed case.
class CopyEngine : public ::testing::Test {
protected:
    // Tests that loop over cases call this again to start each one from an empty double. It leaves
    // code and text alone, so a later case begins with the result of the one before.
    void SetUp() override {
        fake::Reset();
        fake::Current().directories.insert("c:\\src");
        fake::Current().directories.insert("c:\\app");
    }
    void TearDown() override { fake::Reset(); }

    static std::string Bytes(const std::string& path) {
        const auto* data = fake::FindFileData(path);
        // The marker keeps a missing file apart from one that is there but empty.
        return data ? data->bytes : "<missing>";
    }
    // The files of the target directory, by key.
    static std::vector<std::string> TargetFiles() {
        std::vector<std::string> files;
        for (const auto& key : fake::Current().files) {
            // The prefix also matches files in folders below the target directory, so a stray file
            // there would show up too.
            if (key.starts_with("c:\\app\\")) files.push_back(key);
        }
        return files;
    }
    void Copy(const std::string& source, const std::string& target) { CopyIfNewer(source, target, code, text); }

    // Both start with values no copy should report, so a copy that forgets to set them fails the
    // test.
    int code = 99;
    std::string text = "stale";
};

// A DOS time holds the hours from bit 11, the minutes from bit 5 and half the seconds below, so
// the 28 packed here means 56 seconds. The time of day becomes the fraction of the day number.
TEST(DosDates, CountDaysFrom30December1899) {
    EXPECT_DOUBLE_EQ(DosDateTimeToDateTime((1 << 5) | 1, 0), 29221.0);  // 1 January 1980
    // 17 December 2026, 12:34:56.
    EXPECT_DOUBLE_EQ(DosDateTimeToDateTime(static_cast<std::uint16_t>((46 << 9) | (12 << 5) | 17),
                                           static_cast<std::uint16_t>((12 << 11) | (34 << 5) | 28)),
                     46373.0 + (12 * 3600 + 34 * 60 + 56) / 86400.0);
}

TEST_F(CopyEngine, OnlyANewerSourceIsCopied) {
    // Times are compared as DOS stamps, which count in two-second steps: seconds 10 and 11 both
    // pack to 5 and are equal. A missing file's date reads as 1 January 1980, so the source of
    // that very day is copied only if the target's absence is looked at as well as the dates.
    const struct {
        const char* name;
        std::optional<sys::FileTime> source, target;
        bool copied;
    } cases[] = {
        {"newer", At(2020, 5, 1), At(2019, 5, 1), true},
        {"equal", At(2020, 5, 1), At(2020, 5, 1), false},
        {"same two seconds", At(2020, 5, 1, 10), At(2020, 5, 1, 11), false},
        {"older", At(2019, 5, 1), At(2020, 5, 1), false},
        {"target missing", At(2020, 5, 1), std::nullopt, true},
        {"source missing", std::nullopt, At(2020, 5, 1), false},
        {"both missing", std::nullopt, std::nullopt, false},
        {"source from before 1980, target missing", sys::FileTime{1}, std::nullopt, true},
        {"source from 1 January 1980, target missing", At(1980, 1, 1), std::nullopt, true},
        {"both from before 1980", sys::FileTime{1}, sys::FileTime{2}, false},
    };
    for (const auto& c : cases) {
        SetUp();
        if (c.source) fake::AddFile("C:\\Src\\a.dll", "new", *c.source);
        if (c.target) fake::AddFile("C:\\App\\a.dll", "old", *c.target);
        // This has to be asked before the copy, which gives the target the source's time and so
        // turns the answer to false.
        EXPECT_EQ(IsNewer("C:\\Src\\a.dll", "C:\\App\\a.dll"), c.copied) << c.name;
        Copy("C:\\Src\\a.dll", "C:\\App\\a.dll");
        // Having nothing to copy counts as success, even when the source is missing. The bytes at
        // the target are what tell a copy from a skip.
        EXPECT_EQ(code, CopyDone) << c.name;
        EXPECT_EQ(text, "") << c.name;
        const std::string expected = c.copied ? "new" : c.target ? "old" : "<missing>";
        EXPECT_EQ(Bytes("C:\\App\\a.dll"), expected) << c.name;
    }
}

TEST_F(CopyEngine, ACopyTakesTheSourcesTimeSoASecondRunCopiesNothing) {
    fake::AddFile("C:\\Src\\a.dll", "version 1", At(2020, 5, 1, 7));
    Copy("C:\\Src\\a.dll", "C:\\App\\a.dll");
    EXPECT_EQ(fake::FindFileData("C:\\App\\a.dll")->lastWrite, At(2020, 5, 1, 7));
    EXPECT_FALSE(IsNewer("C:\\Src\\a.dll", "C:\\App\\a.dll"));
    // Adding the file again under the same path puts a newer version in its place, so the next
    // copy has a reason to run.
    fake::AddFile("C:\\Src\\a.dll", "version 2", At(2021, 1, 1));
    Copy("C:\\Src\\a.dll", "C:\\App\\a.dll");
    EXPECT_EQ(Bytes("C:\\App\\a.dll"), "version 2");
    EXPECT_EQ(TargetFiles(), std::vector<std::string>{"c:\\app\\a.dll"});  // no temporary file left
}

// In a run that keeps what it replaces, the old file waits aside with its bytes and time (a
// rename), and goes back over the new one.
TEST_F(CopyEngine, AReplacedFileWaitsAsideWhileARunKeepsIt) {
    fake::AddFile("C:\\Src\\a.dll", "new", At(2021, 1, 1));
    fake::AddFile("C:\\App\\a.dll", "old", At(2020, 1, 1));
    CopyOutcome outcome;
    {
        // The keeper has to exist before the copy and outlive PutBack. The inner block ends its
        // life before the last checks, which look for anything left behind.
        const KeptAside keeper;
        CopyTargets targets(true);
        CopyIfNewer("C:\\Src\\a.dll", "C:\\App\\a.dll", code, text, targets, outcome, {});
        ASSERT_EQ(outcome.result, CopyOutcome::Result::Copied);
        // The steps below read and move the kept file by this name, so the test stops here if
        // there is none.
        ASSERT_FALSE(outcome.keptAs.empty());
        EXPECT_EQ(Bytes(outcome.keptAs), "old");
        EXPECT_EQ(Bytes("c:\\app\\a.dll"), "new");
        // The new file still stands at the target at this point, so putting the old one back has
        // to replace it.
        ASSERT_TRUE(keeper.OfRun()->PutBack(outcome.keptAs, "C:\\App\\a.dll"));
        EXPECT_EQ(Bytes("c:\\app\\a.dll"), "old");
        EXPECT_EQ(fake::FindFileData("c:\\app\\a.dll")->lastWrite, At(2020, 1, 1));
    }
    EXPECT_EQ(TargetFiles(), (std::vector<std::string>{"c:\\app\\a.dll"})) << "nothing else stays";
    EXPECT_EQ(fake::Current().directories, (std::set<std::string>{"c:\\", "c:\\app", "c:\\src"}))
        << "no scratch folder stays";
}

// The user saves a file at the target after the command listed its directory: the copy replaces
// it only when the source is newer than that file, keeps it aside for the run's undoing, and
// tells that a file stood there.
TEST_F(CopyEngine, AFileSavedAfterTheListingIsReplacedOnlyByANewerSource) {
    // The last case shows why the listing alone cannot decide: the file listed from 2019 is older
    // than the 2021 source, but the one saved since is from 2022 and must survive.
    const struct {
        const char* name;
        std::optional<sys::FileTime> listed;  // what stood when the directory was listed
        sys::FileTime saved;                  // the user's file, saved after that
        bool replaced;
    } cases[] = {
        {"where nothing stood, older than the source", std::nullopt, At(2020, 1, 1), true},
        {"where nothing stood, newer than the source", std::nullopt, At(2022, 1, 1), false},
        {"over an older file, older than the source", At(2019, 1, 1), At(2020, 1, 1), true},
        {"over an older file, newer than the source", At(2019, 1, 1), At(2022, 1, 1), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        fake::AddFile("C:\\Src\\x.txt", "the product's", At(2021, 1, 1));
        if (c.listed) fake::AddFile("C:\\App\\x.txt", "old", *c.listed);
        const KeptAside keeper;
        CopyTargets targets(true);
        TFileInfo listed;
        // This lookup makes targets read the directory now. It must come before the user's file is
        // added, or the copy would find that file in its listing and the case would test nothing
        // new.
        targets.Find("C:\\App\\x.txt", listed);
        fake::AddFile("C:\\App\\x.txt", "the user's", c.saved);
        CopyOutcome outcome;
        CopyIfNewer("C:\\Src\\x.txt", "C:\\App\\x.txt", code, text, targets, outcome, {});
        EXPECT_EQ(code, CopyDone);
        EXPECT_EQ(outcome.result, c.replaced ? CopyOutcome::Result::Copied : CopyOutcome::Result::NotNewer);
        // This holds for a skipped copy as well, and also where the listing had shown nothing at
        // the target.
        EXPECT_TRUE(outcome.targetStood);
        EXPECT_EQ(Bytes("C:\\App\\x.txt"), c.replaced ? "the product's" : "the user's");
        // What is kept must be the file saved last, "the user's", and not the "old" one the
        // listing saw. A copy that was skipped keeps nothing.
        EXPECT_EQ(outcome.keptAs.empty() ? "<none>" : Bytes(outcome.keptAs), c.replaced ? "the user's" : "<none>");
    }
}

// A folder the user made at the target's name after the listing stays where it is, with what it
// holds, and the copy fails as for any target that cannot be written.
TEST_F(CopyEngine, AFolderMadeAtTheTargetsNameAfterTheListingStays) {
    for (const bool fileListed : {false, true}) {
        SCOPED_TRACE(fileListed ? "over a file listed" : "where nothing was listed");
        SetUp();
        fake::AddFile("C:\\Src\\x.txt", "the product's", At(2021, 1, 1));
        if (fileListed) fake::AddFile("C:\\App\\x.txt", "old", At(2019, 1, 1));
        const KeptAside keeper;
        CopyTargets targets(true);
        TFileInfo listed;
        targets.Find("C:\\App\\x.txt", listed);
        // The listed file has to go before a folder can take its name; targets still remembers the
        // file.
        if (fileListed) sys::DeleteFileA("C:\\App\\x.txt");
        ASSERT_TRUE(sys::CreateDir("C:\\App\\x.txt"));
        fake::AddFile("C:\\App\\x.txt\\thesis.doc", "the user's", At(2022, 1, 1));
        CopyOutcome outcome;
        CopyIfNewer("C:\\Src\\x.txt", "C:\\App\\x.txt", code, text, targets, outcome, {});
        // Either failing code will do, as the failure may come at a different step in the two
        // cases.
        EXPECT_NE(code, CopyDone);
        EXPECT_EQ(Bytes("C:\\App\\x.txt\\thesis.doc"), "the user's");
    }
}

TEST_F(CopyEngine, GetFileInfoReportsWhatItFinds) {
    // 3661 seconds after midnight is 01:01:01. The odd second is lost in the two-second steps, so
    // the date expected below packs one hour, one minute and no seconds.
    fake::AddFile("C:\\Src\\Setup.EXE", std::string(1234, 'x'), At(2001, 2, 3, 3661));
    TFileInfo info;
    GetFileInfo("C:\\Src\\Setup.EXE", info);
    EXPECT_TRUE(info.Found);
    EXPECT_EQ(info.Name, "Setup.EXE");
    EXPECT_EQ(info.Size, 1234);
    EXPECT_DOUBLE_EQ(info.Date, DosDateTimeToDateTime((21 << 9) | (2 << 5) | 3, (1 << 11) | (1 << 5)));
    // The same info is used again on purpose: a file that is not found must clear the name and
    // size left by the one before.
    GetFileInfo("C:\\Src\\missing", info);
    EXPECT_FALSE(info.Found);
    EXPECT_EQ(info.Name, "");
    EXPECT_EQ(info.Size, 0);
    // 29221 is 1 January 1980, the earliest day a DOS date can hold, so a missing file does not
    // have the date 0.
    EXPECT_DOUBLE_EQ(info.Date, 29221.0);
}

TEST_F(CopyEngine, CompressedFilesArriveExpandedAndPlainOnesUnchanged) {
    const std::string content = FixtureContent(700000, 3);  // several chunks
    // The process id in the folder's name keeps test programs that run at the same time out of
    // each other's files.
    const std::string compressed =
        Mscompress(content, std::filesystem::temp_directory_path() / ("orvo-engine-" + std::to_string(::getpid())));
    // An empty result would leave no compressed file to test, so the test stops instead of going
    // on to a misleading failure.
    ASSERT_FALSE(compressed.empty());
    fake::AddFile("C:\\Src\\big.da_", compressed, At(2020, 1, 1));
    fake::AddFile("C:\\Src\\big.dat", content, At(2020, 1, 1));
    for (const char* name : {"big.da_", "big.dat"}) {
        int progress = 0;
        // The target gets exactly the name it is given: C:\App\big.da_ ends up with the expanded
        // bytes in spite of its underscore.
        CopyIfNewer(std::string("C:\\Src\\") + name, std::string("C:\\App\\") + name, code, text,
                    [&](std::uint64_t) { return ++progress > 0; });
        EXPECT_EQ(code, CopyDone) << name;
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing both 700000-byte strings.
        EXPECT_TRUE(Bytes(std::string("C:\\App\\") + name) == content) << name;
        EXPECT_GE(progress, 1) << name;  // messages run between the chunks
    }
}

TEST_F(CopyEngine, FailuresLeaveTheOldTargetAndNoTemporaryFile) {
    // CopyOpenFailed goes with a target that could not be opened, CopyFailed with a copy that
    // broke off while moving the bytes. On the full disk the 1000-byte source runs into the limit
    // of 100.
    const struct {
        const char* name;
        std::function<void()> arrange;
        std::string target;
        int code;
        std::string text;
    } cases[] = {
        {"disk full", [] { fake::Current().fileSizeLimit = 100; }, "C:\\App\\a.dll", CopyFailed,
         "Can not create file:\rC:\\App\\a.dll"},
        {"read error", [] { fake::Current().readsFail = true; }, "C:\\App\\a.dll", CopyFailed,
         "Can not create file:\rC:\\App\\a.dll"},
        {"target directory missing", [] {}, "C:\\App\\Missing\\a.dll", CopyOpenFailed,
         "Can not copy file to:\rC:\\App\\Missing\\a.dll"},
        {"target is a directory", [] { fake::Current().directories.insert("c:\\app\\a.dll"); }, "C:\\App\\a.dll",
         CopyOpenFailed, "Can not copy file to:\rC:\\App\\a.dll"},
        {"target is the base directory", [] {}, "C:\\App\\", CopyOpenFailed, "Can not copy file to:\rC:\\App\\"},
    };
    for (const auto& c : cases) {
        SetUp();
        fake::AddFile("C:\\Src\\a.dll", std::string(1000, 'n'), At(2021, 1, 1));
        fake::AddFile("C:\\App\\a.dll", "old", At(2020, 1, 1));
        // This has to follow SetUp, whose reset would wipe out the arranged failure.
        c.arrange();
        Copy("C:\\Src\\a.dll", c.target);
        EXPECT_EQ(code, c.code) << c.name;
        EXPECT_EQ(text, c.text) << c.name;
        // The old file is checked here whatever the case's target was. Where the target is a
        // directory, the double holds the name both as a file and as a directory, so its bytes can
        // still be read.
        EXPECT_EQ(Bytes("C:\\App\\a.dll"), "old") << c.name;
        EXPECT_EQ(fake::FindFileData("C:\\App\\a.dll")->lastWrite, At(2020, 1, 1)) << c.name;
        EXPECT_EQ(TargetFiles(), std::vector<std::string>{"c:\\app\\a.dll"}) << c.name;
    }
}

// A temporary name that is taken moves on to the next one; any other reason the file cannot
// be created fails the copy at once, instead of trying every name.
TEST_F(CopyEngine, OnlyATakenTemporaryNameIsRetried) {
    const struct {
        const char* name;
        std::function<void()> arrange;
        unsigned attempts;
    } cases[] = {
        {"access denied", [] { fake::Current().filesRefused = true; }, 1},
        {"every name taken",
         [] {
             for (unsigned n = 0; n < 4096; ++n) {
                 char name[16];
                 // Three hex digits give the names ~000 to ~fff, which is all 4096 of them, so no
                 // free name is left in the directory.
                 std::snprintf(name, sizeof name, "~%03x", n);
                 fake::AddFile(std::string("C:\\App\\") + name, "", At(2020, 1, 1));
             }
         },
         4096},
    };
    for (const auto& c : cases) {
        SetUp();
        fake::AddFile("C:\\Src\\a.dll", "new", At(2021, 1, 1));
        c.arrange();
        Copy("C:\\Src\\a.dll", "C:\\App\\a.dll");
        EXPECT_EQ(code, CopyOpenFailed) << c.name;
        EXPECT_EQ(text, "Can not copy file to:\rC:\\App\\a.dll") << c.name;
        // The counter goes up for attempts that fail too: the refused case creates no file yet
        // expects 1. The files added by the test itself are not counted, or the second case would
        // exceed 4096.
        EXPECT_EQ(fake::Current().filesCreated, c.attempts) << c.name;
    }
}

TEST_F(CopyEngine, AMissingSourceFailsOnlyWhenCopiedWithoutTheNewerTest) {
    // CopyIfNewer reports CopyDone for a missing source, because nothing is newer. ExpandFile
    // skips that test and so meets the missing file when it opens it.
    ExpandFile("C:\\Src\\missing.dll", "C:\\App\\a.dll", code, text);
    EXPECT_EQ(code, CopyOpenFailed);
    EXPECT_EQ(text, "Can not copy file from:\rC:\\Src\\missing.dll");
}

TEST_F(CopyEngine, AnUnknownCompressionMethodCannotBeCopiedFrom) {
    // The literal is split after \x33 because a hex escape takes in every hex digit that follows,
    // and B is one. The length of 14 is needed because the header contains zero bytes, at which a
    // plain C string would end.
    fake::AddFile("C:\\Src\\odd.dl_", std::string("SZDD\x88\xF0\x27\x33" "Bl\x10\0\0\0", 14) + "codes", At(2021, 1, 1));
    Copy("C:\\Src\\odd.dl_", "C:\\App\\odd.dll");
    EXPECT_EQ(code, CopyOpenFailed);
    EXPECT_EQ(text, "Can not copy file from:\rC:\\Src\\odd.dl_");
    EXPECT_TRUE(TargetFiles().empty());
}

// Paths up to 254 characters copy; a longer one is refused whole, never cut, even when it
// names no file at all.
TEST_F(CopyEngine, PathsLongerThan254CharactersAreRefused) {
    const auto pathOf = [](const std::string& directory, std::size_t length) {
        // length counts the directory too and must not be below its size, or the subtraction wraps
        // around. "C:\Src\" has 7 characters, so a length of 254 adds 247 letters.
        return directory + std::string(length - directory.size(), 'f');
    };
    for (std::size_t length : {127u, 128u, 200u, 254u}) {
        SetUp();
        fake::AddFile(pathOf("C:\\Src\\", length), "long", At(2021, 1, 1));
        Copy(pathOf("C:\\Src\\", length), pathOf("C:\\App\\", length));
        EXPECT_EQ(code, CopyDone) << length;
        EXPECT_EQ(Bytes(pathOf("C:\\App\\", length)), "long") << length;
    }
    // Counted in characters as Windows counts them: 254 of them in Cyrillic take 500 bytes and
    // copy; a character outside the BMP counts two.
    const auto cyrillicPathOf = [](const std::string& directory, std::size_t length, const std::string& last) {
        std::string path = directory;
        // Each step adds one character of two bytes, so i counts characters and not bytes. This
        // works because the directory is plain ASCII, with one byte to a character.
        for (std::size_t i = directory.size(); i < length; ++i) path += "\xD0\x94";
        return path + last;
    };
    // The last character takes four bytes in UTF-8 but counts as two characters: 252 + 2 = 254
    // still copies, 253 + 2 = 255 is refused.
    for (const auto& [length, last, copies] : {std::tuple{254u, "", true}, std::tuple{252u, "\xF0\x9F\x93\x9D", true},
                                              std::tuple{253u, "\xF0\x9F\x93\x9D", false}}) {
        SetUp();
        const std::string source = cyrillicPathOf("C:\\Src\\", length, last);
        fake::AddFile(source, "long", At(2021, 1, 1));
        Copy(source, cyrillicPathOf("C:\\App\\", length, last));
        EXPECT_EQ(code, copies ? CopyDone : CopyOpenFailed) << length;
    }
    SetUp();
    // No file is added under this name. A missing source alone would end in CopyDone, so the
    // failure below can only come from the length.
    const std::string longSource = pathOf("C:\\Src\\", 255);
    Copy(longSource, "C:\\App\\a.dll");
    EXPECT_EQ(code, CopyOpenFailed);
    EXPECT_EQ(text, "Can not copy file from:\r" + longSource);
    fake::AddFile("C:\\Src\\a.dll", "short", At(2021, 1, 1));
    const std::string longTarget = pathOf("C:\\App\\", 255);
    Copy("C:\\Src\\a.dll", longTarget);
    EXPECT_EQ(code, CopyOpenFailed);
    EXPECT_EQ(text, "Can not copy file to:\r" + longTarget);
    // A path cut to fit would have left a file under a shorter name, which would be listed here.
    EXPECT_TRUE(TargetFiles().empty());
}

}  // namespace
}  // namespace orvo::test
