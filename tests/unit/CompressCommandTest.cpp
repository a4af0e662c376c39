// orvo-compress's command line: what it writes, where, and its exit codes.

#include "CompressCases.h"
#include "FileBytes.h"
#include "compress/CompressCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace orvo::test {
namespace {

namespace fs = std::filesystem;

// A relative path is looked up in the scratch folder, which SetUp makes the current directory.
std::string Expanded(const fs::path& path) { return ExpandedByOurs(ReadAll(path)); }

// Runs in a scratch folder of its own, with two files to compress.
class CompressCommand : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(folder);
        fs::current_path(folder);
        std::ofstream("notes.exe", std::ios::binary) << notes;
        std::ofstream("readme.txt", std::ios::binary) << readme;
    }
    void TearDown() override {
        // The current directory must move back before the folder goes: the next test's home is
        // read from it, and that fails in a directory that no longer exists.
        fs::current_path(home);
        fs::remove_all(folder);
    }

    // The exit code; what the command told on the standard error goes to errors.
    int Run(const std::vector<std::string>& arguments) {
        ::testing::internal::CaptureStderr();
        const int exitCode = RunCompressCommand(arguments);
        // Fetching the text also ends the capture, so errors holds the messages of the latest run
        // alone.
        errors = ::testing::internal::GetCapturedStderr();
        return exitCode;
    }

    // Names of files and directories directly in the scratch folder, sorted because
    // directory_iterator promises no order.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    const std::string notes = std::string(3000, '\x90') + "MZ\0\0 notes" + std::string(200, ' ');
    const std::string readme = "Orvo Notes\r\nRead me.\r\nRead me.\r\n";
    // Read while the fixture is constructed, before SetUp changes the current directory.
    fs::path home = fs::current_path();
    // The process id keeps test processes running at the same time out of each other's folder.
    fs::path folder = fs::temp_directory_path() / ("orvo-compress-cli-" + std::to_string(::getpid()));
    std::string errors;
};

TEST_F(CompressCommand, EachFileGoesBesideItselfWithAnUnderscoreAppended) {
    EXPECT_EQ(Run({"notes.exe", "readme.txt"}), CompressDone);
    EXPECT_EQ(Expanded("notes.exe_"), notes);
    EXPECT_EQ(Expanded("readme.txt_"), readme);
    // Appending replaces no character of the name, so the header holds a zero there.
    EXPECT_EQ(ReadAll("notes.exe_")[szdd::ReplacedCharacterOffset], '\0');
    EXPECT_EQ(ReadAll("notes.exe"), notes);  // the plain file stays
    EXPECT_EQ(errors, "");
}

TEST_F(CompressCommand, ReplacingTheLastCharacterKeepsItInTheHeader) {
    // With -r the underscore takes the place of the last character: notes.exe becomes notes.ex_
    // and the header keeps the 'e', readme.txt becomes readme.tx_ and keeps the 't'.
    EXPECT_EQ(Run({"-r", "notes.exe", "readme.txt"}), CompressDone);
    EXPECT_EQ(Expanded("notes.ex_"), notes);
    EXPECT_EQ(ReadAll("notes.ex_")[szdd::ReplacedCharacterOffset], 'e');
    EXPECT_EQ(ReadAll("readme.tx_")[szdd::ReplacedCharacterOffset], 't');
}

TEST_F(CompressCommand, OneFileGoesWhereOutputSays) {
    fs::create_directory("disk1");
    EXPECT_EQ(Run({"-o", "disk1/notes.ex_", "notes.exe"}), CompressDone);
    EXPECT_EQ(Expanded("disk1/notes.ex_"), notes);
    // The 'e' is kept here too, though -r was not given.
    EXPECT_EQ(ReadAll("disk1/notes.ex_")[szdd::ReplacedCharacterOffset], 'e');
    // No notes.exe_ appears beside the source: the output goes to the named path alone.
    EXPECT_EQ(Files(), (std::vector<std::string>{"disk1", "notes.exe", "readme.txt"}));
}

TEST_F(CompressCommand, AfterTwoDashesANameIsAFileEvenWithADash) {
    std::ofstream("-r") << readme;
    EXPECT_EQ(Run({"--", "-r"}), CompressDone);
    EXPECT_EQ(Expanded("-r_"), readme);
}

TEST_F(CompressCommand, AWrongCommandLineWritesNothingAndShowsTheUsage) {
    // In order: no file, an unknown switch, a lone dash, -o without its value, -o without a file,
    // -o with two files, -o together with -r, and -o given twice.
    const std::vector<std::string> commandLines[] = {
        {},
        {"-x", "notes.exe"},
        {"-"},
        {"notes.exe", "-o"},
        {"-o", "out"},
        {"-o", "out", "notes.exe", "readme.txt"},
        {"-r", "-o", "out", "notes.exe"},
        {"-o", "out", "-o", "other", "notes.exe"},
    };
    for (const auto& arguments : commandLines) {
        EXPECT_EQ(Run(arguments), CompressUsageError) << ::testing::PrintToString(arguments);
        EXPECT_NE(errors.find("usage: orvo-compress"), std::string::npos);
        // Several of these lines name files that could be compressed, so the whole line has to be
        // checked before the first output is written.
        EXPECT_EQ(Files(), (std::vector<std::string>{"notes.exe", "readme.txt"}));
    }
}

TEST_F(CompressCommand, AFileThatFailsIsNamedAndTheOthersAreDone) {
    fs::create_directory("folder");
    const struct {
        std::vector<std::string> arguments;
        const char* named;
        const char* othersDone;
    } cases[] = {
        {{"missing.exe", "readme.txt"}, "cannot read missing.exe", "readme.txt_"},
        {{"folder", "readme.txt"}, "cannot read folder", "readme.txt_"},
        {{"-o", "no-such-dir/readme.tx_", "readme.txt"}, "cannot write no-such-dir/readme.tx_", nullptr},
        {{"-o", "readme.txt", "readme.txt"}, "readme.txt would replace the file itself", nullptr},
    };
    for (const auto& c : cases) {
        // Clears what the case before wrote, so that the check below proves this run made the
        // file. Removing a file that is not there is no error.
        fs::remove("readme.txt_");
        EXPECT_EQ(Run(c.arguments), CompressFileFailed) << c.named;
        EXPECT_NE(errors.find(c.named), std::string::npos) << errors;
        // Matters most for the last case, where the output is the source: opening it for writing
        // before comparing the two would lose the contents.
        EXPECT_EQ(ReadAll("readme.txt"), readme);
        if (c.othersDone) {
            EXPECT_EQ(Expanded(c.othersDone), readme);
        }
    }
    // A missing output directory is a failure of that file; the command does not create it.
    EXPECT_FALSE(fs::exists("no-such-dir"));
}

TEST_F(CompressCommand, ACompressedNameWithItsUnderscoreIsNotReplacedByItself) {
    std::ofstream("notes.ex_") << readme;
    // Replacing the last character of notes.ex_ by an underscore gives the same name again, so the
    // run must fail and leave the file as it was.
    EXPECT_EQ(Run({"-r", "notes.ex_"}), CompressFileFailed);
    EXPECT_EQ(ReadAll("notes.ex_"), readme);
}

}  // namespace
}  // namespace orvo::test
