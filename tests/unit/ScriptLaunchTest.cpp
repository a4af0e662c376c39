// "open file" and "run " with the OS double: the registry's associations and the command
// lines handed to WinExec. Programs really started are tested under Wine.

#include "ScriptTestSupport.h"
#include "platform/Errors.h"
#include "platform/sys/Sys.h"
#include "util/OrvoFileAndShellUtil.h"
#include "util/OrvoRegistry.h"

namespace orvo::test {
namespace {

using ui::ErrorAnswer;
using Lines = std::vector<std::string>;

// Gives the tests for starting files a double in which the possible base directories exist and the
// target is "C:\T\". A test adds files with File and associations with Associate, runs a script,
// and reads from Started the exact command lines in the order they were handed over.
class LaunchCommands : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        for (const char* directory : {"c:\\orvo", "c:\\t", "c:\\windows", "c:\\windows\\system32"}) {
            sys::fake::Current().directories.insert(directory);
        }
        // Set directly, so that no directory command has to run first. The closing backslash
        // matters, as the expected names are this text followed by the script's line.
        script.TargetDir = "C:\\T\\";
    }
    static void File(const std::string& key) { sys::fake::Current().files.insert(key); }
    // Builds the two steps of a Windows association: the extension names a class, and the class
    // holds the command. For ".txt" the first key gives "class.txt", and
    // "class.txt\shell\open\command" gives the template. The empty value name is a key's default
    // value. A second call for the same extension replaces the template.
    static void Associate(const std::string& extension, const std::string& command) {
        auto& registry = sys::fake::Current().registry;
        registry["hkcr\\" + extension][""] = {"class" + extension};
        registry["hkcr\\class" + extension + "\\shell\\open\\command"][""] = {command};
    }
    static const Lines& Started() { return sys::fake::Current().started; }

    // Runs the script and gives back the message of the error that left the run ("" if none).
    std::string RunToError(const std::string& bytes) {
        try {
            LoadAndRun(bytes);
        } catch (const OrvoError& error) {
            // Other exception types pass through and fail the test. The run's result code is
            // dropped, so "" means only that no such error came out.
            return error.what();
        }
        return "";
    }
};

TEST_F(LaunchCommands, OptionsChooseTheBaseDirectoryInTheirOrder) {
    struct Case {
        const char* command;
        const char* line;
        const char* opened;
    };
    // The order in which the options are written does not count: -sourcedir wins over -targetdir,
    // and both -targetdir and -windir win over -systemdir. A line with a full path is opened as it
    // stands, whatever the option.
    const Case cases[] = {
        {"<open file -targetdir -sourcedir>", "r.txt", "C:\\Orvo\\r.txt"},
        {"<open file -SYSTEMDIR -TargetDir>", "r.txt", "C:\\T\\r.txt"},
        {"<open file -systemdir -windir>", "r.txt", "C:\\WINDOWS\\r.txt"},
        {"<open file -systemdir>", "r.txt", "C:\\WINDOWS\\system32\\r.txt"},
        {"<open file>", "r.txt", "r.txt"},  // the current directory (the double's is C:\)
        {"<open file -targetdir>", "C:\\Orvo\\r.txt", "C:\\Orvo\\r.txt"},
    };
    Associate(".txt", "view %1");
    // The same name exists in each candidate directory, so a wrong choice shows up as a different
    // command line and not just as a missing file.
    for (const char* file : {"c:\\orvo\\r.txt", "c:\\t\\r.txt", "c:\\windows\\r.txt", "c:\\windows\\system32\\r.txt", "c:\\r.txt"}) {
        File(file);
    }
    for (const Case& c : cases) {
        // The list of started commands grows from run to run; cleared here, it holds this case's
        // single line.
        sys::fake::Current().started.clear();
        LoadAndRun(std::string(c.command) + "\r\n" + c.line + "\r\n");
        EXPECT_EQ(Started(), Lines{std::string("view ") + c.opened}) << c.command;
    }
    EXPECT_TRUE(app.messages.empty());
}

TEST_F(LaunchCommands, TheTemplateGetsTheName) {
    struct Case {
        const char* extension;
        const char* command;  // the association's template; empty: none
        const char* line;
        const char* started;
    };
    // Only the first %1 is replaced, and a later one stays as literal text. A template without %1
    // gets the name appended in quotes, and without an association the quoted name itself is the
    // command line. An unquoted name with a blank put into a bare %1 gets no quotes added.
    const Case cases[] = {
        {".txt", "notepad.exe %1", "r.txt", "notepad.exe C:\\T\\r.txt"},
        {".txt", "\"C:\\ed.exe\" \"%1\" /p %1", "r.txt", "\"C:\\ed.exe\" \"C:\\T\\r.txt\" /p %1"},
        {".doc", "viewer.exe /r", "r.doc", "viewer.exe /r \"C:\\T\\r.doc\""},
        {".xyz", "", "r.xyz", "\"C:\\T\\r.xyz\""},
        {".txt", "notepad.exe %1", "My Readme.txt", "notepad.exe C:\\T\\My Readme.txt"},
        // A quoted name is found without its quotes and reaches the command line quoted once.
        {".txt", "notepad.exe %1", "\"My Readme.txt\"", "notepad.exe \"C:\\T\\My Readme.txt\""},
        {".txt", "notepad.exe \"%1\"", "\"My Readme.txt\"", "notepad.exe \"C:\\T\\My Readme.txt\""},
        {".txt", "notepad.exe", "\"C:\\T\\My Readme.txt\"", "notepad.exe \"C:\\T\\My Readme.txt\""},
        {".xyz", "", "\"My Notes.xyz\"", "\"C:\\T\\My Notes.xyz\""},
    };
    for (const char* file : {"c:\\t\\r.txt", "c:\\t\\r.doc", "c:\\t\\r.xyz", "c:\\t\\my readme.txt", "c:\\t\\my notes.xyz"}) {
        File(file);
    }
    for (const Case& c : cases) {
        // Associations from the previous row must go, because rows with an empty template test an
        // extension that has none. The files stay for all rows.
        sys::fake::Current().registry.clear();
        sys::fake::Current().started.clear();
        if (*c.command) Associate(c.extension, c.command);
        LoadAndRun(std::string("<open file -targetdir>\r\n") + c.line + "\r\n");
        EXPECT_EQ(Started(), Lines{c.started}) << c.command << " " << c.line;
    }
    EXPECT_TRUE(app.messages.empty());
}

TEST_F(LaunchCommands, ANameWithoutExtensionIsFoundAsAProgramAndStartedAsNamed) {
    for (const char* program : {"setup.exe", "tool.com", "batch.bat"}) File(std::string("c:\\t\\") + program);
    // Were this template used, the command line would end in a literal %*, so the exact comparison
    // below shows that it was not.
    Associate(".exe", "\"%1\" %*");  // a name without extension asks the root, not ".exe"
    LoadAndRun("<open file -targetdir>\r\nsetup\r\ntool\r\nbatch\r\n");
    // The files are found as setup.exe, tool.com and batch.bat, but the command lines keep the
    // names without the extension.
    EXPECT_EQ(Started(), (Lines{"\"C:\\T\\setup\"", "\"C:\\T\\tool\"", "\"C:\\T\\batch\""}));
    EXPECT_TRUE(app.messages.empty());
}

TEST_F(LaunchCommands, AMissingFileIsAlwaysReported) {
    // A directory with a fitting name does not count as a file to open.
    sys::fake::Current().directories.insert("c:\\t\\folder.txt");
    // Used up one per error box: missing.txt is ignored, folder.txt is retried and then ignored,
    // and *.txt aborts. That makes four boxes for three names, with folder.txt reported twice.
    app.errorAnswers = {ErrorAnswer::Ignore, ErrorAnswer::Retry, ErrorAnswer::Ignore, ErrorAnswer::Abort};
    // This file exists and would also match "*.txt", so it shows two things: a wildcard is not
    // expanded, and after Abort the remaining lines are not opened.
    File("c:\\t\\never.txt");
    LoadAndRun("<open file -targetdir>\r\nmissing.txt\r\nfolder.txt\r\n*.txt\r\nnever.txt\r\n");
    EXPECT_EQ(app.messages, (Lines{"To be opened file does not exist: \rC:\\T\\missing.txt\r",
                                   "To be opened file does not exist: \rC:\\T\\folder.txt\r",
                                   "To be opened file does not exist: \rC:\\T\\folder.txt\r",
                                   "To be opened file does not exist: \rC:\\T\\*.txt\r"}));
    EXPECT_EQ(app.beeps.size(), 4u);
    EXPECT_TRUE(Started().empty());
    EXPECT_TRUE(script.StopRequested);
}

TEST_F(LaunchCommands, RetryFindsTheFileCreatedMeanwhile) {
    app.errorAnswers = {ErrorAnswer::Retry};
    // Creates the file while the box is up, so Retry has to look for it again instead of repeating
    // the first result. One answer is queued because the second look succeeds.
    app.whileErrorBoxShown = [] { File("c:\\t\\late.txt"); };
    LoadAndRun("<open file -targetdir>\r\nlate.txt\r\n");
    EXPECT_EQ(Started(), Lines{"\"C:\\T\\late.txt\""});
}

TEST_F(LaunchCommands, TheOpenCommandLineMayHoldUpTo250Characters) {
    Associate(".txt", "v %1");
    // Subtracts "v " (2), "C:\T\" (5) and ".txt" (4) from the wanted length: 239 letters give a
    // command line of exactly 250 characters, and 240 give 251.
    const std::string name250 = std::string(250 - 2 - 5 - 4, 'a') + ".txt";
    const std::string name251 = std::string(251 - 2 - 5 - 4, 'a') + ".txt";
    File("c:\\t\\" + name250);
    File("c:\\t\\" + name251);
    EXPECT_EQ(RunToError("<open file -targetdir>\r\n" + name250 + "\r\n" + name251 + "\r\n<set title>\r\nNever\r\n"),
              "CommandLine too long\rv C:\\T\\" + name251);
    // The line that fits is started before the longer one ends the run; nothing is checked ahead
    // for the whole command. The empty title below shows that the following command was not
    // reached.
    EXPECT_EQ(Started(), Lines{"v C:\\T\\" + name250});
    EXPECT_EQ(Started()[0].size(), 250u);
    EXPECT_EQ(titleLabel.caption, "");
}

TEST_F(LaunchCommands, AnAssociationThatIsNoStringEndsTheRun) {
    File("c:\\t\\r.num");
    sys::fake::Current().registry["hkcr\\.num"][""] = {"numfile"};
    // The false marks the value as something other than a string. The quotes in the expected
    // message are empty because the default value has no name.
    sys::fake::Current().registry["hkcr\\numfile\\shell\\open\\command"][""] = {"4", false};
    EXPECT_EQ(RunToError("<open file -targetdir>\r\nr.num\r\n"), "Invalid data type for ''");
    EXPECT_TRUE(Started().empty());
    // The error leaves the shared root key at ClassesRoot, which is what registry code running
    // afterwards will find.
    EXPECT_EQ(RegistryRootKey, sys::RegistryRoot::ClassesRoot);
}

TEST_F(LaunchCommands, RunStartsEachLineBesideTheInstallerWithItsProgramQuoted) {
    EXPECT_EQ(LoadAndRun("<run programs>\r\napp.exe /s, /q\r\n\"My App.exe\" /x\r\nC:\\Elsewhere\\tool.exe\r\n"
                         "plain\r\n<set title>\r\nNext\r\n<end>\r\n"),
              ReadEndCommand);
    // The program ends at the first blank outside quotes and is quoted once, while the rest of the
    // line follows unchanged, commas included. The installer's directory is put in front even of a
    // full path. No program file was added to the double, so "run" starts a line without first
    // reporting a missing file.
    EXPECT_EQ(Started(), (Lines{"\"C:\\Orvo\\app.exe\" /s, /q", "\"C:\\Orvo\\My App.exe\" /x",
                                "\"C:\\Orvo\\C:\\Elsewhere\\tool.exe\"", "\"C:\\Orvo\\plain\""}));
    EXPECT_EQ(titleLabel.caption, "Next");
    EXPECT_TRUE(app.messages.empty());
}

TEST_F(LaunchCommands, RunRefusesALineLongerThanItsBuffer) {
    // 245 letters plus two quotes and the 8 characters of the directory make 255, the longest line
    // accepted; one letter more is refused. "open file" has its own, lower limit of 250.
    const std::string line255 = std::string(255 - 2 - 8, 'p');  // quotes and "C:\Orvo\" around it
    const std::string line256 = line255 + "p";
    EXPECT_EQ(RunToError("<run programs>\r\n" + line255 + "\r\n" + line256 + "\r\nafter\r\n"),
              "CommandLine too long\r\"C:\\Orvo\\" + line256 + "\"");
    // The line after the refused one is not started either, because the error ends the whole run.
    EXPECT_EQ(Started(), Lines{"\"C:\\Orvo\\" + line255 + "\""});
    EXPECT_EQ(Started()[0].size(), 255u);
}

TEST_F(LaunchCommands, ACommandOfTheSingleWordRunIsSkipped) {
    // The table entry is "run " with its blank, so the bare word does not match. Its parameter
    // line is skipped with it, and the next command still runs.
    LoadAndRun("<run>\r\napp.exe\r\n<set title>\r\nT\r\n");
    EXPECT_TRUE(Started().empty());
    EXPECT_EQ(titleLabel.caption, "T");
}

TEST(FileExtension, FromTheLastDotAfterTheLastSeparator) {
    // The dot in "C:\a.b\setup" belongs to a directory and does not count. The result includes the
    // dot, so "name." gives "." and not an empty text, and a name that starts with its only dot,
    // such as ".rc", is all extension.
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\a\\r.txt", ".txt"}, {"C:\\a.b\\setup", ""}, {"C:setup", ""}, {"C:x.y.z", ".z"},
        {"name.", "."},           {"", ""},               {"C:\\a\\.rc", ".rc"},
    };
    for (const auto& [name, extension] : cases) EXPECT_EQ(FileExtension(name), extension) << name;
}

}  // namespace
}  // namespace orvo::test
