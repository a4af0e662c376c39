// deltree's refusals on the real file system. Drive roots are tried on Q:, which the test
// run's prefix maps to a scratch folder (wine-prefix.sh), and the user's folders through a
// Programs folder that the registry points into that drive: a refusal that failed would
// destroy only scratch files.

#include <windows.h>

#include "ScriptTestSupport.h"
#include "ShellFolderTestSupport.h"
#include "platform/Errors.h"
#include "platform/sys/Sys.h"
#include "util/OrvoFileAndShellUtil.h"
#include "util/ProtectedFolders.h"

namespace orvo::test {
namespace {

namespace fs = std::filesystem;

class ProtectedFoldersWin : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        ASSERT_TRUE(fs::is_directory("Q:\\")) << "the test prefix maps Q: to a scratch folder";
        fs::create_directories(scratch / "app" / "sub");
        std::ofstream(scratch / "app" / "sub" / "file.txt") << "file";
        std::ofstream(scratch / "marker.txt") << "marker";
        script.TargetDir = scratch.string() + "\\app\\";
    }
    void TearDown() override {
        WriteProgramsValue(savedPrograms);
        fs::remove_all(scratch);
        ScriptTest::TearDown();
    }
    // Runs one deltree line; the error it raised, or nothing.
    std::optional<InOutError> Deltree(const std::string& name) {
        Load("<deltree>\r\n" + name + "\r\n");
        std::string abortText;
        try {
            script.Run(abortText);
        } catch (const InOutError& error) {
            return error;
        }
        return std::nullopt;
    }

    std::optional<std::string> savedPrograms = ReadProgramsValue();
    fs::path scratch = fs::path("Q:\\") / ("orvo-protected-" + std::to_string(::GetCurrentProcessId()));
};

TEST_F(ProtectedFoldersWin, DriveRootsAndWhatResolvesToThemAreRefused) {
    for (const std::string& name :
         {std::string("Q:\\"), std::string("Q:"), scratch.string() + "\\..", scratch.string() + "\\app\\.\\..\\..\\",
          std::string("..\\.."), std::string("\\\\?\\Q:\\")}) {
        const auto error = Deltree(name);
        ASSERT_TRUE(error) << name << " was not refused";
        EXPECT_EQ(error->Code, 5u) << name;
        EXPECT_STREQ(error->what(), "File access denied") << name;
        EXPECT_TRUE(fs::exists(scratch / "marker.txt")) << name;
        EXPECT_TRUE(fs::exists(scratch / "app" / "sub" / "file.txt")) << name;
    }
    EXPECT_FALSE(Deltree("sub\\..\\sub"));
    EXPECT_FALSE(fs::exists(scratch / "app" / "sub"));
    EXPECT_TRUE(fs::exists(scratch / "app"));
}

TEST_F(ProtectedFoldersWin, TheUsersProgramsFolderAndItsParentsAreRefusedItsGroupsAreNot) {
    const fs::path programs = scratch / "profile" / "Start Menu" / "Programs";
    fs::create_directories(programs / "Orvo Group");
    std::ofstream(programs / "Orvo Group" / "Orvo.lnk") << "link";
    for (const fs::path& refused : {programs, programs.parent_path(), scratch / "profile", scratch}) {
        // Each time: asking the shell for its folders (as the refusal does) writes them back
        // into the key, over the scratch folder.
        WriteProgramsValue(programs.string());
        const auto error = Deltree(refused.string());
        ASSERT_TRUE(error) << refused << " was not refused";
        EXPECT_TRUE(fs::exists(programs / "Orvo Group" / "Orvo.lnk")) << refused;
    }
    EXPECT_FALSE(Deltree((programs / "Orvo Group").string()));
    EXPECT_FALSE(fs::exists(programs / "Orvo Group"));
    EXPECT_TRUE(fs::exists(programs));
}

// A script or a record may name the folder by its short name, or through another drive letter
// mapped onto the same folder (R: is Q: here): what the folder is counts, not how it is spelled.
TEST_F(ProtectedFoldersWin, TheUsersFoldersUnderAnotherSpellingAreRefused) {
    const fs::path profile = scratch / "Scratch Profile Folder";
    const fs::path programs = profile / "Start Menu" / "Programs";
    fs::create_directories(programs / "Orvo Group");
    std::ofstream(programs / "Orvo Group" / "Orvo.lnk") << "link";
    char shortName[MAX_PATH] = {};
    ASSERT_NE(::GetShortPathNameA(profile.string().c_str(), shortName, MAX_PATH), 0u);
    ASSERT_STRNE(shortName, profile.string().c_str()) << "the folder has a short name of its own";
    std::string otherLetter = programs.string();
    otherLetter[0] = 'R';
    for (const std::string& refused : {std::string(shortName), std::string(shortName) + "\\START~1\\..",
                                       otherLetter, otherLetter.substr(0, otherLetter.rfind('\\'))}) {
        WriteProgramsValue(programs.string());
        const auto error = Deltree(refused);
        ASSERT_TRUE(error) << refused << " was not refused";
        EXPECT_EQ(error->Code, 5u) << refused;
        EXPECT_TRUE(fs::exists(programs / "Orvo Group" / "Orvo.lnk")) << refused;
    }
    std::string group = (programs / "Orvo Group").string();
    group[0] = 'R';
    EXPECT_FALSE(Deltree(group)) << "a group below it is no folder of the user's";
    EXPECT_FALSE(fs::exists(programs / "Orvo Group"));
}

// Only tested, never deleted: these are the prefix's real folders.
TEST_F(ProtectedFoldersWin, TheSystemsOwnFoldersAndTheirParentsAreKnown) {
    for (const sys::SpecialFolder special :
         {sys::SpecialFolder::ProgramFiles, sys::SpecialFolder::Profile, sys::SpecialFolder::Desktop,
          sys::SpecialFolder::Documents, sys::SpecialFolder::StartMenu, sys::SpecialFolder::Programs}) {
        const std::string path = sys::SpecialFolderPath(special);
        ASSERT_FALSE(path.empty()) << static_cast<int>(special);
        EXPECT_TRUE(IsProtectedFolder(path)) << path;
        EXPECT_TRUE(IsProtectedFolder(path + "\\..")) << path;
        EXPECT_FALSE(IsProtectedFolder(path + "\\Orvo Notes")) << path;
    }
    for (const std::string& path : {WindowsDirectory(), SystemDirectory(), SystemDirectory() + "..\\SysWOW64"}) {
        EXPECT_TRUE(IsProtectedFolder(path)) << path;
    }
    EXPECT_FALSE(IsProtectedFolder(WindowsDirectory() + "Orvo"));
}

}  // namespace
}  // namespace orvo::test
