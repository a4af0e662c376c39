// What a run keeps aside until it ends, on the real file system under Wine: at every length the
// copy writes and for any number of files in one directory; a file that cannot be kept is not
// replaced; and a run leaves no scratch folder behind, however it ends.

#include "FileBytes.h"
#include "ScriptTestSupport.h"
#include "platform/Errors.h"
#include "platform/win32/UniqueHandle.h"
#include "script/Rollback.h"
#include "util/KeptAside.h"
#include "util/OrvoFileAndShellUtil.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>

namespace orvo::test {
namespace {

namespace fs = std::filesystem;

constexpr ULONGLONG Year2020 = 132223104000000000;  // 1 January 2020, UTC

void MakeOlder(const fs::path& path) {
    const win32::UniqueFile file(::CreateFileA(path.string().c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    const FILETIME written{static_cast<DWORD>(Year2020), static_cast<DWORD>(Year2020 >> 32)};
    ::SetFileTime(file.Get(), nullptr, nullptr, &written);
}

// Open as a running program holds its files: others may read it, nobody may delete it.
win32::UniqueFile Held(const fs::path& path) {
    return win32::UniqueFile(::CreateFileA(path.string().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                           nullptr, OPEN_EXISTING, 0, nullptr));
}

// Every name below the directory, sorted.
std::vector<std::string> Below(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(directory)) {
        names.push_back(fs::relative(entry.path(), directory).string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string Numbered(int number) {
    std::string name = std::to_string(number);
    return name.append(".txt");
}

class KeptAsideWin : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        fs::create_directories(folder / "disk1");
    }

    // A new directory below the test's folder whose path is this long.
    fs::path DirectoryOfLength(std::size_t length) {
        const fs::path directory = folder / std::string(length - folder.string().size() - 1, 'd');
        fs::create_directories(directory);
        return directory;
    }
    // A source newer than the file of that name it replaces in the directory, which holds the
    // old version.
    void OlderVersion(const fs::path& directory, const std::string& name) {
        WriteAll(folder / "disk1" / name, "new " + name);
        WriteAll(directory / name, "old " + name);
        MakeOlder(directory / name);
    }

    // Runs the script with the target root set to the directory, in a run that keeps what it
    // replaces and deletes until it ends; undone at its end when undo is set. What could not
    // be undone, or the error that ended the run.
    std::vector<std::string> RunKeeping(const fs::path& directory, const std::string& text, bool undo) {
        Load("<set target root directory>\r\n" + directory.string() + "\r\n" + text + "<end>\r\n");
        script.SourceDir = (folder / "disk1").string() + "\\";
        const RunHistory history(script);
        const KeptAside keeper;
        std::vector<std::string> told;
        try {
            std::string abortText;
            script.Run(abortText);
        } catch (const InOutError& error) {
            told.push_back(error.what());
        }
        if (!undo) return told;
        const auto notUndone = CarryOutUndo(PlanUndo(history.Events()), &log, nullptr, app, nullptr);
        told.insert(told.end(), notUndone.begin(), notUndone.end());
        return told;
    }

    RecordedLog log;
};

// As long as the copy's own paths go (254 characters), deleted and replaced files come back.
TEST_F(KeptAsideWin, WhatARunDeletesOrReplacesComesBackAtEveryLengthTheCopyWrites) {
    for (const std::size_t length : {200u, 239u, 248u}) {
        const fs::path directory = DirectoryOfLength(length);
        OlderVersion(directory, "a.txt");
        WriteAll(directory / "b.txt", "the user's b.txt");
        const auto before = Below(directory);
        EXPECT_EQ(RunKeeping(directory, "<delete files>\r\nb.txt\r\n<copy files>\r\na.txt,a.txt\r\n", true),
                  std::vector<std::string>{})
            << length;
        EXPECT_EQ(ReadAll(directory / "a.txt"), "old a.txt") << length;
        EXPECT_EQ(ReadAll(directory / "b.txt"), "the user's b.txt") << length;
        EXPECT_EQ(Below(directory), before) << length;
    }
}

TEST_F(KeptAsideWin, EveryOneOfThousandsOfReplacedFilesInOneDirectoryComesBack) {
    const fs::path directory = DirectoryOfLength(folder.string().size() + 4);
    std::string lines = "<copy files>\r\n";
    constexpr int Files = 4100;  // more than a scratch folder has names for
    WriteAll(folder / "disk1" / "new.txt", "new");
    for (int i = 0; i < Files; ++i) {
        const std::string name = Numbered(i);
        WriteAll(directory / name, "old " + name);
        MakeOlder(directory / name);
        lines += "new.txt," + name + "\r\n";
    }
    EXPECT_EQ(RunKeeping(directory, lines, true), std::vector<std::string>{});
    for (int i = 0; i < Files; ++i) {
        const std::string name = Numbered(i);
        ASSERT_EQ(ReadAll(directory / name), "old " + name);
    }
    EXPECT_EQ(Below(directory).size(), static_cast<std::size_t>(Files)) << "no scratch folder stays";
}

// Another program holds the file: it is not replaced, the copy fails as for a target that
// cannot be written, and no second name of it stays behind in a scratch folder.
TEST_F(KeptAsideWin, AFileHeldByAnotherProgramStaysAndLeavesNothingBehind) {
    const fs::path directory = DirectoryOfLength(folder.string().size() + 4);
    OlderVersion(directory, "app.exe");
    {
        const win32::UniqueFile holder = Held(directory / "app.exe");
        ASSERT_TRUE(holder);
        RunKeeping(directory, "<copy files>\r\napp.exe,app.exe\r\n", false);
        EXPECT_EQ(script.LastErrorText, "Can not copy file to:\r" + (directory / "app.exe").string());
    }
    EXPECT_EQ(ReadAll(directory / "app.exe"), "old app.exe");
    EXPECT_EQ(Below(directory), std::vector<std::string>{"app.exe"});
}

// Wine lets the copy replace a read-only file, as it did before keeping: the old version's
// second name goes when the run ends all the same.
TEST_F(KeptAsideWin, AReadOnlyFileReplacedLeavesNothingBehind) {
    const fs::path directory = DirectoryOfLength(folder.string().size() + 4);
    OlderVersion(directory, "app.ini");
    ASSERT_TRUE(::SetFileAttributesA((directory / "app.ini").string().c_str(), FILE_ATTRIBUTE_READONLY));
    RunKeeping(directory, "<copy files>\r\napp.ini,app.ini\r\n", false);
    EXPECT_EQ(Below(directory), std::vector<std::string>{"app.ini"});
    ::SetFileAttributesA((directory / "app.ini").string().c_str(), FILE_ATTRIBUTE_NORMAL);
}

// A tree with a file another program holds is deleted at once, as without keeping: what can go
// goes, and the run ends with the error of what stays, not with a tree told as deleted.
TEST_F(KeptAsideWin, ADeltreeOfATreeWithAHeldFileFailsAsADeleteAtOnce) {
    const fs::path directory = DirectoryOfLength(folder.string().size() + 4);
    fs::create_directories(directory / "old");
    WriteAll(directory / "old" / "busy.log", "busy");
    WriteAll(directory / "old" / "other.txt", "other");
    const win32::UniqueFile holder = Held(directory / "old" / "busy.log");
    ASSERT_TRUE(holder);
    const auto told = RunKeeping(directory, "<deltree>\r\nold\r\n<copy files>\r\nnever.txt,never.txt\r\n", true);
    EXPECT_EQ(told, std::vector<std::string>{"I/O error 145"});
    EXPECT_EQ(Below(directory), (std::vector<std::string>{"old", "old\\busy.log"}));
}

// Moved into a scratch folder, the tree's deepest path passes MAX_PATH; it goes all the same.
TEST_F(KeptAsideWin, ATreeWhoseDeepestPathNearsTheLimitGoesWhole) {
    const fs::path directory = DirectoryOfLength(folder.string().size() + 4);
    const fs::path deep = directory / "tree" / std::string(40, 's');
    const fs::path file = deep / std::string(252 - deep.string().size() - 1, 'f');
    fs::create_directories(deep);
    WriteAll(file, "deep");
    ASSERT_EQ(file.string().size(), 252u);
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(RunKeeping(directory, "<deltree>\r\ntree\r\n", false), std::vector<std::string>{});
    EXPECT_EQ(Below(directory), std::vector<std::string>{});
}

}  // namespace
}  // namespace orvo::test
