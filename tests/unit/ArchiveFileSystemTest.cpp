// The sources of a run started from a setup file, on the OS double: the archive answers for
// the names it holds below the setup's directory, the double for all else and for every change;
// the process's file system, through which every target is looked up, never sees the archive.
// The setup file is a real one, read as the installer reads its own.

#include "SetupFileBuilder.h"
#include "archive/ArchiveFileSystem.h"
#include "platform/Errors.h"
#include "platform/sys/RecordingFileSystem.h"
#include "platform/sys/SysFake.h"
#include "script/OrvoScript3.h"
#include "script/ScriptLines.h"
#include "uninstall/InstallationRecorder.h"
#include "util/CopyTargets.h"
#include "util/OrvoFileAndShellUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace orvo::test {
namespace {

namespace fake = sys::fake;
using archive::SetupArchive;

constexpr sys::FileTime MemberTime = (1700000000ull + 11644473600ull) * 10000000ull;
constexpr sys::FileTime BesideTime = 133000000000000000ull;

const std::vector<SetupMember>& Members() {
    static const std::vector<SetupMember> members{
        {"install.script", "<create directory>\r\nC:\\App\r\n"},
        {"Data/Readme.txt", std::string(70000, 'r')},
        {"data/sub/deep.bin", "deep", archive::MethodStored},
        {"caf\xC3\xA9.txt", "the member", archive::MethodDeflated, 1700000000, 0, 0, archive::Utf8NameFlag},
        {"\xCF\x83.txt", "sigma", archive::MethodDeflated, 1700000000, 0, 0, archive::Utf8NameFlag},
        {"\xD0\x94\xD0\xBE\xD0\xBA/readme.txt", "in Cyrillic", archive::MethodDeflated, 1700000000, 0, 0,
         archive::Utf8NameFlag},
    };
    return members;
}

class ArchiveFileSystem : public ::testing::Test {
protected:
    void SetUp() override {
        fake::Reset();
        for (const char* directory : {"c:\\orvo", "c:\\orvo\\data", "c:\\orvo\\disk2", "c:\\app"})
            fake::Current().directories.insert(directory);
        fake::AddFile("C:\\Orvo\\data\\readme.txt", "the folder's own", BesideTime);
        fake::AddFile("C:\\Orvo\\data\\extra.txt", "only beside", BesideTime);
        fake::AddFile("C:\\Orvo\\disk2\\two.dat", "disk two", BesideTime);
        fake::AddFile(Setup, setup_.bytes, BesideTime);

        folder_ = std::filesystem::temp_directory_path() / ("orvo-archive-fs-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        archive_ = OpenArchive(setup_.bytes);
        ASSERT_TRUE(archive_);
    }
    void TearDown() override {
        files_.clear();
        std::filesystem::remove_all(folder_);
        fake::Reset();
    }

    // The archive of a setup file of these bytes, written in the test's folder; null when it is
    // none.
    std::unique_ptr<SetupArchive> OpenArchive(const std::string& bytes) {
        const std::filesystem::path path = folder_ / ("setup" + std::to_string(files_.size()) + ".exe");
        std::ofstream(path, std::ios::binary) << bytes;
        sys::FileAtOffsets* file = files_.emplace_back(sys::FileAtOffsets::Open(path.string())).get();
        if (!file) return nullptr;
        SetupArchive::Opened opened = SetupArchive::Open(
            [file](std::uint64_t offset, void* buffer, std::size_t size) { return file->ReadAt(offset, buffer, size); },
            file->Size());
        return opened.kind == SetupArchive::Kind::Setup ? std::move(opened.archive) : nullptr;
    }

    static constexpr const char* Setup = "C:\\Orvo\\orvo-install.exe";
    BuiltSetup setup_ = BuildSetup(Members());
    std::filesystem::path folder_;
    std::vector<std::unique_ptr<sys::FileAtOffsets>> files_;
    std::unique_ptr<SetupArchive> archive_;
};

TEST_F(ArchiveFileSystem, AnswersForTheArchivesNamesBelowTheSetupsDirectory) {
    archive::ArchiveFileSystem files(sys::SystemFileSystem(), Setup, *archive_);
    EXPECT_EQ(files.FileGetAttr("C:\\Orvo\\install.script"), 0x20);
    EXPECT_EQ(files.FileGetAttr("c:\\ORVO\\DATA\\SUB"), 0x10);
    EXPECT_EQ(files.FileGetAttr("C:\\Orvo\\data\\sub\\deep.bin"), 0x20);
    EXPECT_EQ(files.FileGetAttr("C:\\Orvo\\data\\.\\sub\\..\\sub\\deep.bin"), 0x20);
    EXPECT_EQ(files.FileGetAttr("C:\\Orvo\\disk2\\two.dat"), 0x20) << "the folder beside the setup";
    EXPECT_EQ(files.FileGetAttr("C:\\Orvo\\missing.txt"), -1);
    EXPECT_EQ(files.FileGetAttr("C:\\install.script"), -1) << "outside the setup's directory";
    EXPECT_EQ(files.FileGetAttr("C:\\Orvo\\..\\install.script"), -1);
    EXPECT_TRUE(files.DirectoryExists("C:\\Orvo\\data\\sub\\"));
    EXPECT_FALSE(files.DirectoryExists("C:\\Orvo\\install.script"));
    EXPECT_TRUE(files.DirectoryExists("C:\\Orvo"));

    sys::FoundFile found;
    ASSERT_TRUE(files.FindFile("C:\\Orvo\\DATA\\readme.TXT", found));
    EXPECT_EQ(found.name, "Readme.txt");
    EXPECT_EQ(found.size, 70000u);
    EXPECT_EQ(found.attributes, 0x20u);
    EXPECT_EQ(found.lastWrite, MemberTime);
    sys::FoundFile dated;
    sys::LocalDosDateTime(MemberTime, dated);
    EXPECT_EQ(found.dosDate, dated.dosDate);
    EXPECT_EQ(found.dosTime, dated.dosTime);
    ASSERT_TRUE(files.FindFile("C:\\Orvo\\data\\extra.txt", found));
    EXPECT_EQ(found.size, 11u);
}

// The double's names are UTF-8 here. A file planted beside the setup under another spelling of
// a member's name is not what the run reads.
TEST_F(ArchiveFileSystem, FindsAMemberByEverySpellingWindowsTakesForItsName) {
    fake::AddFile("C:\\Orvo\\CAF\xC3\x89.TXT", "planted beside", BesideTime);
    archive::ArchiveFileSystem files(sys::SystemFileSystem(), Setup, *archive_);
    const struct {
        const char* path;
        int attributes;
        const char* listed;  // the name a lookup gives back
    } cases[] = {
        {"C:\\Orvo\\CAF\xC3\x89.TXT", 0x20, "caf\xC3\xA9.txt"},         // CAFÉ.TXT
        {"C:\\Orvo\\Caf\xC3\xA9.txt", 0x20, "caf\xC3\xA9.txt"},
        {"C:\\Orvo\\\xCE\xA3.TXT", 0x20, "\xCF\x83.txt"},               // Σ.TXT
        {"C:\\Orvo\\\xD0\xB4\xD0\x9E\xD0\xBA\\README.TXT", 0x20, "readme.txt"},  // дОк
        {"C:\\Orvo\\\xD0\x94\xD0\x9E\xD0\x9A", 0x10, "\xD0\x94\xD0\xBE\xD0\xBA"},  // ДОК
        {"C:\\Orvo\\data\\Readme.txt.", 0x20, "Readme.txt"},
        {"C:\\Orvo\\data\\Readme.txt ", 0x20, "Readme.txt"},
        {"C:\\Orvo\\caf\xC3\xA9.txt. . ", 0x20, "caf\xC3\xA9.txt"},
        {"C:\\Orvo\\data.\\sub.\\deep.bin", 0x20, "deep.bin"},
        {"C:\\Orvo\\data\\sub.", 0x10, "sub"},
        {"C:\\Orvo\\data..\\sub\\deep.bin", -1, nullptr},   // one dot goes, not two
        {"C:\\Orvo\\data \\sub\\deep.bin", -1, nullptr},    // a blank before a separator stays
        {"C:\\Orvo\\cafe.txt", -1, nullptr},                  // no letter stands for another
    };
    for (const auto& c : cases) {
        EXPECT_EQ(files.FileGetAttr(c.path), c.attributes) << c.path;
        sys::FoundFile found;
        EXPECT_EQ(files.FindFile(c.path, found), c.listed != nullptr) << c.path;
        if (c.listed) {
            EXPECT_EQ(found.name, c.listed) << c.path;
        }
    }
    const auto member = files.OpenReader("C:\\Orvo\\CAF\xC3\x89.TXT");
    ASSERT_TRUE(member);
    EXPECT_EQ(ReadToEnd(*member), "the member");
}

// Under a double-byte code page the installer's names are that code page's bytes; 表 is 95 5C
// and ソ 83 5C there, their second byte a backslash, which must not split the name.
TEST(ArchiveFileSystemNames, FindsADoubleByteNameWhoseSecondByteIsABackslash) {
    fake::Reset();
    fake::Current().directories.insert("c:\\orvo");
    fake::Current().ansiCodePage = 932;
    const BuiltSetup setup = BuildSetup({
        {"\xE8\xA1\xA8.txt", "hyou", archive::MethodDeflated, 1700000000, 0, 0, archive::Utf8NameFlag},
        {"\xE3\x82\xBD/a.txt", "so", archive::MethodDeflated, 1700000000, 0, 0, archive::Utf8NameFlag},
    });
    const SetupArchive::Opened opened = SetupArchive::Open(ReadingBytes(setup.bytes), setup.bytes.size());
    ASSERT_EQ(opened.kind, SetupArchive::Kind::Setup);
    archive::ArchiveFileSystem files(sys::SystemFileSystem(), "C:\\Orvo\\setup.exe", *opened.archive);
    EXPECT_EQ(files.FileGetAttr("C:\\Orvo\\\x95\x5C.txt"), 0x20);
    EXPECT_EQ(files.FileGetAttr("C:\\Orvo\\\x83\x5C"), 0x10);
    EXPECT_EQ(files.FileGetAttr("C:\\Orvo\\\x83\x5C\\A.TXT"), 0x20);
    EXPECT_EQ(files.FileGetAttr("C:\\Orvo\\\x95"), -1);
    const auto member = files.OpenReader("C:\\Orvo\\\x83\x5C\\a.txt");
    ASSERT_TRUE(member);
    EXPECT_EQ(ReadToEnd(*member), "so");
    std::vector<sys::FoundFile> entries;
    ASSERT_TRUE(files.ListDirectory("C:\\Orvo\\", entries));
    std::vector<std::string> names;
    for (const sys::FoundFile& entry : entries) names.push_back(entry.name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"\x83\x5C", "\x95\x5C.txt"}));
    fake::Reset();
}

TEST_F(ArchiveFileSystem, ListsADirectoryBothHoldOnceTheArchiveFirst) {
    archive::ArchiveFileSystem files(sys::SystemFileSystem(), Setup, *archive_);
    std::vector<sys::FoundFile> entries;
    ASSERT_TRUE(files.ListDirectory("C:\\Orvo\\Data\\", entries));
    std::vector<std::string> listed;
    for (const sys::FoundFile& entry : entries) listed.push_back(entry.name + " " + std::to_string(entry.size));
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"Readme.txt 70000", "extra.txt 11", "sub 0"}));
    ASSERT_TRUE(files.ListDirectory("C:\\Orvo\\data\\sub\\", entries)) << "in the archive alone";
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "deep.bin");

    std::vector<std::string> found;
    for (const sys::FoundEntry& entry : files.FindEntries("C:\\Orvo\\data\\*.*")) found.push_back(entry.name);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{".", "..", "Readme.txt", "extra.txt", "sub"}));
    const std::vector<sys::FoundEntry> one = files.FindEntries("C:\\Orvo\\data\\sub\\DEEP.BIN");
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].name, "deep.bin");
}

TEST_F(ArchiveFileSystem, ReadsMembersAndTheStubAloneAndLeavesChangesToTheWrapped) {
    archive::ArchiveFileSystem files(sys::SystemFileSystem(), Setup, *archive_);
    const auto member = files.OpenReader("C:\\Orvo\\data\\readme.txt");
    ASSERT_TRUE(member);
    EXPECT_EQ(member->Size(), 70000u);
    EXPECT_EQ(ReadToEnd(*member), Members()[1].bytes);
    EXPECT_FALSE(files.OpenReader("C:\\Orvo\\data")) << "a directory";
    const auto beside = files.OpenReader("C:\\Orvo\\data\\extra.txt");
    ASSERT_TRUE(beside);
    EXPECT_EQ(ReadToEnd(*beside), "only beside");
    const auto stub = files.OpenReader("c:\\orvo\\ORVO-INSTALL.EXE");
    ASSERT_TRUE(stub);
    std::string expected = setup_.bytes.substr(0, TinyStubSize);
    PutLe32(expected, 0x58 + 64, 0);
    EXPECT_EQ(ReadToEnd(*stub), expected);

    EXPECT_TRUE(files.CreateDir("C:\\Orvo\\data\\new"));
    EXPECT_TRUE(fake::Current().directories.contains("c:\\orvo\\data\\new"));
}

// The copy engine and the script reader take their sources through the file system chosen for
// sources, so a run reads every byte from the archive; in a dry run nothing is written at all.
TEST_F(ArchiveFileSystem, ServesTheCopyAndTheScript) {
    archive::ArchiveFileSystem files(sys::SystemFileSystem(), Setup, *archive_);
    const sys::FileSystemChoice sources(files, sys::FileSystemChoice::For::Sources);
    int code = -1;
    std::string text;
    CopyIfNewer("C:\\Orvo\\Data\\Readme.txt", "C:\\App\\readme.txt", code, text);
    EXPECT_EQ(code, 0) << text;
    const auto* copied = fake::FindFileData("C:\\App\\readme.txt");
    ASSERT_TRUE(copied);
    EXPECT_TRUE(copied->bytes == Members()[1].bytes);
    EXPECT_EQ(copied->lastWrite, MemberTime);

    std::string errorText;
    const auto script = sys::SourceFileSystem().OpenInput("C:\\Orvo\\install.script", errorText);
    ASSERT_TRUE(script) << errorText;
    char bytes[100];
    EXPECT_EQ(std::string(bytes, script->Read(bytes, sizeof bytes)), Members()[0].bytes);
}

TEST_F(ArchiveFileSystem, WrapsTheDryRunsRecording) {
    sys::RecordingFileSystem recording(sys::SystemFileSystem());
    archive::ArchiveFileSystem files(recording, Setup, *archive_);
    const sys::FileSystemChoice choice(recording);
    const sys::FileSystemChoice sources(files, sys::FileSystemChoice::For::Sources);
    int code = -1;
    std::string text;
    CopyIfNewer("C:\\Orvo\\data\\sub\\deep.bin", "C:\\App\\deep.bin", code, text);
    EXPECT_EQ(code, 0) << text;
    EXPECT_FALSE(fake::FindFileData("C:\\App\\deep.bin"));
    sys::FoundFile found;
    ASSERT_TRUE(sys::FindFile("C:\\App\\deep.bin", found)) << "recorded";
    EXPECT_EQ(found.size, 4u);
}

// The setup with its members spoilt and the archive resealed: the script's CRC-32 wrong in both
// headers, its text cut by the end-of-file code before the bytes that reading stops at; and
// Readme.txt's stream shorter than the size both headers declare.
class DamagedArchiveFileSystem : public ArchiveFileSystem {
protected:
    DamagedArchiveFileSystem() {
        const std::string script = "<create directory>\r\nC:\\App\r\n\x1a" + std::string(70000, ' ');
        setup_ = BuildSetup({{"install.script", script}, Members()[1], Members()[2]});
        for (const std::size_t header : {setup_.localHeaders[0] + 14, setup_.centralHeaders[0] + 16})
            PutLe32(setup_.bytes, header, ZlibCrc(script) ^ 1);
        const auto declared = static_cast<std::uint32_t>(Members()[1].bytes.size() * 2);
        PutLe32(setup_.bytes, setup_.localHeaders[1] + 22, declared);
        PutLe32(setup_.bytes, setup_.centralHeaders[1] + 24, declared);
        Reseal(setup_);
    }
};

TEST_F(DamagedArchiveFileSystem, TellsTheCopyAndTheScriptReaderTheSetupIsDamaged) {
    archive::ArchiveFileSystem files(sys::SystemFileSystem(), Setup, *archive_);
    const sys::FileSystemChoice choice(files);
    int code = -1;
    std::string text;
    EXPECT_THROW(CopyIfNewer("C:\\Orvo\\Data\\Readme.txt", "C:\\App\\readme.txt", code, text), DamagedSetupError);
    EXPECT_FALSE(fake::FindFileData("C:\\App\\readme.txt")) << "the part copied is gone";

    std::string errorText;
    const auto script = sys::InputFile::Open("C:\\Orvo\\install.script", errorText);
    ASSERT_TRUE(script) << errorText;
    std::vector<std::string> lines;
    try {
        ReadScriptLines(*script, lines, 1252);
        ADD_FAILURE() << "read " << lines.size() << " lines";
    } catch (const DamagedSetupError& damaged) {
        EXPECT_STREQ(damaged.what(), DamagedSetupMessage);
    }
}


// A setup installed into its own folder: its sources there are the archive's, its targets of
// the same names are looked up on the disk alone, so every directory and file is made there.
TEST_F(ArchiveFileSystem, TargetsAndDirectoriesMeetTheDiskAloneNeverTheArchive) {
    archive::ArchiveFileSystem files(sys::SystemFileSystem(), Setup, *archive_);
    const sys::FileSystemChoice sources(files, sys::FileSystemChoice::For::Sources);
    int code = -1;
    std::string text;
    CreateSingleDirectory("C:\\Orvo\\data\\sub", code, text);
    EXPECT_EQ(code, DirectoryDone) << text;
    EXPECT_TRUE(fake::Current().directories.contains("c:\\orvo\\data\\sub"));
    EXPECT_TRUE(IsPlainSource("C:\\Orvo\\install.script"));
    EXPECT_FALSE(IsPlainFile("C:\\Orvo\\install.script"));

    CopyTargets targets(true);
    // readme.txt stands on the disk already, older than the archive's.
    for (const auto& [path, bytes] : {std::pair{"C:\\Orvo\\install.script", Members()[0].bytes},
                                      std::pair{"C:\\Orvo\\data\\readme.txt", Members()[1].bytes},
                                      std::pair{"C:\\Orvo\\data\\sub\\deep.bin", Members()[2].bytes}}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(SizeToCopy(path, path, targets), bytes.size());
        CopyOutcome outcome;
        CopyIfNewer(path, path, code, text, targets, outcome, {});
        EXPECT_EQ(outcome.result, CopyOutcome::Result::Copied) << text;
        const auto* copied = fake::FindFileData(path);
        ASSERT_TRUE(copied);
        EXPECT_TRUE(copied->bytes == bytes);
        EXPECT_EQ(copied->lastWrite, MemberTime);
        CopyIfNewer(path, path, code, text, targets, outcome, {});
        EXPECT_EQ(outcome.result, CopyOutcome::Result::NotNewer) << "copied once, as new as its source";
    }
}

// The uninstaller is the installer's own program even where the setup's archive holds a file
// of the installer's name (another tool's setup packed with the product, say); so is the copy
// an uninstaller makes of itself.
TEST_F(ArchiveFileSystem, TheUninstallerIsNeverAMemberOfTheInstallersName) {
    const std::unique_ptr<SetupArchive> holding =
        OpenArchive(BuildSetup({{"install.script", "<end>\r\n"}, {"ORVO-INSTALL.EXE", "another program"}}).bytes);
    ASSERT_TRUE(holding);
    archive::ArchiveFileSystem files(sys::SystemFileSystem(), Setup, *holding);
    const sys::FileSystemChoice sources(files, sys::FileSystemChoice::For::Sources);
    ASSERT_TRUE(files.HoldsFile(Setup));
    uninstall::InstallationRecorder recorder;
    const std::string uninstaller = recorder.CreateUninstaller({"Orvo Notes", "", ""}, "C:\\App\\");
    const auto* written = fake::FindFileData(uninstaller);
    ASSERT_TRUE(written) << uninstaller;
    EXPECT_TRUE(written->bytes == setup_.bytes) << "the installer's own file";

    int code = -1;
    std::string text;
    ExpandFile(Setup, "C:\\App\\copy.exe", code, text);
    EXPECT_EQ(code, CopyDone) << text;
    const auto* copy = fake::FindFileData("C:\\App\\copy.exe");
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->bytes == setup_.bytes);
}

}  // namespace
}  // namespace orvo::test
