/*
 * Checks how a directory path is split into its parents and how the missing levels are created,
 * against the OS double. Create runs CreateDirectoryTree and hands back its code and text
 * together, while the other two functions are called directly. The double's state is reset around
 * each test, and directories or files are put into it first where a case needs something in the
 * way.
 */
#include "platform/sys/Sys.h"
#include "platform/sys/SysFake.h"
#include "util/OrvoFileAndShellUtil.h"

#include <gtest/gtest.h>

namespace orvo {
namespace {

using List = std::vector<std::string>;

class DirectoryTree : public ::testing::Test {
protected:
    void SetUp() override { sys::fake::Reset(); }
    void TearDown() override { sys::fake::Reset(); }

    struct Outcome {
        int code;
        std::string text;
    };
    Outcome Create(const std::string& path) {
        // Values that no call reports, so a result left unset shows up as a failure.
        Outcome outcome{99, "stale"};
        CreateDirectoryTree(path, outcome.code, outcome.text);
        return outcome;
    }
};

TEST_F(DirectoryTree, ListParentDirectoriesGivesThePathAndItsParentsDeepestFirst) {
    // A path without a drive gets "c:\" put before its parent but stays as it was given in the
    // first entries. "App" has no backslash and so no parent, and a blank path must empty the list
    // that was passed in.
    const struct { std::string path; List list; } cases[] = {
        {"C:\\Prog\\App\\", {"C:\\Prog\\App\\", "C:\\Prog\\App", "C:\\Prog", "C:\\"}},
        {"D:\\Data", {"D:\\Data", "D:\\"}},
        {"Prog\\App\\", {"Prog\\App\\", "Prog\\App", "c:\\Prog"}},
        {"\\Prog\\App\\", {"\\Prog\\App\\", "\\Prog\\App", "c:\\Prog"}},
        {"App", {"App"}},
        {"  ", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        List list{"stale"};
        ListParentDirectories(c.path, list);
        EXPECT_EQ(list, c.list) << c.path;
    }
}

TEST_F(DirectoryTree, CreatesEveryMissingLevel) {
    const Outcome outcome = Create("C:\\A\\B\\");
    EXPECT_TRUE(sys::DirectoryExists("C:\\A") && sys::DirectoryExists("C:\\A\\B"));
    // The trailing backslash makes the last step meet the new directory again.
    EXPECT_EQ(outcome.code, DirectoryAlreadyExists);
    EXPECT_EQ(outcome.text, "Directory already exists");
}

TEST_F(DirectoryTree, AnExistingTreeIsNothingToDo) {
    sys::fake::Current().directories.insert("c:\\a");
    const Outcome outcome = Create("C:\\A\\");
    // Unlike the tree created above, one that stood before the call ends in DirectoryDone even
    // with a trailing backslash.
    EXPECT_EQ(outcome.code, DirectoryDone);
    EXPECT_EQ(outcome.text, "");
    EXPECT_EQ(Create("   ").code, DirectoryDone);
}

TEST_F(DirectoryTree, FailuresAreReportedWithThePath) {
    const struct { std::string name, path, text; } cases[] = {
        {"a drive that is not there", "Q:\\Apps\\", "Unable to create directory Q:\\Apps\\"},
        {"a file in the way", "C:\\file\\sub\\", "Unable to create directory C:\\file\\sub\\"},
        {"a file named like the directory", "C:\\file", "Unable to create directory C:\\file"},
    };
    for (const auto& c : cases) {
        // Each case starts afresh, so nothing an earlier one created can help it.
        sys::fake::Reset();
        sys::fake::Current().files.insert("c:\\file");
        const Outcome outcome = Create(c.path);
        EXPECT_EQ(outcome.code, DirectoryCreateFailed) << c.name;
        EXPECT_EQ(outcome.text, c.text) << c.name;
        EXPECT_FALSE(sys::DirectoryExists(c.path)) << c.name;
    }
}

TEST_F(DirectoryTree, CreateSingleDirectoryCodes) {
    sys::fake::Current().files.insert("c:\\file");
    // The order matters, as there is no reset between the cases: the first creates C:\new and the
    // second finds it. A file of that name also counts as existing, and a missing parent is not
    // created.
    const struct { std::string path; int code; std::string text; } cases[] = {
        {"C:\\new", DirectoryDone, ""},
        {"C:\\new", DirectoryAlreadyExists, "Directory already exists"},
        {"C:\\file", DirectoryAlreadyExists, "Directory already exists"},
        {"C:\\missing\\child", DirectoryCreateFailed, "Unable to create directory C:\\missing\\child"},
    };
    for (const auto& c : cases) {
        int code = 99;
        std::string text = "stale";
        CreateSingleDirectory(c.path, code, text);
        EXPECT_EQ(code, c.code) << c.path;
        EXPECT_EQ(text, c.text) << c.path;
    }
}

}  // namespace
}  // namespace orvo
