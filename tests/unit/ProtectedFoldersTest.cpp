// The folders no delete may remove, against the OS double's well-known folders: C:\WINDOWS,
// its system32, C:\Program Files and the profile C:\users\orvo with its shell folders.

#include <gtest/gtest.h>

#include "platform/sys/SysFake.h"
#include "util/ProtectedFolders.h"

namespace orvo::test {
namespace {

// The protected folders come from the double's state, and some tests change its registry, special
// folders or directories, so it is reset on both sides of each test.
class ProtectedFolders : public ::testing::Test {
protected:
    void SetUp() override { sys::fake::Reset(); }
    void TearDown() override { sys::fake::Reset(); }
};

// A ".." too many stops at the root, and for a network path the root is the share, not the server.
// The prefixes "\\?\" and "\\.\" are taken off, so that one folder has one spelling to compare.
// Paths without a drive are completed from the double's current directory, hence the small "c:".
TEST_F(ProtectedFolders, PathsAreMadeAbsoluteWithTheirDotsResolved) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\Apps\\Orvo", "C:\\Apps\\Orvo\\"},
        {"C:\\Apps\\.\\Orvo\\..\\Orvo\\", "C:\\Apps\\Orvo\\"},
        {"C:\\Apps\\..\\..\\..", "C:\\"},
        {"\\Apps", "c:\\Apps\\"},
        {"Apps\\Orvo\\..", "c:\\Apps\\"},
        {"\\\\server\\share\\app\\..", "\\\\server\\share\\"},
        {"\\\\?\\C:\\Apps\\..", "C:\\"},
        {"\\\\?\\UNC\\server\\share\\app", "\\\\server\\share\\app\\"},
        {"\\\\.\\D:\\x", "D:\\x\\"},
    };
    for (const auto& [path, absolute] : cases) EXPECT_EQ(AbsoluteDirectory(path), absolute) << path;
}

TEST_F(ProtectedFolders, RootsSystemAndUserFoldersAndTheirParentsAreProtected) {
    sys::fake::SetRegistryValue("hkcu\\software\\microsoft\\windows\\currentversion\\explorer\\shell folders",
                                "Personal", "D:\\My Files\\Documents");
    // The spellings vary in case, closing backslash, dots and prefix, because a check on the raw
    // text would let some of them through to a delete.
    for (const char* path : {"C:\\",
                             "c:",
                             "\\",
                             "C:\\Apps\\..",
                             "D:\\",
                             "Z:\\.",
                             "\\\\server\\share\\",
                             "\\\\server\\share",
                             "\\\\server",
                             "\\\\?\\C:\\",
                             "\\\\?\\UNC\\server\\share\\",
                             "C:\\WINDOWS",
                             "c:\\windows\\",
                             "C:\\Windows\\System32",
                             "C:\\Windows\\System32\\drivers\\..",
                             "C:\\Program Files",
                             "c:\\PROGRAM FILES\\.\\",
                             "C:\\users",
                             "C:\\Users\\Orvo",
                             "C:\\users\\orvo\\Desktop",
                             "C:\\users\\orvo\\Documents",
                             "C:\\users\\orvo\\Start Menu",
                             "C:\\users\\orvo\\Start Menu\\Programs",
                             "C:\\users\\orvo\\Start Menu\\Programs\\Group\\..",
                             "D:\\My Files",
                             "d:\\my files\\documents"}) {
        EXPECT_TRUE(IsProtectedFolder(path)) << path;
    }
}

// Protection goes up to the parents, not down to the contents, or nothing installed below Program
// Files could be deleted. "C:\Win", "C:\WINDOWSX" and "C:\Program" show that whole names are
// compared, not just beginnings.
TEST_F(ProtectedFolders, WhatLiesBelowThemOrBesideThemIsNot) {
    for (const char* path :
         {"C:\\Apps\\Orvo", "C:\\Win", "C:\\WINDOWSX", "C:\\WINDOWS\\system32\\orvo", "C:\\Program Files\\Orvo Notes",
          "C:\\Program", "C:\\users\\orvo\\Documents\\Orvo", "C:\\users\\orvo\\Start Menu\\Programs\\Orvo Notes",
          "C:\\users\\orvo\\AppData\\Orvo", "\\\\server\\share\\app", "\\\\?\\C:\\Apps\\Orvo", "D:\\Apps"}) {
        EXPECT_FALSE(IsProtectedFolder(path)) << path;
    }
}

// Comparing text is not enough here: a short name such as DOCUME~1 or a second drive letter can
// lead to the same folder. The double's sameFolders maps such a name to the folder it stands for.
TEST_F(ProtectedFolders, ASystemOrUserFolderUnderAnotherNameIsProtected) {
    auto& state = sys::fake::Current();
    for (const char* directory : {"c:\\users", "c:\\users\\orvo", "c:\\users\\orvo\\documents", "c:\\apps"})
        state.directories.insert(directory);
    state.sameFolders["c:\\users\\orvo\\docume~1"] = "c:\\users\\orvo\\documents";
    state.sameFolders["p:\\users\\orvo"] = "c:\\users\\orvo";
    // The counterpart: P:\Apps has a second name as well, but leads to an ordinary folder, so
    // having an alias must not protect it by itself.
    state.sameFolders["p:\\apps"] = "c:\\apps";
    for (const char* path : {"C:\\users\\orvo\\DOCUME~1", "P:\\Users\\Orvo", "c:\\users\\orvo\\docume~1\\"})
        EXPECT_TRUE(IsProtectedFolder(path)) << path;
    EXPECT_FALSE(IsProtectedFolder("P:\\Apps")) << "the same folder as one that is no system's or user's";
}

TEST_F(ProtectedFolders, AFolderTheSystemDoesNotNameProtectsNothing) {
    // One folder is given as empty and one as a blank, as both must be passed over and not made
    // into a path.
    sys::fake::Current().specialFolders[sys::SpecialFolder::ProgramFilesX86] = "";
    sys::fake::Current().specialFolders[sys::SpecialFolder::SystemX86] = " ";
    EXPECT_FALSE(IsProtectedFolder("C:\\Apps"));
    // The two unnamed folders add nothing: 2 + 6 = 8.
    EXPECT_EQ(SystemAndUserFolders().size(), 8u);  // Windows, system, and the double's six shell folders
}

}  // namespace
}  // namespace orvo::test
