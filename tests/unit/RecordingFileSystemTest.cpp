// The dry run's file system over the OS double: each change is recorded and seen by later
// reads, and the double's machine stays exactly as it was.

#include <algorithm>

#include "ScriptTestSupport.h"
#include "SzddFixtures.h"
#include "platform/Errors.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/RecordingFileSystem.h"
#include "platform/sys/SysFake.h"
#include "shellgroups/OrvoUtil2.h"
#include "util/OrvoFileAndShellUtil.h"
#include "util/ShortcutWriter.h"

namespace orvo::test {
namespace {

namespace fake = sys::fake;

// These count steps of 100 nanoseconds since 1601, so a day is 864000000000 of them. From 2019 to
// 2020 the difference is 365 days, from 2020 to 2021 it is 366.
constexpr sys::FileTime Year2019 = 131907744000000000;  // 1 January 2019
constexpr sys::FileTime Year2020 = 132223104000000000;  // 1 January 2020
constexpr sys::FileTime Year2021 = 132539328000000000;  // 1 January 2021
const std::string ShellFolders = "hkcu\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// Everything the double's machine holds and was asked to do, as text.
std::string Machine() {
    // Read straight from the double's state and not through the sys functions, which a recording
    // file system would answer with its own view. One line for each entry lets a failed comparison
    // show what changed. A kind of state left out here could change unnoticed.
    const auto& state = fake::Current();
    std::string text;
    for (const auto& directory : state.directories) text += "directory " + directory + "\n";
    for (const auto& [key, attributes] : state.attributes)
        text += "attributes " + key + " " + std::to_string(attributes) + "\n";
    for (const auto& file : state.files) {
        const auto* data = fake::FindFileData(file);
        text += "file " + file + " " + data->bytes + " " + std::to_string(data->lastWrite) + "\n";
    }
    for (const auto& [key, link] : state.links) text += "shortcut " + key + "\n";
    // Calls count as well as files: a program started or a rename undone later would leave the
    // same files behind.
    for (const auto* list : {&state.started, &state.renames, &state.notifications, &state.shellLinkCalls}) {
        for (const auto& entry : *list) text += "call " + entry + "\n";
    }
    return text;
}

// A machine with an old tree (a read-only file in it), a file to keep and a source to copy.
void MakeMachine() {
    fake::Reset();
    for (const char* directory :
         {"c:\\app", "c:\\app\\old", "c:\\app\\old\\sub", "c:\\orvo", "c:\\orvo\\disk1", "c:\\menu"}) {
        fake::Current().directories.insert(directory);
    }
    // The dates decide the copy tests: new.txt of 2020 is newer than b.txt of 2019 and replaces
    // it, but older than kept.txt of 2021, which stays.
    fake::AddFile("C:\\App\\old\\a.txt", "a", Year2019);
    fake::Current().attributes["c:\\app\\old\\a.txt"] = sys::AttributeReadOnly | sys::AttributeArchive;
    fake::AddFile("C:\\App\\old\\sub\\b.txt", "bb", Year2019);
    fake::AddFile("C:\\App\\kept.txt", "kept", Year2021);
    fake::AddFile("C:\\Orvo\\disk1\\new.txt", "fresh", Year2020);
    fake::AddFile("C:\\Orvo\\setup.exe", "MZ", Year2020);
    // Program groups are made below this folder, so the group "Orvo" becomes C:\Menu\Orvo.
    fake::SetRegistryValue(ShellFolders, "Programs", "C:\\Menu");
}

// Sorted, so that the tests do not depend on the order of a listing. The order is by byte, which
// puts "New" before "kept.txt" in the expected lists.
std::vector<std::string> Names(const std::vector<sys::FoundEntry>& entries) {
    std::vector<std::string> names;
    for (const auto& entry : entries) names.push_back(entry.name);
    std::sort(names.begin(), names.end());
    return names;
}

// Sends the sys functions to a recording file system for the length of a test and checks
// afterwards that the double's machine is unchanged. A test that adds to the machine itself must
// take the text in "before" again, or the check at the end fails.
class RecordingFiles : public ::testing::Test {
protected:
    void SetUp() override {
        MakeMachine();
        before = Machine();
    }
    void TearDown() override {
        EXPECT_EQ(Machine(), before) << "the machine changed";
        fake::Reset();
    }

    std::string before;
    // Declared before "choice", which refers to it, and so destroyed after it: the sys functions
    // never point to a file system that is gone.
    sys::RecordingFileSystem files{sys::SystemFileSystem()};
    sys::FileSystemChoice choice{files};
};

TEST_F(RecordingFiles, DirectoriesItCreatesAreThereForLaterCommands) {
    // A value that is none of the expected codes, so a call that sets nothing cannot pass.
    int code = 99;
    std::string text;
    CreateDirectoryTree("C:\\App\\New\\Deep", code, text);
    EXPECT_EQ(code, DirectoryDone) << text;
    EXPECT_TRUE(sys::DirectoryExists("c:\\app\\new\\"));
    EXPECT_TRUE(IsDirectory("C:\\App\\New\\Deep"));
    EXPECT_EQ(Names(sys::FindEntries("C:\\App\\*.*")), (std::vector<std::string>{".", "..", "New", "kept.txt", "old"}));
    // Each missing level is a change of its own, the parent first. C:\App exists already and is
    // not recorded.
    EXPECT_EQ(files.Changes(),
              (std::vector<std::string>{"create directory C:\\App\\New", "create directory C:\\App\\New\\Deep"}));

    CreateSingleDirectory("C:\\App\\New", code, text);
    EXPECT_EQ(code, DirectoryAlreadyExists);
    EXPECT_FALSE(sys::CreateDir("C:\\Nowhere\\x")) << "a missing parent";
    EXPECT_FALSE(sys::CreateDir("C:\\App\\a?b")) << "a name the file system refuses";
    EXPECT_FALSE(sys::CreateDir("C:\\App\\kept.txt")) << "a file of that name";
    // Still the two changes from above: neither the directory already there nor the three refusals
    // add one.
    EXPECT_EQ(files.Changes().size(), 2u);
}

TEST_F(RecordingFiles, ACopiedFileHasTheSourcesSizeAndDateAndIsNotCopiedTwice) {
    // A compressed source, to show that the recorded size is that of the expanded content, 5000
    // bytes, and not that of the compressed file.
    const std::string compressed =
        Mscompress(FixtureContent(5000, 7), std::filesystem::temp_directory_path() / "orvo-recording-test");
    ASSERT_FALSE(compressed.empty()) << "mscompress failed";
    fake::AddFile("C:\\Orvo\\disk1\\big.tx_", compressed, Year2020);
    // The file just added belongs to the starting state, so the text is taken again before
    // anything is recorded.
    before = Machine();
    const struct {
        const char* source;
        const char* target;
        std::int32_t size;
    } cases[] = {
        {"C:\\Orvo\\disk1\\new.txt", "C:\\App\\new.txt", 5},
        {"C:\\Orvo\\disk1\\new.txt", "C:\\App\\old\\sub\\b.txt", 5},  // over an older file
        {"C:\\Orvo\\disk1\\big.tx_", "C:\\App\\big.txt", 5000},       // expanded
    };
    for (const auto& c : cases) {
        int code = 99;
        std::string text;
        CopyIfNewer(c.source, c.target, code, text);
        EXPECT_EQ(code, CopyDone) << c.target << ": " << text;
        TFileInfo source, target;
        GetFileInfo(c.source, source);
        GetFileInfo(c.target, target);
        EXPECT_TRUE(target.Found) << c.target;
        EXPECT_EQ(target.Size, c.size) << c.target;
        // The target must take over the source's date. With the time of the copy instead, or none,
        // the comparison for a second copy would rest on the wrong date.
        EXPECT_EQ(target.Date, source.Date) << c.target;
        EXPECT_FALSE(IsNewer(c.source, c.target)) << c.target;
        // The second call must find the target of the first, which exists only in the recording,
        // and so add no change.
        const std::size_t recorded = files.Changes().size();
        CopyIfNewer(c.source, c.target, code, text);
        EXPECT_EQ(files.Changes().size(), recorded) << c.target << " copied twice";
    }
    // The temporary files took the targets' places.
    EXPECT_EQ(Names(sys::FindEntries("C:\\App\\*.*")),
              (std::vector<std::string>{".", "..", "big.txt", "kept.txt", "new.txt", "old"}));
    EXPECT_EQ(Names(sys::FindEntries("C:\\App\\old\\sub\\*.*")), (std::vector<std::string>{".", "..", "b.txt"}));
    // A newer target stays.
    int code = 99;
    std::string text;
    const std::size_t recorded = files.Changes().size();
    CopyIfNewer("C:\\Orvo\\disk1\\new.txt", "C:\\App\\kept.txt", code, text);
    EXPECT_EQ(files.Changes().size(), recorded);
}

// The tree holds a read-only file, and DeleteTree removes it all the same, although a plain
// DeleteFileA on that file is refused. It returns 1 when the tree is gone and 0 when there was
// none to delete.
TEST_F(RecordingFiles, ATreeItDeletesIsGoneEveryFileToldAndItsNameFreeAgain) {
    std::vector<std::string> removed;
    std::string text;
    EXPECT_EQ(DeleteTree("C:\\App\\old", text,
                         [&](const std::string& path, bool isDirectory) {
                             removed.push_back((isDirectory ? "directory " : "file ") + path);
                         }),
              1);
    // The callback's order is not part of the test, only that each file and directory is told
    // once.
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ(removed, (std::vector<std::string>{"directory C:\\App\\old", "directory C:\\App\\old\\sub",
                                                 "file C:\\App\\old\\a.txt", "file C:\\App\\old\\sub\\b.txt"}));
    for (const char* gone : {"C:\\App\\old", "C:\\App\\old\\a.txt", "C:\\App\\old\\sub\\b.txt"}) {
        EXPECT_EQ(sys::FileGetAttr(gone), -1) << gone;
        EXPECT_TRUE(sys::FindEntries(gone).empty()) << gone;
    }
    EXPECT_EQ(Names(sys::FindEntries("C:\\App\\*.*")), (std::vector<std::string>{".", "..", "kept.txt"}));
    EXPECT_EQ(DeleteTree("C:\\App\\old", text), 0);

    // Made anew, the directory holds nothing of the machine's old one.
    EXPECT_TRUE(sys::CreateDir("C:\\App\\Old"));
    EXPECT_EQ(Names(sys::FindEntries("C:\\App\\old\\*.*")), (std::vector<std::string>{".", ".."}));
    EXPECT_EQ(sys::FileGetAttr("C:\\App\\old\\sub"), -1);
}

TEST_F(RecordingFiles, RemovalsFailAsTheSystemsDo) {
    std::uint32_t error = 0;
    EXPECT_FALSE(sys::DeleteFileA("C:\\App\\old\\a.txt")) << "read-only";
    EXPECT_FALSE(sys::DeleteFileA("C:\\App\\old")) << "a directory";
    // Refused while b.txt is in it. The same call succeeds further down, once that file has been
    // deleted in the recording.
    EXPECT_FALSE(sys::RemoveDirectoryA("C:\\App\\old\\sub", error));
    EXPECT_EQ(error, 145u) << "not empty";
    EXPECT_FALSE(sys::RemoveDirectoryA("C:\\App\\gone", error));
    EXPECT_EQ(error, 2u);
    // Checked before the first removal that succeeds, as a refused one must leave no record.
    EXPECT_TRUE(files.Changes().empty());
    EXPECT_TRUE(sys::DeleteFileA("C:\\App\\old\\sub\\b.txt"));
    EXPECT_TRUE(sys::RemoveDirectoryA("C:\\App\\old\\sub", error));
    // The target's read-only attribute comes from the machine beneath, so the recording has to ask
    // for it there.
    EXPECT_FALSE(sys::MoveFileReplacing("C:\\App\\kept.txt", "C:\\App\\old\\a.txt")) << "over a read-only file";
}

TEST_F(RecordingFiles, AFolderRenamedAwayAndBackShowsWhatItHeld) {
    // Taken before the renames, to compare with what the folder shows once it is back under its
    // old name.
    const auto listing = Names(sys::FindEntries("C:\\App\\*.*"));
    EXPECT_TRUE(sys::CreateDir("C:\\App\\New"));
    // RenameFile returns 0 on success and otherwise the system's error code, here 2 for a missing
    // source and 183 for a name already taken.
    EXPECT_EQ(sys::RenameFile("C:\\App", "C:\\App_X"), 0u);
    EXPECT_EQ(sys::FileGetAttr("C:\\App\\kept.txt"), -1);
    EXPECT_TRUE(sys::DirectoryExists("C:\\App_X\\New"));
    // The machine's file answers to the new name with its own bytes and date.
    const auto reader = sys::FileReader::Open("C:\\App_X\\kept.txt");
    ASSERT_TRUE(reader);
    // Zeroed and larger than the file, so the 4 bytes read are followed by a zero and can be
    // compared as a string.
    char bytes[16] = {};
    EXPECT_EQ(reader->Read(bytes, sizeof bytes), 4);
    EXPECT_EQ(std::string(bytes), "kept");
    EXPECT_EQ(reader->LastWriteTime(), Year2021);

    EXPECT_EQ(sys::RenameFile("C:\\Nowhere", "C:\\App"), 2u);
    // Even an empty directory made under the old name blocks the way back, and it has to be
    // removed before the folder can return.
    EXPECT_TRUE(sys::CreateDir("C:\\App"));
    EXPECT_EQ(sys::RenameFile("C:\\App_X", "C:\\App"), 183u) << "the name is taken again";
    std::uint32_t error = 0;
    EXPECT_TRUE(sys::RemoveDirectoryA("C:\\App", error));
    EXPECT_EQ(sys::RenameFile("C:\\App_X", "C:\\App"), 0u);
    auto expected = listing;
    // The directory made before the rename went along with its parent and came back with it.
    expected.push_back("New");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(sys::FindEntries("C:\\App\\*.*")), expected);
    EXPECT_EQ(Names(sys::FindEntries("C:\\App\\old\\sub\\*.*")), (std::vector<std::string>{".", "..", "b.txt"}));
    EXPECT_FALSE(sys::DirectoryExists("C:\\App_X"));
}

TEST_F(RecordingFiles, ShortcutsAreWrittenIntoTheGroupItWouldCreate) {
    CreateProgramGroup("Orvo");
    EXPECT_TRUE(sys::DirectoryExists("C:\\Menu\\Orvo"));
    ShortcutWriter.AddItem("\"notes.exe\" /new, Orvo Notes", "C:\\App\\", "Orvo");
    EXPECT_EQ(ShortcutWriter.LinkFileName, "C:\\Menu\\Orvo\\Orvo Notes.lnk");
    ShortcutWriter.CycleFolderName();
    EXPECT_TRUE(IsPlainFile("C:\\Menu\\Orvo\\Orvo Notes.lnk"));
    sys::ShortcutProperties saved;
    // Asked for in small letters, as a shortcut too must be found whatever the case of its name.
    ASSERT_EQ(files.LoadShortcut("c:\\menu\\orvo\\orvo notes.lnk", saved), 0);
    // The item line names only "notes.exe"; the working directory is put before it.
    EXPECT_EQ(saved.path, "C:\\App\\notes.exe");
    EXPECT_EQ(saved.arguments, "/new");
    EXPECT_EQ(saved.description, "Orvo Notes");
    EXPECT_EQ(saved.workingDirectory, "C:\\App\\");
    EXPECT_EQ(files.Changes().back(), "tell the shell of C:\\Menu\\Orvo");

    // Into a group that is not there, the shortcut fails as the shell's would.
    EXPECT_THROW(ShortcutWriter.AddItem("x.exe, X", "C:\\App\\", "Missing"), OleError);
}

// WinExec reports success with a value above 31, so 33 stands for a start and 2 for a file not
// found. An attempt is recorded in either case, which the last check in the loop shows for the
// missing programs too.
TEST_F(RecordingFiles, ProgramsAreNotStartedAndAMissingOneFailsAsTheSystemsWould) {
    const struct {
        const char* commandLine;
        unsigned result;
    } cases[] = {
        {"\"C:\\Orvo\\setup.exe\" /quiet", 33}, {"C:\\Orvo\\setup /quiet", 33},  // found with ".exe"
        {"\"C:\\Orvo\\missing.exe\"", 2},       {"\"C:\\App\\old\"", 2},         // a directory
        {"notepad.exe C:\\App\\kept.txt", 33},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sys::WinExec(c.commandLine, sys::SwShow), c.result) << c.commandLine;
        EXPECT_EQ(files.Changes().back(), std::string("start ") + c.commandLine);
    }
}

// Runs a script from loading to its end command and returns the log's lines. A new engine for each
// run keeps directories set by one run out of the next.
class DryRunOfAScript : public ScriptTest {
protected:
    std::vector<std::string> Run(const std::string& bytes) {
        TOrvoScript engine{app, dialogs};
        RecordedLog events;
        // Nobody is there to answer, so the run must not wait at a dialog.
        engine.Unattended = true;
        engine.Log = &events;
        std::string error;
        EXPECT_EQ(engine.LoadScript(WriteScript(bytes), error), 0) << error;
        std::string abortText;
        // Reaching the end command is the only result accepted; a run that stops early would give
        // a shorter log to compare.
        EXPECT_EQ(engine.Run(abortText), ReadEndCommand) << abortText;
        return events.lines;
    }
};

TEST_F(DryRunOfAScript, TellsWhatTheRealRunThenDoes) {
    MakeMachine();
    // The steps build on each other: files are copied into a directory the script has just made,
    // and the item goes into its new group. The second new.txt is passed over because the first
    // copy is there, and missing.txt and gone.txt bring failures into the comparison.
    const std::string installation =
        "<create directory -NoAsk>\r\nC:\\App\r\n"
        "<create subdirectory>\r\nDocs\r\n"
        "<set target directory>\r\nDocs\r\n"
        "<set source directory>\r\ndisk1\r\n"
        "<copy files>\r\nnew.txt, new.txt\r\nnew.txt, new.txt\r\nmissing.txt, missing.txt\r\n"
        "<create program group -NoAsk>\r\nOrvo\r\n"
        "<create program items>\r\n\"new.txt\", Orvo readme\r\n"
        "<delete files>\r\nC:\\App\\kept.txt\r\nC:\\App\\gone.txt\r\n"
        "<deltree>\r\nC:\\App\\old\r\n"
        "<run programs>\r\nsetup.exe /quiet\r\n"
        "<end>\r\n";
    const std::string before = Machine();
    std::vector<std::string> dry;
    {
        // The dry run has to come first, since the real one changes the machine both must start
        // from. At the end of this block the choice ends, and the second run reaches the double
        // itself.
        sys::RecordingFileSystem recording{sys::SystemFileSystem()};
        const sys::FileSystemChoice choice{recording};
        dry = Run(installation);
    }
    EXPECT_EQ(Machine(), before) << "the dry run changed the machine";
    const std::vector<std::string> real = Run(installation);
    // Without this, two runs that both did nothing would pass as equal.
    EXPECT_NE(Machine(), before);
    EXPECT_EQ(dry, real);
    // Equal logs could both lack an event, so one of several kinds is looked for by its text.
    for (const char* event : {"directory created: C:\\App\\Docs\\",
                              "passed over, not newer: C:\\Orvo\\disk1\\new.txt -> C:\\App\\Docs\\new.txt",
                              "shortcut written: C:\\Menu\\Orvo\\Orvo readme.lnk", "file deleted: C:\\App\\old\\a.txt",
                              "directory removed: C:\\App\\old\\sub", "started: \"C:\\Orvo\\setup.exe\" /quiet"}) {
        EXPECT_NE(std::find(dry.begin(), dry.end(), event), dry.end()) << event;
    }
}

}  // namespace
}  // namespace orvo::test
