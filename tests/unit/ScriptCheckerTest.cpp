// The script checker on real script files beside real payload files: one fault per script,
// each reported with its line, and clean scripts with nothing to report.

#include "check/CheckFiles.h"
#include "check/CheckReport.h"
#include "check/CommandRules.h"
#include "script/CommandTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace orvo::check {
namespace {

namespace fs = std::filesystem;

// A scratch folder with a few payload files, as a distributor lays them beside the script.
class ScriptChecker : public ::testing::Test {
protected:
    // The mixed letter case of Docs/Guide.TXT is deliberate: the clean script names it
    // docs\guide.txt, which must still be found. Tests rely on what lies where, such as notes.txt
    // standing in disk1 while readme.txt does not.
    void SetUp() override {
        for (const char* file : {"readme.txt", "disk1/notes.txt", "Docs/Guide.TXT"}) {
            // For readme.txt the parent is the scratch folder itself, so this also creates the
            // folder that Script() points into. A stream would not create missing directories.
            fs::create_directories((folder / file).parent_path());
            // The stream is a temporary, so it is flushed and closed at the end of the statement,
            // before a check can look at the file.
            std::ofstream(folder / file) << "payload";
        }
    }
    // Takes the whole folder, so a test may add files of its own, or rewrite the script, without
    // cleaning up. It also runs after a failed ASSERT.
    void TearDown() override { fs::remove_all(folder); }

    // Checks the script made of the lines (written with CR LF) and gives its report without
    // the script's path in front of each line ("LINE: text", and the summary last).
    std::vector<std::string> Check(const std::vector<std::string>& lines, int expectedExitCode,
                                   Shipping shipping = Shipping::Folder) {
        // Every line gets its CR LF, the last one too, so a script made here never ends in an open
        // line. Tests about other line ends pass their bytes straight to CheckBytes.
        std::string bytes;
        for (const std::string& line : lines) bytes += line + "\r\n";
        return CheckBytes(bytes, expectedExitCode, shipping);
    }

    // Writes the bytes as they stand, runs the checker and compares the exit code here, so callers
    // compare only the findings. The checks are EXPECTs: after a mismatch the findings still come
    // back and the caller's comparison shows them as well.
    std::vector<std::string> CheckBytes(const std::string& bytes, int expectedExitCode,
                                        Shipping shipping = Shipping::Folder) {
        // Binary mode keeps Windows from turning a lone line feed into CR LF, which would spoil
        // the scripts that test just that. Opening truncates the file, so a test can check many
        // scripts one after another.
        std::ofstream(Script(), std::ios::binary) << bytes;
        const CheckReport report = CheckScriptFile(Script(), 1252, std::nullopt, shipping);
        EXPECT_EQ(report.exitCode, expectedExitCode);
        EXPECT_EQ(report.error, "");
        std::vector<std::string> findings;
        for (const std::string& line : report.lines) {
            // The cut below goes by length alone, so the path is compared first, and a line
            // without it is printed whole.
            EXPECT_TRUE(line.starts_with(Script() + ':')) << line;
            const std::string finding = line.substr(Script().size() + 1);
            // "PATH:3: text" becomes "3: text"; "PATH: 1 problem found" is left with a leading
            // blank after the cut, which is dropped here so that tests can write the summary
            // plainly.
            findings.push_back(finding.starts_with(' ') ? finding.substr(1) : finding);  // the summary: "PATH: ..."
        }
        return findings;
    }

    // Gives both the file that is written and the prefix expected on each report line, so the two
    // cannot drift apart.
    std::string Script() const { return (folder / "install.script").string(); }

    // GoogleTest builds a new fixture object for each test, while that test is already the current
    // one, so the name is known here. A folder per test name keeps different tests apart when they
    // run at the same time in separate processes.
    fs::path folder = fs::temp_directory_path() /
                      ("orvo-check-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
};

TEST_F(ScriptChecker, EachFaultIsReportedWithItsLine) {
    // A new row must hold a script with exactly one fault: a second finding would change both the
    // list and the count in the summary. Files it copies must be among those SetUp writes, unless
    // the missing source is the fault.
    const struct {
        const char* name;
        std::vector<std::string> script;
        std::string finding;  // the one finding: "LINE: text"
    } cases[] = {
        {"misspelt command",
         {"<copy file>", "readme.txt, readme.txt"},
         "1: <copy file> matches no command: the run skips it and its parameter lines; did you mean <copy files>?"},
        {"two blanks between the words",
         {"<rem>", "<set  title>", "Setup"},
         "2: <set  title> matches no command: the run skips it and its parameter lines; the words of <set title> "
         "stand one blank apart"},
        {"an option makes an exact command unknown",
         {"<set title -NoAsk>", "Setup"},
         "1: <set title -NoAsk> matches no command: the run skips it and its parameter lines; <set title> takes no "
         "options"},
        {"the word run alone",
         {"<run>", "setup.exe"},
         "1: <run> matches no command: the run skips it and its parameter lines; did you mean <run ...>?"},
        {"option on a command that takes none",
         {"<create subdirectory -NoAsk>", "Notes"},
         "1: <create subdirectory -NoAsk>: <create subdirectory> takes no options; the run ignores -NoAsk"},
        {"another command's option",
         {"<copy files -ShowError>", "readme.txt, readme.txt"},
         "1: <copy files -ShowError>: -ShowError is no option of <copy files>, which takes -windir, -systemdir; "
         "the run ignores -ShowError"},
        {"unknown option",
         {"<delete files -windows>", "C:\\old.txt"},
         "1: <delete files -windows>: -windows is no option of <delete files>, which takes -windir, -systemdir, "
         "-ShowError; the run ignores -windows"},
        {"two base directories",
         {"<open file -targetdir -sourcedir>", "readme.txt"},
         "1: <open file -targetdir -sourcedir>: -sourcedir and -targetdir both choose the base directory; the run "
         "takes -sourcedir and ignores -targetdir"},
        {"silent create directory without its directory",
         {"<create directory -NoAsk>", "<end>"},
         "1: <create directory -NoAsk> has no parameter line: it needs the directory"},
        {"set target directory at the end of the script",
         {"<set target directory>"},
         "1: <set target directory> has no parameter line: it needs the directory"},
        {"set target root directory before another command",
         {"<set target root directory>", "<hide label>"},
         "1: <set target root directory> has no parameter line: it needs the directory"},
        {"create subdirectory without its path",
         {"<create subdirectory>", "", "<end>"},
         "1: <create subdirectory> has no parameter line: it needs the subdirectory"},
        {"run without programs",
         {"<run programs>", "<end>"},
         "1: <run programs> has no parameter line: it needs the programs"},
        {"sleep that is no number",
         {"<sleep>", "half a second"},
         "2: \"half a second\" is no number: <sleep> does not pause"},
        {"copy line without its target",
         {"<copy files>", "readme.txt"},
         "2: copy line without its target (the second field): the copy fails and the run asks for the next disk"},
        {"copy line without its source",
         {"<copy files>", " , readme.txt"},
         "2: copy line without its source (the first field): the copy fails and the run asks for the next disk"},
        {"copy source missing",
         {"<copy files>", "readme.txt, readme.txt", "setup.ini, setup.ini"},
         "3: copy source not found: setup.ini; the run passes over it without a word"},
        {"copy source missing from the source directory",
         {"<set source directory>", "disk1", "<copy files>", "readme.txt, readme.txt"},
         "4: copy source not found: disk1\\readme.txt; the run passes over it without a word"},
        {"program items before any program group",
         {"<create program items>", "\"notes.exe\", Orvo Notes"},
         "1: <create program items> comes before any <create program group>: the run skips its lines, with no group "
         "to write the shortcuts into"},
        {"program item without quotes",
         {"<create program group -NoAsk>", "Orvo", "<create program items>", "notes.exe, Orvo Notes"},
         "4: the program of this item stands in no double quotes: the run writes a shortcut without a target"},
        {"program item whose quotes do not pair",
         {"<create program group -NoAsk>", "Orvo", "<create program items>", "\"notes.exe, Orvo Notes"},
         "4: the double quotes of this program item do not pair: the run takes the rest of the line after the odd "
         "one as one field"},
        {"program item whose description is quoted",
         {"<create program group -NoAsk>", "Orvo", "<create program items>", "\"notes.exe\", \"Orvo Notes\""},
         "4: the description of this item holds double quotes: they go into the shortcut's file name, which the file "
         "system refuses, and the run ends with an OLE error"},
        {"silent program group inside another folder",
         {"<create program group -NoAsk>", "Orvo\\Notes"},
         "2: \"Orvo\\Notes\" as a program group name: a backslash names a folder inside another; the run makes no "
         "group, and its first program item fails"},
        {"silent program group the file system refuses",
         {"<create program group -NoAsk>", "Orvo: Notes"},
         "2: \"Orvo: Notes\" as a program group name: the file system refuses such a folder name; the run makes no "
         "group, and its first program item fails"},
        {"silent program group a prompt would refuse",
         {"<create program group -NoAsk>", "Orvo~Notes"},
         "2: \"Orvo~Notes\" as a program group name: a program group name takes only letters, digits, blanks and ! "
         "- . _"},
        {"relative file to delete before any target directory",
         {"<delete files -ShowError>", "old.txt"},
         "2: \"old.txt\" is relative to the target directory, but no directory command has set one before it: the "
         "run ends with a script error"},
        {"relative tree to delete before any target directory",
         {"<deltree>", "Cache", "<create directory>", "C:\\Orvo", "<deltree>", "Cache"},
         "2: \"Cache\" is relative to the target directory, but no directory command has set one before it: the run "
         "ends with a script error"},
        {"command words without brackets before the first command",
         {"copy files -windir", "<end>"},
         "1: \"copy files -windir\" is no command line: commands stand in brackets, as in <copy files -windir>"},
        {"command line without its closing bracket before the first command",
         {"A demo.", "<copy files", "readme.txt, readme.txt", "<end>"},
         "2: \"<copy files\" is no command line: a command line begins with \"<\" and ends with \">\""},
        {"command line without its closing bracket inside a message",
         {"<wait message>", "Welcome.", "<hide label", "<end>"},
         "3: \"<hide label\" is no command line: a command line begins with \"<\" and ends with \">\""},
        {"lines after a command that takes none",
         {"<hide label>", "Serial number", "and more", "<end>"},
         "2: <hide label> takes no parameter lines: the run ignores this line and those after it up to the next "
         "command"},
        {"second line after a command that takes one",
         {"<set title>", "Orvo Notes", "setup", "<end>"},
         "3: <set title> takes one parameter line: the run ignores this line and those after it up to the next "
         "command"},
    };
    for (const auto& c : cases) {
        // Comparing the whole list, and not searching it for the finding, proves that the fault
        // causes no further reports, for example on the parameter lines of a command that matched
        // nothing.
        EXPECT_EQ(Check(c.script, CheckFoundProblems), (std::vector<std::string>{c.finding, "1 problem found"}))
            << c.name;
    }
}

// Holds the limit from both sides: a command line of exactly 255 characters passes, one of 256 is
// reported. The lengths are derived from the scratch folder's path, which differs from machine to
// machine.
TEST_F(ScriptChecker, RunLineLongerThanTheLauncherTakes) {
    // The same function that names the directory in the finding's expected text also gives the
    // length to subtract, so the sum and the message agree.
    const std::string directory = InstallerDirectoryName(folder.string() + "/");
    // The program's name is quoted behind the installer's directory: two characters more.
    const std::string fits(255 - directory.size() - 2, 'a');
    const std::string tooLong = fits + 'a';
    EXPECT_EQ(Check({"<run programs>", fits, tooLong}, CheckFoundProblems),
              (std::vector<std::string>{"3: the program's command line is 256 characters long behind the installer's "
                                        "directory " + directory +
                                            "; \"run \" starts none longer than 255 and ends the run with an error",
                                        "1 problem found"}));
    // A line in quotes gets the directory inside its quote: no characters more, so a longer
    // line fits.
    const std::string quoted = '"' + fits + '"';
    // Guards the point of the next check: the quoted line is one character longer as written than
    // the one reported above, yet it comes to 255 with the directory inside its quotes. So the
    // length written in the script cannot be what is measured.
    ASSERT_GT(quoted.size(), tooLong.size());
    EXPECT_EQ(Check({"<run programs>", quoted}, CheckPassed), (std::vector<std::string>{"no problems found"}));
}

// Each script is checked twice, as one packed file and as a folder, over the same files on disk.
// Whatever differs between the two results comes from the way of shipping alone.
TEST_F(ScriptChecker, PackedProgramsAndDocumentsCannotBeStartedOrOpened) {
    // These come on top of the files from SetUp, which has already made disk1. They must exist,
    // because only a program found in the folder counts as packed; the last row names files that
    // are not there and expects no finding.
    for (const char* file : {"notes.exe", "disk1/setup.bat"}) std::ofstream(folder / file) << "program";
    // The middle part of each finding, between the file's name and "start it" or "open it".
    const std::string packed = " is packed into the setup file, where nothing can ";
    // The expected names show how a file is looked up: "NOTES" without an extension is reported as
    // NOTES.exe, with the script's letter case kept and the extension added, and "setup" below
    // disk1 as disk1\setup.bat. C:\readme.txt draws no finding although a readme.txt lies in the
    // folder, since the absolute name points elsewhere.
    const struct {
        const char* name;
        std::vector<std::string> script;
        std::vector<std::string> findings;  // packed; as a folder, the script has none
    } cases[] = {
        {"run of a packed program, with and without its extension",
         {"<run programs>", "notes.exe /register", "\"NOTES\" /quiet", "disk1\\setup.bat"},
         {"2: notes.exe" + packed + "start it: copy it into the installation and start it there (<open file "
          "-targetdir>), or ship it beside the setup",
          "3: NOTES.exe" + packed + "start it: copy it into the installation and start it there (<open file "
          "-targetdir>), or ship it beside the setup",
          "4: disk1\\setup.bat" + packed + "start it: copy it into the installation and start it there (<open file "
          "-targetdir>), or ship it beside the setup"}},
        {"open -sourcedir of a packed file below the source directory",
         {"<set source directory>", "disk1", "<open file -sourcedir>", "\"notes.txt\"", "setup"},
         {"4: disk1\\notes.txt" + packed + "open it: copy it into the installation and open it there (<open file "
          "-targetdir>), or ship it beside the setup",
          "5: disk1\\setup.bat" + packed + "open it: copy it into the installation and open it there (<open file "
          "-targetdir>), or ship it beside the setup"}},
        {"open -targetdir, and open without an option: the installed file, the current directory's",
         {"<create directory>", "C:\\Orvo", "<open file -targetdir>", "readme.txt", "<open file>", "readme.txt"},
         {}},
        {"programs and documents not in the folder: shipped beside the setup",
         {"<run programs>", "tools\\update.exe", "missing", "<open file -sourcedir>", "manual.pdf", "C:\\readme.txt"},
         {}},
    };
    for (const auto& c : cases) {
        // A copy, because the rows are const and the summary has to be added behind the findings.
        std::vector<std::string> expected = c.findings;
        const std::size_t count = expected.size();
        // The summary is built from the number of findings, so rows leave it out: three findings
        // give "3 problems found", none gives "no problems found".
        expected.push_back(count == 0 ? "no problems found"
                                      : std::to_string(count) + (count == 1 ? " problem" : " problems") + " found");
        // The expected exit code follows from the same count: a row without findings must pass
        // even when packed.
        EXPECT_EQ(Check(c.script, count == 0 ? CheckPassed : CheckFoundProblems, Shipping::OneFile), expected)
            << c.name;
        // Shipping::Folder is the default of Check, so here the same programs and documents can be
        // started and opened, and no row may report anything.
        EXPECT_EQ(Check(c.script, CheckPassed), (std::vector<std::string>{"no problems found"})) << c.name;
    }
}

// The name is required, while the version and publisher may be left out, as the last script shows.
// Either <create directory> or <set target root directory> satisfies the need for a directory, but
// only when it comes first.
TEST_F(ScriptChecker, CreateUninstallerNeedsANameAndTheInstallationDirectory) {
    // Begins with the colon so that the line number can be put in front of it.
    const std::string early = ": <create uninstaller> comes before <create directory> or <set target root directory>: "
                              "the run has no installation directory for it and ends with an error";
    EXPECT_EQ(Check({"<create uninstaller>", "Orvo Notes", "<create directory>", "C:\\Orvo"}, CheckFoundProblems),
              (std::vector<std::string>{"1" + early, "1 problem found"}));
    // <set target root directory> already provides the directory, so the missing name is the only
    // fault left.
    EXPECT_EQ(Check({"<set target root directory>", "C:\\Orvo", "<create uninstaller>", "<end>"}, CheckFoundProblems),
              (std::vector<std::string>{"3: <create uninstaller> has no parameter line: it needs the product's name",
                                        "1 problem found"}));
    EXPECT_EQ(Check({"<create directory>", "C:\\Orvo", "<create uninstaller>", "Orvo", "1.0", "Orvo Software", "more"},
                    CheckFoundProblems),
              (std::vector<std::string>{"7: <create uninstaller> takes the name, the version and the publisher: the "
                                        "run ignores this line and those after it up to the next command",
                                        "1 problem found"}));
    EXPECT_EQ(Check({"<create directory>", "C:\\Orvo", "<create uninstaller>", "Orvo"}, CheckPassed),
              (std::vector<std::string>{"no problems found"}));
}

// Goes through CheckBytes, since Check would put a carriage return at the end of each line. The
// number in front of the finding counts lines as the installer sees them, ended by CR LF, and not
// as an editor shows them.
TEST_F(ScriptChecker, LineFeedsWithoutCarriageReturnsMakeOneLine) {
    const std::string finding = ": line feeds without a carriage return end no line: the installer reads 3 lines here "
                                "as one; save the script with CR LF line ends";
    // A script saved with Linux line ends is one line to the installer.
    EXPECT_EQ(CheckBytes("<remark>\nA demo.\n<end>\n", CheckFoundProblems),
              (std::vector<std::string>{"1" + finding, "1 problem found"}));
    // One such line end in a comment swallows the command after it.
    EXPECT_EQ(CheckBytes("<rem>\r\nA demo.\n\n<hide label>\r\n<end>\r\n", CheckFoundProblems),
              (std::vector<std::string>{"2" + finding, "1 problem found"}));
}

// Guards against false alarms: many lines lie close to a fault that another test expects to be
// reported, such as blanks just inside the brackets, options in another letter case, or <set
// message> without a parameter line.
TEST_F(ScriptChecker, CleanScriptHasNothingToReport) {
    // The order matters. readme.txt must be copied before <set source directory>, as disk1 does
    // not hold it; the relative old.txt may only follow a directory command; and the program items
    // need the group before them. The misspelt <copy file> behind <end> would be reported if the
    // checker read on.
    const std::vector<std::string> script = {
        // Prose before the first command line, with command words in it.
        "Run this installer from its first disk.", "Copy files to your disk first; then",
        "<- run the installer from its disk",
        // Every kind of command as it should be; sources found in any letter case.
        "<Wait OpeningText>", "Welcome. The end", "#emptyline",
        // Removal before any directory is set: absolute names, or names under a system directory.
        "<delete files>", "C:\\Temp\\old.txt", "<deltree -windir>", "OrvoTemp",
        "< set title >", "Orvo Notes",
        "<create directory>", "C:\\Orvo Notes",
        "<create directory -noask>", "C:\\Orvo Notes",
        "<create subdirectory>", "Docs",
        "<Copy Files>", "README.TXT, readme.txt", "docs\\guide.txt,guide.txt",
        "<set source directory>", "disk1",
        "<copy files -windir>", "Notes.txt, notes.txt",
        "<delete files -systemdir -ShowError>", "old.dll",
        "<deltree -windir>", "oldapp",
        "<open file -targetdir>", "\"readme.txt\"",
        "<create program group -NoAsk>", "Orvo Notes",
        "<create program items>", "\"notes.exe\", Orvo Notes", "\"docs\\manual.txt\" /p, Manual 1.5",
        "<delete files -ShowErrors>", "old.txt",
        "<run programs>", "notes.exe /register",
        "<wait button>", "&Finish",
        "<sleep>", "$1F4",
        "<hide label>",
        "<set message>",
        "<readonly editbox>", "true",
        "<rem>", "<copy file> is not a command",
        // The run reads nothing after <end>.
        "<end>", "<copy file>", "readme.txt",
    };
    EXPECT_EQ(Check(script, CheckPassed), (std::vector<std::string>{"no problems found"}));
}

// Calls CheckScriptFile directly, because CheckBytes would write the script first and expects an
// empty error.
TEST_F(ScriptChecker, ScriptThatIsNotThere) {
    const CheckReport report = CheckScriptFile((folder / "none.script").string(), 1252);
    // A script that cannot be opened has its own exit code, so a caller can tell it from a script
    // with problems.
    EXPECT_EQ(report.exitCode, CheckScriptNotFound);
    // Without a script there is not even a summary line; the message is in the error field alone.
    EXPECT_TRUE(report.lines.empty());
    // Only the beginning is compared, which leaves the wording of the reason behind the last colon
    // open.
    EXPECT_TRUE(report.error.starts_with((folder / "none.script").string() + ": the script file cannot be opened: "))
        << report.error;
}

TEST(CommandRules, OneRuleForEachCommandOfTheTable) {
    // Has to be changed together with the rules: one added or removed fails here until the number
    // is adjusted.
    EXPECT_EQ(CommandRules().size(), 30u);
    // A rule must spell its command exactly as the command table does. If its text matched another
    // entry or none, the result would differ from the rule's own text.
    for (const CommandRule& rule : CommandRules()) EXPECT_EQ(MatchCommand(rule.command), rule.command);
}

// Works without the fixture, so it makes and removes its own folder. The checks are EXPECTs, so a
// failed one still reaches the removal at the end.
TEST(CheckFiles, NamesAreFoundWithoutRegardToLetterCase) {
    const fs::path folder = fs::temp_directory_path() / "orvo-check-files";
    fs::create_directories(folder / "Disk 1");
    // Neither name asked for below spells the file this way, so a lookup that compared letters
    // exactly would fail even on a file system that tells upper from lower case.
    std::ofstream(folder / "Disk 1" / "Setup.INI") << "x";
    // The slash at the end is needed because the names below are simply appended to it.
    const std::string base = folder.string() + "/";
    // Folder and file both differ in letter case here, and the name uses a backslash where the
    // next one uses a slash: both separators have to work on every platform.
    EXPECT_TRUE(FileExists(base + "disk 1\\setup.ini"));
    EXPECT_TRUE(FileExists(base + "DISK 1/SETUP.ini"));
    EXPECT_FALSE(FileExists(base + "disk 1"));  // a directory is no file
    // Only letter case is forgiven: the beginning of a name does not match, and in the next check
    // neither does a folder name without its blank.
    EXPECT_FALSE(FileExists(base + "disk 1\\setup.in"));
    EXPECT_FALSE(FileExists(base + "disk1\\setup.ini"));
    // Must stay behind the last lookup, which still needs the files.
    fs::remove_all(folder);
}

}  // namespace
}  // namespace orvo::check
