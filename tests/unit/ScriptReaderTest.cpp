/*
 * Checks how a script file becomes ScriptLines and how those lines are read back. LoadScript
 * splits the file and sets LineIndex to zero; ReadLine then moves LineIndex forward and tells
 * command lines from parameter lines, and GetField cuts a parameter line into its fields. The
 * tests also hold the loader to its two ways of failing: a file that cannot be opened gives a
 * return value and a text, a later read error an exception.
 */
#include "ScriptFormatCases.h"
#include "ScriptTestSupport.h"

#include "platform/Errors.h"

#include <vector>

namespace orvo::test {
namespace {

class ScriptReader : public ScriptTest {};

TEST_F(ScriptReader, ConstructionDefaults) {
    // The constructor takes ProgramDir and SourceDir from the module's file name, so the name must
    // be set before a second script object is made.
    sys::fake::Current().moduleFileName = "D:\\Setup\\orvo-install.exe";
    TOrvoScript fresh(app, dialogs);
    EXPECT_EQ(fresh.ProgramDir, "D:\\Setup\\");
    EXPECT_EQ(fresh.SourceDir, "D:\\Setup\\");
    EXPECT_EQ(fresh.TargetDir, "");
    EXPECT_EQ(fresh.TargetRootDir, "");
    EXPECT_EQ(fresh.ProgramGroup, "");
    EXPECT_EQ(fresh.LastErrorText, "");
    EXPECT_FALSE(fresh.StopRequested || fresh.WaitingForNext || fresh.WaitingForOpening);
    EXPECT_EQ(fresh.LineIndex, 0u);
    EXPECT_TRUE(fresh.ScriptLines.empty());
    EXPECT_EQ(fresh.FieldSeparator, ',');
    EXPECT_EQ(fresh.NextButton, nullptr);
}

TEST_F(ScriptReader, BindControlsDisablesMore) {
    EXPECT_FALSE(moreButton.enabled);
    EXPECT_EQ(script.OpeningButton, &openingButton);
    EXPECT_EQ(script.MessageMemo, &messageMemo);
}

TEST_F(ScriptReader, LoadSplitsLinesLikeTheScriptFormat) {
    for (const auto& c : ScriptFormatCases()) {
        Load(c.bytes);
        EXPECT_EQ(script.ScriptLines, c.lines) << c.name;
    }
}

TEST_F(ScriptReader, LoadReadsLinesLongerThanItsBuffer) {
    // The line ends 17 bytes past 3 MiB, so its last piece is a short one. The final "<end>" has
    // no line break and must still count as the third line.
    const std::string longLine(3 * 1024 * 1024 + 17, 'x');
    Load("<set message>\r\n" + longLine + "\r\n<end>");
    ASSERT_EQ(script.ScriptLines.size(), 3u);
    EXPECT_EQ(script.ScriptLines[1], longLine);
}

TEST_F(ScriptReader, AFailedOpenLeavesTheStateAndAlaterLoadStartsAtLineZero) {
    Load("<a>\r\n<b>\r\n");
    std::string line;
    bool isCommand = false;
    int result = 0;
    // Read one line to move LineIndex off zero; otherwise a failed load that reset it would go
    // unnoticed.
    script.ReadLine(line, isCommand, result);
    ASSERT_EQ(script.LineIndex, 1u);

    std::string error;
    EXPECT_EQ(script.LoadScript((folder / "missing.script").string(), error), -1);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(script.LineIndex, 1u);
    EXPECT_EQ(script.ScriptLines, (Lines{"<a>", "<b>"}));
    EXPECT_EQ(script.ScriptFile, nullptr);

    // A successful load returns 0, empties the error text left by the failed one, and replaces
    // lines and index.
    EXPECT_EQ(script.LoadScript(WriteScript("<c>\r\n"), error), 0);
    EXPECT_EQ(error, "");
    EXPECT_EQ(script.LineIndex, 0u);
    EXPECT_EQ(script.ScriptLines, (Lines{"<c>"}));
}

TEST_F(ScriptReader, LoadClosesTheFileWhenDone) {
    Load("<end>");
    EXPECT_EQ(script.ScriptFile, nullptr);
}

TEST_F(ScriptReader, AReadErrorAfterOpeningClosesTheFileAndRaises) {
    std::string error;
    // Reading this process's memory from address 0 opens fine and then fails.
    EXPECT_THROW(script.LoadScript("/proc/self/mem", error), InOutError);
    EXPECT_EQ(script.ScriptFile, nullptr);
}

// Gathers the three output parameters of ReadLine so that one comparison covers them.
struct Read {
    std::string line;
    bool isCommand;
    int result;
    bool operator==(const Read&) const = default;
};

// Lets GoogleTest print a Read in readable form when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Read& r) {
    return out << '"' << r.line << "\" command=" << r.isCommand << " result=" << r.result;
}

// A command line starts with '<' and ends with '>', so "<" and "<a>b" are parameters. Parameters
// are trimmed, but the text between the brackets is not: "< >" gives a single blank. Past the last
// line, every further call gives result 1 again.
TEST_F(ScriptReader, ReadLineTellsCommandLinesFromParameterLinesAndSkipsEmptyOnes) {
    Load("param before\r\n\r\n<Set Title>\r\n  Hello World  \r\n<>\r\n< >\r\n<\r\n<a>b\r\n\r\n");
    const std::vector<Read> expected = {
        {"param before", false, 0}, {"Set Title", true, 0}, {"Hello World", false, 0}, {"", true, 0},
        {" ", true, 0}, {"<", false, 0}, {"<a>b", false, 0}, {"", false, 1}, {"", false, 1},
    };
    for (const Read& want : expected) {
        // Start with wrong values, so that ReadLine has to write all three outputs on each call.
        Read got{"junk", true, 7};
        script.ReadLine(got.line, got.isCommand, got.result);
        EXPECT_EQ(got, want);
    }
}

TEST_F(ScriptReader, ReadLineOnBlankScriptsGivesTheEnd) {
    // Lines of blanks or tabs alone count as empty, so the second script ends as the empty one
    // does.
    for (const char* bytes : {"", "\r\n  \r\n\t\r\n"}) {
        Load(bytes);
        std::string line;
        bool isCommand = true;
        int result = 0;
        script.ReadLine(line, isCommand, result);
        EXPECT_EQ(Read(line, isCommand, result), (Read{"", false, 1}));
    }
}

// Fields count from 1. Zero, a negative number or one past the last field gives an empty text, as
// does the field after a closing comma. Fields are trimmed only when the line has a separator.
TEST_F(ScriptReader, GetFieldSplitsAtCommasAndTrims) {
    const struct { int n; std::string line, field; } cases[] = {
        {1, " whole line ", " whole line "},  // no separator: the line unchanged
        {2, "whole line", ""},
        {0, "a,b", ""},
        {-1, "a,b", ""},
        {1, "setup.exe , setup.ex_", "setup.exe"},
        {2, "setup.exe , setup.ex_", "setup.ex_"},
        {3, "setup.exe , setup.ex_", ""},
        {2, "a,,c", ""},
        {3, "a,,c", "c"},
        {3, "a, b ,  c  ", "c"},
        {4, "a,b,c,", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(script.GetField(c.n, c.line), c.field) << c.n << " of " << c.line;
}

}  // namespace
}  // namespace orvo::test
