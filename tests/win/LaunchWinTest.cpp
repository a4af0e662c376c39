// Opening documents and running programs for real: associations seeded in the registry of
// the test prefix, and a witness program that writes down the command line it was given.

#include "ScriptTestSupport.h"
#include "platform/Errors.h"
#include "util/OrvoFileAndShellUtil.h"
#include "util/OrvoRegistry.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>

namespace orvo::test {
namespace {

namespace fs = std::filesystem;

// Starts real programs and compares the exact command line they received. A test copies the
// witness program under a chosen name, starts it through an association, a script or
// ExecCommandLine, and then reads the .witness file that appears beside the copy. The association
// runs from the extension to the file class and on to that class's open command, in registry keys
// the fixture creates and deletes around each test. Other tests check the lookups alone: which
// names count as programs and how the open command is read.
constexpr char Extension[] = ".orvowit";
constexpr char FileClass[] = "OrvoWitness.Document";

// Seeded under HKEY_CLASSES_ROOT itself: Wine 8 does not show the per-user classes there.
void SetDefaultValue(const std::string& key, DWORD type, const void* data, DWORD size) {
    HKEY created = nullptr;
    // A failed ASSERT leaves this helper only; the calling test goes on and is marked as failed.
    ASSERT_EQ(::RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &created, nullptr),
              ERROR_SUCCESS);
    ::RegSetValueExA(created, "", 0, type, static_cast<const BYTE*>(data), size);
    ::RegCloseKey(created);
}

void SetDefaultString(const std::string& key, const std::string& value, DWORD type = REG_SZ) {
    // The size counts the ending zero, which belongs to the stored data of a registry string.
    SetDefaultValue(key, type, value.c_str(), static_cast<DWORD>(value.size() + 1));
}

// Owns the scratch folder and the registry keys of the test extension. SetUp links the extension
// to its class but gives it no open command; a test that needs one calls Associate.
class LaunchWin : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        // Creates scratch as well, since the setup folder lies inside it.
        fs::create_directories(setupFolder);
        SetDefaultString(Extension, FileClass);
    }
    void TearDown() override {
        ::RegDeleteTreeA(HKEY_CLASSES_ROOT, Extension);
        ::RegDeleteTreeA(HKEY_CLASSES_ROOT, FileClass);
        fs::remove_all(scratch);
        ScriptTest::TearDown();
    }

    // A copy of the witness program under this name in the scratch folder.
    std::string Witness(const std::string& relative) {
        // ORVO_WITNESS must be set to the program's absolute path on the host. Wine shows the
        // host's root as Z:, and make_preferred turns the slashes into backslashes.
        const std::string built = std::string("Z:") + std::getenv("ORVO_WITNESS");
        fs::copy_file(fs::path(built).make_preferred(), scratch / relative, fs::copy_options::overwrite_existing);
        return (scratch / relative).string();
    }
    // Creating the key also creates the missing levels above it, so "shell" and "open" need no
    // calls of their own.
    void Associate(const std::string& command) { SetDefaultString(std::string(FileClass) + "\\shell\\open\\command", command); }
    std::string Document(const std::string& relative) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // its path is handed out.
        std::ofstream(scratch / relative) << "a document";
        return (scratch / relative).string();
    }

    // The command line the witness of that name was started with; waits for it to be written
    // (a minute at most: a cold Wine start on a loaded machine takes seconds).
    std::string WitnessedCommandLine(const std::string& relativeExe) {
        // "viewer1.exe" is answered by "viewer1.witness" in the same folder. If the wait runs out,
        // the file cannot be opened and the result is an empty text, which fails the caller's
        // comparison.
        const fs::path witness = (scratch / relativeExe).replace_extension(".witness");
        for (int i = 0; i < 1200 && !fs::exists(witness); ++i) ::Sleep(50);
        std::ifstream in(witness, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Closed before the removal, as Windows would not delete a file still open here. Removing
        // it makes a later call wait for a new one.
        in.close();
        fs::remove(witness);
        return text;
    }

    fs::path scratch = fs::temp_directory_path() / ("orvo-launch-" + std::to_string(::GetCurrentProcessId()));
    // Built from scratch, so it must stay declared after it. The blank in the name is what the
    // quoting tests depend on.
    fs::path setupFolder = scratch / "My Setup";
};

TEST_F(LaunchWin, TheAssociationsCommandStartsWithTheDocumentInIt) {
    // The blank in the name makes a missing or doubled quote visible in the command line.
    const std::string document = Document("read me" + std::string(Extension));
    struct Case {
        std::string commandAfterProgram;
        std::string startedAfterProgram;
    };
    // A quoted %1 is replaced inside its quotes; a bare one is replaced without adding any, and a
    // second %1 stays as it is; with no %1 the document is appended in quotes.
    const Case cases[] = {
        {" \"%1\"", " \"" + document + "\""},
        {" /p %1 %1", " /p " + document + " %1"},
        {" /view", " /view \"" + document + "\""},
    };
    // Each case starts a witness of its own name, so no case reads what an earlier one's
    // program is still writing or what Wine has not yet finished deleting.
    int number = 0;
    for (const Case& c : cases) {
        const std::string viewer = "viewer" + std::to_string(++number) + ".exe";
        const std::string quoted = "\"" + Witness(viewer) + "\"";
        Associate(quoted + c.commandAfterProgram);
        EXPECT_TRUE(OpenByAssociation(document, "").associated);
        EXPECT_EQ(WitnessedCommandLine(viewer), quoted + c.startedAfterProgram) << c.commandAfterProgram;
    }
}

TEST_F(LaunchWin, OpenFileFindsAQuotedNameAndHandsItOnQuoted) {
    const std::string witness = Witness("viewer.exe");
    // The %1 is bare here, and the test above shows that such a placeholder gains no quotes by
    // itself. Those expected at the end therefore come with the name the script step hands on.
    Associate("\"" + witness + "\" %1");
    script.TargetDir = scratch.string() + "\\";
    const std::string document = Document("My Notes" + std::string(Extension));
    LoadAndRun("<open file -targetdir>\r\n\"My Notes" + std::string(Extension) + "\"\r\n");
    EXPECT_TRUE(app.messages.empty());
    EXPECT_EQ(WitnessedCommandLine("viewer.exe"), "\"" + witness + "\" \"" + document + "\"");
}

TEST_F(LaunchWin, WithoutAssociationTheNameIsStartedQuoted) {
    // Unquoted, "...\My Setup\tool" would start "...\My.exe" with "Setup\tool" as its argument.
    Witness("My.exe");
    // Both programs exist, so a wrongly split command line would start My.exe and leave a trace
    // instead of just failing.
    Witness("My Setup\\tool.exe");
    const std::string tool = (setupFolder / "tool").string();
    ASSERT_TRUE(FileOrProgramExists(tool));
    // False means that no association was used, not that nothing started: the program still runs.
    EXPECT_FALSE(OpenByAssociation(tool, "").associated);
    // The name is passed on without ".exe", as it was given.
    EXPECT_EQ(WitnessedCommandLine("My Setup\\tool.exe"), "\"" + tool + "\"");
    // Checked after the right program has answered, when a wrong start would have had time to
    // show.
    EXPECT_FALSE(fs::exists(scratch / "My.witness"));
}

TEST_F(LaunchWin, RunStartsProgramsBesideTheInstallerInAFolderWithBlanks) {
    Witness("My.exe");
    Witness("My Setup\\app.exe");
    Witness("My Setup\\app two.exe");
    script.ProgramDir = setupFolder.string() + "\\";
    // The first name has no blank and stands bare with two arguments; the second has one and must
    // be quoted, to mark where the program ends.
    LoadAndRun("<run programs>\r\napp.exe first \"second arg\"\r\n\"app two.exe\" /x\r\n");
    // The program gets its full path and quotes, while the arguments stay as written, with their
    // own quotes.
    EXPECT_EQ(WitnessedCommandLine("My Setup\\app.exe"), "\"" + script.ProgramDir + "app.exe\" first \"second arg\"");
    EXPECT_EQ(WitnessedCommandLine("My Setup\\app two.exe"), "\"" + script.ProgramDir + "app two.exe\" /x");
    EXPECT_FALSE(fs::exists(scratch / "My.witness"));
}

TEST_F(LaunchWin, TheLogTellsWhetherAProgramStarted) {
    Witness("My Setup\\app.exe");
    script.ProgramDir = setupFolder.string() + "\\";
    RecordedLog log;
    script.Log = &log;
    LoadAndRun("<run programs>\r\napp.exe\r\nmissing.exe /x\r\n");
    // The text is not needed; the wait keeps TearDown from deleting the folder while the program
    // is still writing to it.
    WitnessedCommandLine("My Setup\\app.exe");
    const std::string started = "started: \"" + script.ProgramDir + "app.exe\"";
    // Error 2 is Windows' code for a file not found. The system's description follows it and can
    // vary, so only the start of the line is compared.
    const std::string notStarted = "not started: \"" + script.ProgramDir + "missing.exe\" /x (error 2: ";
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), started), log.lines.end());
    EXPECT_TRUE(std::any_of(log.lines.begin(), log.lines.end(),
                            [&](const std::string& line) { return line.starts_with(notStarted); }))
        << ::testing::PrintToString(log.lines);
}

TEST_F(LaunchWin, ACommandLineOf250CharactersStartsAndOneOf251DoesNot) {
    const std::string witness = Witness("w.exe");
    std::string commandLine = "\"" + witness + "\" ";
    // Fills up to exactly 250 characters, quotes and blank included: a 60-character path makes a
    // start of 63, so 187 are added. The start must not exceed 250, or the unsigned subtraction
    // would wrap.
    commandLine += std::string(250 - commandLine.size(), 'a');
    ExecCommandLine(commandLine);
    EXPECT_EQ(WitnessedCommandLine("w.exe"), commandLine);
    try {
        // One character more must throw before anything starts, with the whole command line in the
        // message.
        ExecCommandLine(commandLine + "a");
        ADD_FAILURE() << "started";
    } catch (const OrvoError& error) {
        EXPECT_EQ(error.what(), "CommandLine too long\r" + commandLine + "a");
    }
}

TEST_F(LaunchWin, ProgramsAreFoundWithTheirExtensionsInOrder) {
    for (const char* file : {"a.com", "b.bat", "c.exe", "d", "e.txt"}) std::ofstream(scratch / file) << "x";
    fs::create_directories(scratch / "f.txt");
    fs::create_directories(scratch / "g.exe");
    const auto exists = [&](const char* name) { return FileOrProgramExists((scratch / name).string()); };
    // "a", "b" and "c" are found through .com, .bat and .exe; "d", "e.txt" and "a.com" exist under
    // the names given.
    for (const char* name : {"a", "b", "c", "d", "e.txt", "a.com"}) EXPECT_TRUE(exists(name)) << name;
    // "e" fails because .txt is not tried, "f.txt" and "g" because directories do not count, and
    // "a.exe" because a given extension is not swapped for .com. "*.txt" must not match e.txt as a
    // pattern.
    for (const char* name : {"e", "f.txt", "g", "a.exe", "*.txt"}) EXPECT_FALSE(exists(name)) << name;
}

// A plain string is read as stored; an expandable one, as Windows keeps the text files' open
// command, gets its variables expanded, since the launcher would not expand them.
TEST_F(LaunchWin, TheRegistryIsReadAsStoredOrExpanded) {
    std::string command;
    // Stored as a plain string, so the percent signs have to come back untouched.
    Associate("%ORVO_HOME%\\viewer.exe \"%1\"");
    ASSERT_TRUE(FindAssociationCommand(Extension, command));
    EXPECT_EQ(command, "%ORVO_HOME%\\viewer.exe \"%1\"");
    SetDefaultString(std::string(FileClass) + "\\shell\\open\\command", "%WINDIR%\\x.exe %1", REG_EXPAND_SZ);
    ASSERT_TRUE(FindAssociationCommand(Extension, command));
    char windows[MAX_PATH] = {};
    ASSERT_GT(::GetEnvironmentVariableA("WINDIR", windows, MAX_PATH), 0u);
    EXPECT_EQ(command, std::string(windows) + "\\x.exe %1");

    // A marker to show that a failed lookup leaves the caller's string alone.
    command = "unchanged";
    EXPECT_FALSE(FindAssociationCommand(".orvonone", command));
    EXPECT_FALSE(FindAssociationCommand("", command));
    ::RegDeleteTreeA(HKEY_CLASSES_ROOT, FileClass);
    // The extension still names its class, but the class's keys are gone, so the lookup breaks off
    // at the second step.
    EXPECT_FALSE(FindAssociationCommand(Extension, command));
    EXPECT_EQ(command, "unchanged");

    const DWORD number = 7;
    // Puts a number where the command belongs. Unlike a missing key, which gives false, a value of
    // the wrong type throws.
    SetDefaultValue(std::string(FileClass) + "\\shell\\open\\command", REG_DWORD, &number, sizeof number);
    try {
        FindAssociationCommand(Extension, command);
        ADD_FAILURE() << "a number was read as a command";
    } catch (const RegistryError& error) {
        EXPECT_STREQ(error.what(), "Invalid data type for ''");
    }
}

}  // namespace
}  // namespace orvo::test
