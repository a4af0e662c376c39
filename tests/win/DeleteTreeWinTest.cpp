// Deleting files and trees on the real Windows file system: attributes, files in use, and
// the names that must not be taken for a directory.

#include "ScriptTestSupport.h"
#include "platform/Errors.h"
#include "platform/win32/UniqueHandle.h"
#include "util/OrvoFileAndShellUtil.h"

#include <windows.h>

namespace orvo::test {
namespace {

namespace fs = std::filesystem;

// Works in a scratch folder of its own that is also the script's target directory, so that a
// relative name in a script and At() with the same name mean the same file.
class DeleteTreeWin : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        fs::create_directories(scratch);
        script.TargetDir = scratch.string() + "\\";
    }
    // A test that leaves a read-only file sets its attributes back to normal at its end, because
    // Windows refuses to delete such a file.
    void TearDown() override {
        fs::remove_all(scratch);
        ScriptTest::TearDown();
    }
    std::string At(const std::string& relative) const { return (scratch / relative).string(); }
    // Makes the parent folders, writes the relative name as contents and sets the attributes last,
    // since a read-only file could not be opened for writing. It returns nothing because
    // ASSERT_TRUE needs a void function.
    void File(const std::string& relative, DWORD attributes = FILE_ATTRIBUTE_NORMAL) {
        fs::create_directories((scratch / relative).parent_path());
        std::ofstream(scratch / relative) << relative;
        ASSERT_TRUE(::SetFileAttributesA(At(relative).c_str(), attributes));
    }

    fs::path scratch = fs::temp_directory_path() / ("orvo-deltree-" + std::to_string(::GetCurrentProcessId()));
};

TEST_F(DeleteTreeWin, TheTreeGoesWithReadOnlyHiddenAndSystemFiles) {
    File("app\\plain.txt");
    File("app\\bin\\readonly.dll", FILE_ATTRIBUTE_READONLY);
    File("app\\bin\\deep\\hidden.ini", FILE_ATTRIBUTE_HIDDEN);
    File("app\\data\\system.dat", FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE);
    File("app\\all.bin", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    fs::create_directories(scratch / "app" / "empty");
    fs::create_directories(scratch / "lonely");
    File("beside.txt");
    // Success must clear this text, not just leave it alone.
    std::string errorText = "stale";

    EXPECT_EQ(DeleteTree(At("app"), errorText), 1);
    EXPECT_EQ(errorText, "");
    EXPECT_EQ(DeleteTree(At("lonely"), errorText), 1);
    EXPECT_FALSE(fs::exists(scratch / "app"));
    EXPECT_FALSE(fs::exists(scratch / "lonely"));
    // A neighbour of the deleted folders, to show that deletion stays inside the tree it was
    // given.
    EXPECT_TRUE(fs::exists(scratch / "beside.txt"));
}

TEST_F(DeleteTreeWin, AFileInUseEndsTheScriptAfterTheRestIsGone) {
    File("app\\busy\\open.log");
    File("app\\busy\\other.txt");
    File("app\\busy\\sub\\deeper.txt");
    // Held open without delete sharing, as a running program holds its files.
    win32::UniqueFile busy(::CreateFileA(At("app\\busy\\open.log").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                         nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(busy);
    // The second command is there to show that the script stops: had it run, the title label would
    // read Never.
    Load("<deltree>\r\napp\r\n<set title>\r\nNever\r\n");
    std::string abortText;
    try {
        script.Run(abortText);
        ADD_FAILURE() << "the run went on";
    } catch (const InOutError& error) {
        // The code is that of removing the folder, ERROR_DIR_NOT_EMPTY, not that of the locked
        // file. The deletion therefore went on past the file to its neighbours and subfolders.
        EXPECT_EQ(error.Code, 145u);  // the busy file's directory is not empty
        EXPECT_STREQ(error.what(), "I/O error 145");
    }
    EXPECT_TRUE(fs::exists(scratch / "app" / "busy" / "open.log"));
    EXPECT_FALSE(fs::exists(scratch / "app" / "busy" / "other.txt"));
    EXPECT_FALSE(fs::exists(scratch / "app" / "busy" / "sub"));
    EXPECT_EQ(titleLabel.caption, "");
}

TEST_F(DeleteTreeWin, OnlyTheExactNameOfAnEntryCounts) {
    File("file.txt");
    fs::create_directories(scratch / "dir");
    const std::string root = scratch.root_name().string() + "\\";
    EXPECT_TRUE(IsDirectory(At("dir")));
    EXPECT_TRUE(IsPlainFile(At("file.txt")));
    EXPECT_FALSE(IsPlainFile(At("dir")));
    EXPECT_FALSE(IsDirectory(At("file.txt")));
    // A search with wildcards would find dir for d* and di?, so a found entry is not enough: its
    // name must equal the one asked for. A trailing backslash and a drive root do not count as
    // directories either.
    for (const std::string& name : {At("dir") + "\\", At("d*"), At("di?"), At("missing"), root}) {
        EXPECT_FALSE(IsDirectory(name)) << name;
    }
    for (const std::string& name : {At("*.txt"), At("file.tx?"), At("file.txt").insert(0, 1, '"') + '"'}) {
        EXPECT_FALSE(IsPlainFile(name)) << name;
    }
    std::string errorText;
    // Had the pattern been accepted, dir would be gone. Here 0 means that nothing was deleted,
    // against 1 for a tree that was.
    EXPECT_EQ(DeleteTree(At("d*"), errorText), 0);
    EXPECT_EQ(errorText, "Directory does not exist");
    EXPECT_TRUE(fs::exists(scratch / "dir"));
}

TEST_F(DeleteTreeWin, SetFileAttributeFlagsSetsAndClearsOnlyItsFourBits) {
    File("f", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    // The outer two flags are archive and system, the middle two read-only and hidden. The two
    // calls are opposites, so every bit is both set and cleared once.
    SetFileAttributeFlags(At("f"), true, false, false, true);
    EXPECT_EQ(::GetFileAttributesA(At("f").c_str()), DWORD{FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_SYSTEM});
    SetFileAttributeFlags(At("f"), false, true, true, false);
    // Wine shows every plain file with the archive bit, whatever was written.
    EXPECT_EQ(::GetFileAttributesA(At("f").c_str()) & ~DWORD{FILE_ATTRIBUTE_ARCHIVE},
              DWORD{FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN});
    SetFileAttributeFlags(At("missing"), false, false, false, false);  // nothing to do, no failure
    ::SetFileAttributesA(At("f").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(DeleteTreeWin, DeleteFilesLeavesAReadOnlyFileAndDeletesTheOthers) {
    File("keep.txt", FILE_ATTRIBUTE_READONLY);
    File("go.txt", FILE_ATTRIBUTE_HIDDEN);
    // Hidden files are deleted, read-only ones stay. Even with -ShowError the file that stays
    // causes no message, and the line after it is still carried out.
    LoadAndRun("<delete files -ShowError>\r\nkeep.txt\r\ngo.txt\r\n");
    EXPECT_TRUE(fs::exists(scratch / "keep.txt"));
    EXPECT_FALSE(fs::exists(scratch / "go.txt"));
    EXPECT_TRUE(app.messages.empty());
    ::SetFileAttributesA(At("keep.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
}  // namespace orvo::test
