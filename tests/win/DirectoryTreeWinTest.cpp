// Creating directory trees on the real Windows file system.

#include "util/OrvoFileAndShellUtil.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>

namespace orvo {
namespace {

namespace fs = std::filesystem;

// Checks CreateDirectoryTree by its two outputs, a result code and a text, and by what is on the
// disk afterwards; ListParentDirectories is checked on its list alone. Tests work below a scratch
// folder, except the one for paths without a drive, which changes the current directory and cleans
// up on two drives itself. A new tree may be reported as already existing, so
// DirectoryCreateFailed is the code that tells failure from success.
class DirectoryTreeWin : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(scratch);
        base = scratch.string() + "\\";
    }
    // The current directory goes back first, as Windows does not delete a directory that a process
    // has as its current one.
    void TearDown() override {
        ::SetCurrentDirectoryA(startDirectory.string().c_str());
        fs::remove_all(scratch);
    }

    bool IsDirectory(const std::string& path) { return fs::is_directory(path); }

    fs::path startDirectory = fs::current_path();
    fs::path scratch = fs::temp_directory_path() / ("orvo-dirtree-" + std::to_string(::GetCurrentProcessId()));
    std::string base;
    // Preset so that an output the call leaves untouched shows up in the checks.
    int code = 99;
    std::string text = "stale";
};

TEST_F(DirectoryTreeWin, NestedCreationAndAnExistingTree) {
    CreateDirectoryTree(base + "A\\B\\C\\", code, text);
    EXPECT_TRUE(IsDirectory(base + "A\\B\\C"));
    EXPECT_EQ(code, DirectoryAlreadyExists);  // the final step meets "C\" once more
    EXPECT_EQ(text, "Directory already exists");

    // The same path again gives the plain success code, and the text of the first call must be
    // cleared.
    CreateDirectoryTree(base + "A\\B\\C\\", code, text);
    EXPECT_EQ(code, DirectoryDone);
    EXPECT_EQ(text, "");
}

TEST_F(DirectoryTreeWin, AFileWhereADirectoryShouldBeFails) {
    std::ofstream(scratch / "file") << "x";
    // The file stands in the way as the last level, with and without a trailing backslash, and as
    // a parent of "sub".
    for (const std::string& path : {base + "file\\", base + "file", base + "file\\sub\\"}) {
        CreateDirectoryTree(path, code, text);
        EXPECT_EQ(code, DirectoryCreateFailed) << path;
        EXPECT_TRUE(text.starts_with("Unable to create directory ")) << text;
    }
    EXPECT_TRUE(fs::is_regular_file(scratch / "file"));
}

TEST_F(DirectoryTreeWin, ADriveThatDoesNotExistFails) {
    const DWORD drives = ::GetLogicalDrives();
    // Walks down to a letter whose bit is clear in the drive mask, where bit 0 is A and Y is bit
    // 24. The walk ends at D at the latest.
    char letter = 'Y';
    while (letter > 'D' && (drives & (1u << (letter - 'A')))) --letter;
    const std::string path = std::string(1, letter) + ":\\Orvo\\App\\";
    CreateDirectoryTree(path, code, text);
    EXPECT_EQ(code, DirectoryCreateFailed);
    // The message names the whole path as passed in, not the level that failed.
    EXPECT_EQ(text, "Unable to create directory " + path);
}

// A path without a drive goes to the Windows directory's drive (C:), never to the current one:
// an installer started from its disk would otherwise install onto that disk.
TEST_F(DirectoryTreeWin, APathWithoutADriveIsCreatedOnTheWindowsDrive) {
    // The current directory on another drive than C (Wine maps / to Z:).
    const std::string name = "orvo-nodrive-" + std::to_string(::GetCurrentProcessId());
    fs::path other = fs::path("Z:\\tmp") / name;
    fs::create_directories(other);
    ASSERT_TRUE(::SetCurrentDirectoryA(other.string().c_str()));
    // The first three characters are the drive's root: "C:\WINDOWS" gives "C:\".
    const fs::path onWindowsDrive = fs::path(WindowsDirectory().substr(0, 3)) / name;

    // One path starts at a drive's root, the other is relative; both must end up below the root of
    // the Windows drive.
    for (const std::string& path : {"\\" + name + "\\new\\level\\", name + "\\rel"}) {
        CreateDirectoryTree(path, code, text);
        // Not compared with DirectoryDone, since a newly made tree can also give
        // DirectoryAlreadyExists.
        EXPECT_NE(code, DirectoryCreateFailed) << path << ": " << text;
    }
    EXPECT_TRUE(IsDirectory((onWindowsDrive / "new" / "level").string()));
    EXPECT_TRUE(IsDirectory((onWindowsDrive / "rel").string()));
    EXPECT_FALSE(fs::exists(other / "new"));
    // Where the path with the leading backslash would land if it were taken on the current drive.
    EXPECT_FALSE(fs::exists(fs::path("Z:\\") / name));
    ::SetCurrentDirectoryA(startDirectory.string().c_str());
    // Possible only after the change back above. Both folders lie outside scratch, so TearDown
    // does not reach them.
    fs::remove_all(other);
    fs::remove_all(onWindowsDrive);
}

TEST_F(DirectoryTreeWin, ListParentDirectoriesOfTheExamples) {
    std::vector<std::string> list;
    ListParentDirectories("C:\\Prog\\App\\", list);
    EXPECT_EQ(list, (std::vector<std::string>{"C:\\Prog\\App\\", "C:\\Prog\\App", "C:\\Prog", "C:\\"}));
    // The list still holds the first result, so this also shows that it is replaced and not added
    // to. Without a drive the parents get "c:", the first two entries stay as given, and no root
    // entry follows.
    ListParentDirectories("\\Prog\\App\\", list);
    EXPECT_EQ(list, (std::vector<std::string>{"\\Prog\\App\\", "\\Prog\\App", "c:\\Prog"}));
}

}  // namespace
}  // namespace orvo
