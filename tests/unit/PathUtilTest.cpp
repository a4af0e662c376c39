/*
 * Checks how paths are completed and judged: the trailing backslash, the directories of the
 * program and of Windows, and what counts as absolute. Where the answer depends on the machine, a
 * test sets a field of the OS double's current state first and then calls the function. The
 * fixture resets the double before and after each test, so a changed program name or Windows
 * directory cannot reach the next one.
 */
#include "platform/sys/SysFake.h"
#include "util/OrvoFileAndShellUtil.h"

#include <gtest/gtest.h>

namespace orvo {
namespace {

class PathUtil : public ::testing::Test {
protected:
    void SetUp() override { sys::fake::Reset(); }
    void TearDown() override { sys::fake::Reset(); }
};

TEST_F(PathUtil, AddBackslash) {
    const struct { std::string path, expected; } cases[] = {
        {"", ""}, {"   ", ""}, {"C:\\App\\", "C:\\App\\"}, {"C:\\App", "C:\\App\\"}, {"dir  ", "dir  \\"},
    };
    for (const auto& c : cases) EXPECT_EQ(AddBackslash(c.path), c.expected) << '"' << c.path << '"';
}

// "C:setup.exe" has no backslash to cut at, so the cut falls after the colon and the drive's root
// is the answer.
TEST_F(PathUtil, ProgramDirectoryCutsTheExeNameAndKeepsDriveRoots) {
    const struct { std::string exe, expected; } cases[] = {
        {"C:\\Program Files\\Orvo\\setup.exe", "C:\\Program Files\\Orvo\\"},
        {"C:\\setup.exe", "C:\\"},
        {"C:setup.exe", "C:\\"},
        {"\\\\server\\share\\setup.exe", "\\\\server\\share\\"},
    };
    for (const auto& c : cases) {
        sys::fake::Current().moduleFileName = c.exe;
        EXPECT_EQ(ProgramDirectory(), c.expected) << c.exe;
    }
}

// A path of 300 letters is beyond Windows' usual limit of 260 characters and gives an empty
// string, not a cut one. An empty directory gets no backslash either, as "\" alone would name the
// root of the current drive.
TEST_F(PathUtil, WellKnownDirectoriesGetABackslashOrStayEmptyWhenTooLong) {
    EXPECT_EQ(WindowsDirectory(), "C:\\WINDOWS\\");
    EXPECT_EQ(SystemDirectory(), "C:\\WINDOWS\\system32\\");
    sys::fake::Current().windowsDirectory = "C:\\" + std::string(300, 'w');
    EXPECT_EQ(WindowsDirectory(), "");
    sys::fake::Current().systemDirectory = "";
    EXPECT_EQ(SystemDirectory(), "");
}

// Blanks and one opening quote are passed over; then a colon in second place or a leading
// backslash decides. The character before the colon is not looked at, so "?:weird" counts as
// absolute.
TEST_F(PathUtil, IsAbsolutePath) {
    const struct { std::string path; bool absolute; } cases[] = {
        {"C:", true}, {"C:\\", true}, {"d:file.txt", true}, {"\\\\server\\share", true}, {"\\Prog", true},
        {"\"C:\\Prog\"", true}, {"\"\\Prog", true}, {"  C:\\x  ", true}, {"?:weird", true},
        {"setup.exe", false}, {"Prog\\App", false}, {"\"Prog\\App\"", false}, {"", false}, {"   ", false},
        {"\"", false}, {"\"\"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsAbsolutePath(c.path), c.absolute) << '"' << c.path << '"';
}

// An absolute path comes back exactly as given, with its quotes and blanks. A relative one goes
// behind the program directory, and its leading blanks stay too.
TEST_F(PathUtil, ResolveProgramPath) {
    EXPECT_EQ(ResolveProgramPath("install.script"), "C:\\Orvo\\install.script");
    EXPECT_EQ(ResolveProgramPath(" \"D:\\x y\\s.scr\" "), " \"D:\\x y\\s.scr\" ");
    EXPECT_EQ(ResolveProgramPath("  sub\\s.scr"), "C:\\Orvo\\  sub\\s.scr");
}

}  // namespace
}  // namespace orvo
