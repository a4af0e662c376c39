// "delete files" and "deltree" against the in-memory file system of the OS double; the real
// file system (attributes, files in use, links) is tested under Wine.

#include "ScriptTestSupport.h"
#include "platform/Errors.h"
#include "platform/sys/Sys.h"
#include "util/OrvoFileAndShellUtil.h"

namespace orvo::test {
namespace {

using ui::ErrorAnswer;

// Gives each test a small drive with a target directory. The keys of the double are in lower case
// without a closing backslash, while TargetDir is "C:\T\": names are found regardless of case, but
// messages and the log show them as the script spells them.
class RemovalCommands : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        for (const char* directory : {"c:\\t", "c:\\windows", "c:\\windows\\system32", "c:\\other"}) Directory(directory);
        script.TargetDir = "C:\\T\\";
    }
    static void Directory(const std::string& key) { sys::fake::Current().directories.insert(key); }
    static void File(const std::string& key) { sys::fake::Current().files.insert(key); }
    // True for a file as well as for a directory, since both have attributes.
    static bool Exists(const std::string& key) { return sys::FileGetAttr(key) != -1; }
};

// Relative names lie below the target directory unless an option names another base. With both
// options -windir wins, in either order. A full path, or one starting with a backslash, ignores
// the base; option names may be in any case.
TEST_F(RemovalCommands, OptionsChooseTheBaseDirectoryOfRelativeNames) {
    struct Case {
        const char* command;
        const char* line;
        const char* deleted;
    };
    const Case cases[] = {
        {"<delete files>", "a.txt", "c:\\t\\a.txt"},
        {"<delete files -windir>", "a.txt", "c:\\windows\\a.txt"},
        {"<delete files -SystemDir>", "a.txt", "c:\\windows\\system32\\a.txt"},
        {"<delete files -systemdir -windir>", "a.txt", "c:\\windows\\a.txt"},
        {"<delete files -windir>", "C:\\Other\\a.txt", "c:\\other\\a.txt"},
        {"<delete files -systemdir>", "\\Other\\a.txt", "c:\\other\\a.txt"},
        {"<deltree -windir -systemdir>", "Old", "c:\\windows\\old"},
        {"<deltree -SYSTEMDIR>", "Old", "c:\\windows\\system32\\old"},
        {"<deltree>", "Old", "c:\\t\\old"},
        {"<deltree -windir>", "C:\\Other\\Old", "c:\\other\\old"},
    };
    for (const Case& c : cases) {
        // Bring back what the case before deleted, then let SetUp make the directories and the
        // target again.
        ResetSystemDouble();
        SetUp();
        // Every base holds both an "a.txt" and an "old", so a command that picks the wrong base
        // deletes something there and leaves the expected entry.
        for (const char* base : {"c:\\t\\", "c:\\windows\\", "c:\\windows\\system32\\", "c:\\other\\"}) {
            File(std::string(base) + "a.txt");
            Directory(std::string(base) + "old");
        }
        LoadAndRun(std::string(c.command) + "\r\n" + c.line + "\r\n");
        EXPECT_FALSE(Exists(c.deleted)) << c.command << " " << c.line;
        std::size_t left = sys::fake::Current().files.size() + sys::fake::Current().directories.size();
        // Four files, four "old" directories and the five directories present before them, less
        // the one deleted, leave 12 entries.
        EXPECT_EQ(left, 4u + 4u + 5u - 1u) << c.command << ": exactly one entry goes";
    }
}

TEST_F(RemovalCommands, ARelativeNameBeforeAnyTargetDirectoryIsAScriptError) {
    script.TargetDir.clear();
    // These two stand where the names would lead if an empty target were taken for the root of the
    // drive.
    sys::fake::Current().directories.insert("c:\\old");
    File("c:\\a.txt");
    for (const char* command : {"<delete files>", "<Deltree -ShowError>"}) {
        try {
            LoadAndRun(std::string(command) + "\r\n\r\n\r\n" + (command[1] == 'd' ? "a.txt" : "Old") + "\r\n");
            ADD_FAILURE() << command << " went on";
        } catch (const ScriptError& error) {
            EXPECT_TRUE(std::string(error.what()).starts_with(std::string("Script error: ") + command + ", line 4: \""))
                << error.what();
        }
    }
    EXPECT_TRUE(Exists("c:\\a.txt"));
    EXPECT_TRUE(Exists("c:\\old"));
    // Absolute names, and names under the Windows or system directory, need no target.
    File("c:\\windows\\a.txt");
    LoadAndRun("<delete files>\r\nC:\\a.txt\r\n<delete files -windir>\r\na.txt\r\n<deltree>\r\n\\old\r\n");
    EXPECT_FALSE(Exists("c:\\a.txt"));
    EXPECT_FALSE(Exists("c:\\windows\\a.txt"));
    EXPECT_FALSE(Exists("c:\\old"));
}

// Unlike the lines that GetField splits, a name here may hold a comma: "b, c.txt" is one file. The
// list ends at the next command line.
TEST_F(RemovalCommands, DeleteFilesTakesEachLineAsOneNameAndGoesOnWithTheNextCommand) {
    File("c:\\t\\a.txt");
    File("c:\\t\\b, c.txt");
    File("c:\\t\\d.txt");
    EXPECT_EQ(LoadAndRun("<delete files>\r\na.txt\r\nb, c.txt\r\n<set title>\r\nDone\r\n<end>\r\n"), ReadEndCommand);
    EXPECT_FALSE(Exists("c:\\t\\a.txt"));
    EXPECT_FALSE(Exists("c:\\t\\b, c.txt"));
    EXPECT_TRUE(Exists("c:\\t\\d.txt"));
    EXPECT_EQ(titleLabel.caption, "Done");
}

TEST_F(RemovalCommands, WithoutShowErrorMissingNamesPassSilently) {
    File("c:\\t\\keep.txt");
    Directory("c:\\t\\dir");
    // Names are taken literally, quotes and wildcards included. Each line fails to name an entry
    // of the kind its command deletes, and the run passes over it.
    LoadAndRun("<delete files>\r\nmissing.txt\r\ndir\r\n\"keep.txt\"\r\nw*.txt\r\n<deltree>\r\nnone\r\nkeep.txt\r\n<end>\r\n");
    EXPECT_TRUE(app.messages.empty());
    EXPECT_TRUE(app.beeps.empty());
    EXPECT_TRUE(Exists("c:\\t\\keep.txt"));  // quoted, it names no file; as a tree, it is no directory
    EXPECT_TRUE(Exists("c:\\t\\dir"));       // a directory is no file to delete
    EXPECT_FALSE(script.StopRequested);
}

// The box shows the full path made from the target directory and the name, with one beep for each
// box. Ignore goes on, so the second command is reached.
TEST_F(RemovalCommands, TheMissingBoxNamesTheEntry) {
    app.errorAnswers = {ErrorAnswer::Ignore, ErrorAnswer::Ignore};
    LoadAndRun("<delete files -showERROR>\r\nmissing.txt\r\n<deltree -ShowError>\r\nGone\r\n");
    EXPECT_EQ(app.messages, (std::vector<std::string>{"To be deleted file does not exist: \rC:\\T\\missing.txt\r",
                                                      "To be deleted directory does not exist: \rC:\\T\\Gone\r"}));
    EXPECT_EQ(app.beeps, (std::vector<std::uint32_t>{SimpleBeep, SimpleBeep}));
}

TEST_F(RemovalCommands, AbortStopsTheScriptBeforeTheRemainingNames) {
    for (const char* command : {"<delete files -ShowError>", "<deltree -ShowError>"}) {
        ResetSystemDouble();
        SetUp();
        File("c:\\t\\later");
        // "later" is entered as a file and as a directory, so that the same script suits both
        // commands.
        Directory("c:\\t\\later");
        app.errorAnswers = {ErrorAnswer::Abort};
        // The messages add up over the rounds, and the check below counts those of one round.
        app.messages.clear();
        LoadAndRun(std::string(command) + "\r\nmissing\r\nlater\r\n<set title>\r\nNever\r\n");
        EXPECT_TRUE(script.StopRequested) << command;
        EXPECT_EQ(app.messages.size(), 1u) << command;
        EXPECT_TRUE(Exists("c:\\t\\later")) << command;
        EXPECT_EQ(titleLabel.caption, "") << command;
        // Lower the flag again, so that the second command has to raise it by itself.
        script.StopRequested = false;
    }
}

// The first file gets two boxes, Retry and then Ignore. The second gets one: the file appears
// while the box is open, Retry finds it and it is deleted. The third exists from the start and
// needs no box, so three answers are enough.
TEST_F(RemovalCommands, RetryTestsAgainAndIgnoreGoesOn) {
    app.errorAnswers = {ErrorAnswer::Retry, ErrorAnswer::Ignore, ErrorAnswer::Retry};
    int shown = 0;
    app.whileErrorBoxShown = [&] {
        // The user creates the second file while the third box is shown.
        if (++shown == 3) File("c:\\t\\second.txt");
    };
    File("c:\\t\\third.txt");
    LoadAndRun("<delete files -ShowError>\r\nfirst.txt\r\nsecond.txt\r\nthird.txt\r\n");
    EXPECT_EQ(app.messages, (std::vector<std::string>{"To be deleted file does not exist: \rC:\\T\\first.txt\r",
                                                      "To be deleted file does not exist: \rC:\\T\\first.txt\r",
                                                      "To be deleted file does not exist: \rC:\\T\\second.txt\r"}));
    EXPECT_FALSE(Exists("c:\\t\\second.txt"));
    EXPECT_FALSE(Exists("c:\\t\\third.txt"));
    EXPECT_FALSE(script.StopRequested);
}

// Messages run once for each name. A stop requested during that poll does not undo the line in
// hand: "a" is still deleted, "b" is not begun, and the hourglass is taken away all the same.
TEST_F(RemovalCommands, DeleteFilesShowsTheHourglassAndLetsQuitInBetween) {
    File("c:\\t\\a");
    File("c:\\t\\b");
    std::vector<bool> hourglassWhileWorking;
    app.OnPoll(1, [&] {
        hourglassWhileWorking.push_back(app.hourglass);
        script.RequestStop();  // Quit while the first line is handled
    });
    LoadAndRun("<delete files>\r\na\r\nb\r\n");
    EXPECT_EQ(hourglassWhileWorking, std::vector<bool>{true});
    EXPECT_FALSE(app.hourglass);
    EXPECT_FALSE(Exists("c:\\t\\a"));
    EXPECT_TRUE(Exists("c:\\t\\b"));
    EXPECT_EQ(app.polls, 1);
}

// -ShowError asks about missing names only. A file that exists but cannot be deleted is left
// without a box, so the run needs no answer here.
TEST_F(RemovalCommands, DeleteFilesLeavesAReadOnlyFileWithoutAMessage) {
    File("c:\\t\\locked");
    sys::fake::Current().attributes["c:\\t\\locked"] = sys::AttributeReadOnly | sys::AttributeArchive;
    LoadAndRun("<delete files -ShowError>\r\nlocked\r\n");
    EXPECT_TRUE(Exists("c:\\t\\locked"));
    EXPECT_TRUE(app.messages.empty());
}

// The tree goes from the inside out, since a directory must be empty to be removed. Read-only,
// hidden and system attributes on a file do not stop it, and the parent of the named directory
// stays.
TEST_F(RemovalCommands, DeltreeRemovesNestedTreesAndFilesWithAttributes) {
    for (const char* directory : {"c:\\t\\app", "c:\\t\\app\\a", "c:\\t\\app\\a\\b", "c:\\t\\app\\empty"}) Directory(directory);
    for (const char* file : {"c:\\t\\app\\x", "c:\\t\\app\\a\\b\\y", "c:\\t\\app\\a\\z"}) File(file);
    sys::fake::Current().attributes["c:\\t\\app\\a\\b\\y"] = sys::AttributeReadOnly | sys::AttributeHidden | sys::AttributeSystem;
    // A removal that succeeds must also clear the error text left by an earlier one.
    script.LastErrorText = "stale";
    EXPECT_EQ(LoadAndRun("<deltree>\r\napp\r\n<end>\r\n"), ReadEndCommand);
    EXPECT_FALSE(Exists("c:\\t\\app"));
    EXPECT_EQ(sys::fake::Current().files.size(), 0u);
    EXPECT_TRUE(Exists("c:\\t"));
    EXPECT_EQ(script.LastErrorText, "");
}

// A link is neither followed nor removed, so what it shows survives. The rest of the tree is
// deleted, but "app" still holds the link and cannot be removed, which ends the run with an
// exception before the title is set.
TEST_F(RemovalCommands, ALinkInsideATreeStaysAndItsDirectoryFails) {
    for (const char* directory : {"c:\\t\\app", "c:\\t\\app\\sub", "c:\\t\\app\\link"}) Directory(directory);
    File("c:\\t\\app\\sub\\f");
    File("c:\\t\\app\\link\\outside");  // what the link shows
    sys::fake::Current().attributes["c:\\t\\app\\link"] = sys::AttributeDirectory | sys::AttributeReparsePoint;
    Load("<deltree>\r\napp\r\n<set title>\r\nNever\r\n");
    // Load and Run are called separately so that the log can be attached in between.
    RecordedLog log;
    script.Log = &log;
    std::string abortText;
    try {
        script.Run(abortText);
        FAIL() << "the tree was removed";
    } catch (const InOutError& error) {
        EXPECT_EQ(error.Code, 145u);
        EXPECT_STREQ(error.what(), "I/O error 145");
    }
    EXPECT_FALSE(Exists("c:\\t\\app\\sub"));
    EXPECT_TRUE(Exists("c:\\t\\app\\link\\outside"));
    EXPECT_EQ(titleLabel.caption, "");
    // The order shows the way through the tree: a file before its directory, and the failure last,
    // under the name of the whole tree.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"line 1: <deltree>", "file deleted: C:\\T\\app\\sub\\f",
                                                   "directory removed: C:\\T\\app\\sub",
                                                   "tree not removed: C:\\T\\app (I/O error 145)"}));
}

// Two outcomes to keep apart: a link given as the tree itself raises error 5, while a name that is
// no directory returns 0 and fills the error text.
TEST_F(RemovalCommands, DeleteTreeRefusesALinkNamedItselfAndReportsAMissingDirectory) {
    Directory("c:\\t\\link");
    File("c:\\t\\link\\outside");
    sys::fake::Current().attributes["c:\\t\\link"] = sys::AttributeDirectory | sys::AttributeReparsePoint;
    std::string errorText = "stale";
    try {
        DeleteTree("C:\\T\\link", errorText);
        FAIL() << "the link was followed";
    } catch (const InOutError& error) {
        EXPECT_EQ(error.Code, 5u);
        EXPECT_STREQ(error.what(), "File access denied");
    }
    EXPECT_TRUE(Exists("c:\\t\\link\\outside"));
    // Besides a name that does not exist, a closing backslash, a path to a file and a wildcard are
    // also reported as missing, even where "C:\T" itself exists.
    for (const char* missing : {"C:\\T\\none", "C:\\T\\", "C:\\T\\link\\outside", "C:\\T*"}) {
        EXPECT_EQ(DeleteTree(missing, errorText), 0) << missing;
        EXPECT_EQ(errorText, "Directory does not exist") << missing;
    }
}

// The resolved path decides, not the spelling: from "C:\T\", both ".." and "app\..\.." lead to the
// root of the drive, and "sub\..\..\Program Files" leads to "C:\Program Files" although no "sub"
// was made.
TEST_F(RemovalCommands, DeltreeRefusesRootsAndTheSystemsFoldersWhetherTheyExistOrNot) {
    Directory("c:\\t\\app");
    File("c:\\t\\app\\x");
    for (const char* name : {"..", "app\\..\\..", "C:\\", "\\\\server\\share\\", "C:\\WINDOWS", "C:\\users\\orvo\\.",
                             "sub\\..\\..\\Program Files"}) {
        Load(std::string("<deltree>\r\n") + name + "\r\napp\r\n<set title>\r\nNever\r\n");
        std::string abortText;
        try {
            script.Run(abortText);
            ADD_FAILURE() << name << " was not refused";
        } catch (const InOutError& error) {
            EXPECT_EQ(error.Code, 5u) << name;
            EXPECT_STREQ(error.what(), "File access denied") << name;
        }
        // "app" follows the refused name and could be deleted, so its file shows that the
        // exception ended the command at once.
        EXPECT_TRUE(Exists("c:\\t\\app\\x")) << name << ": the lines after it are not read";
        EXPECT_TRUE(Exists("c:\\windows\\system32")) << name;
        EXPECT_EQ(titleLabel.caption, "") << name;
    }
}

}  // namespace
}  // namespace orvo::test
