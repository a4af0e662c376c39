// The path helpers against what Windows (Wine) itself reports.

#include "util/OrvoFileAndShellUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace orvo {
namespace {

// The test exe's folder as the build knows it (a Linux path, seen by Wine on drive Z).
std::string ExpectedProgramDirectory() {
    std::string path = std::string("Z:") + std::getenv("ORVO_TEST_EXE_DIR");
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path + "\\";
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

TEST(PathUtilWin, ProgramDirectoryIsTheExesFolderWithABackslash) {
    EXPECT_EQ(Lower(ProgramDirectory()), Lower(ExpectedProgramDirectory()));
}

TEST(PathUtilWin, WindowsAndSystemDirectories) {
    const std::string windir = std::getenv("windir");
    EXPECT_EQ(Lower(WindowsDirectory()), Lower(windir + "\\"));
    EXPECT_EQ(Lower(SystemDirectory()), Lower(windir + "\\system32\\"));
}

TEST(PathUtilWin, ResolveProgramPath) {
    EXPECT_EQ(ResolveProgramPath("install.script"), ProgramDirectory() + "install.script");
    EXPECT_EQ(ResolveProgramPath("sub\\x.scr"), ProgramDirectory() + "sub\\x.scr");
    for (const char* absolute : {"C:\\setup\\install.script", "\\\\server\\share\\s.scr", "\\root.scr",
                                       " \"D:\\quoted\\s.scr\""}) {
        EXPECT_EQ(ResolveProgramPath(absolute), absolute);
    }
}

}  // namespace
}  // namespace orvo
