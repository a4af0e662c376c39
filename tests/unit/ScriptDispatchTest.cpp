#include "ScriptTestSupport.h"
#include "script/CommandTable.h"

namespace orvo::test {
namespace {

TEST(CommandTable, MatchesExactAndContainedTextsInTableOrder) {
    const struct { std::string text, entry; } cases[] = {
        {"set message", "set message"},
        {"set  message", ""},                                   // double blank: exact entries need single blanks
        {"set message now", ""},                                // exact entry with a word added
        {"copy files -windir", "copy files"},                  // contains entries carry options
        {"please copy files", "copy files"},
        {"create directory -noask", "create directory"},
        {"create subdirectory", "create subdirectory"},        // "sub" keeps "create directory" out of it
        {"create program group -noask", "create program group"},
        {"create program items", "create program items"},
        {"deltree -showerror", "deltree"},
        {"open file -targetdir", "open file"},
        {"run setup.exe", "run "},
        {"run", ""},                                            // the blank belongs to the entry
        {"copy files and delete files", "copy files"},          // the first entry tested wins
        {"delete files then copy files", "copy files"},
        {"rem", "remark"},
        {"remark", "remark"},
        {"remarks", ""},
        {"end", "end"},
        {"", ""},
        {"hide quitbutton", "hide quitbutton"},
        {"hide button", "hide button"},
        {"set target root directory", "set target root directory"},
    };
    for (const auto& c : cases) EXPECT_EQ(MatchCommand(c.text), c.entry) << '"' << c.text << '"';
}

class Dispatcher : public ScriptTest {};

TEST_F(Dispatcher, ScriptsWithoutCommandsEndAfterOneDispatch) {
    for (const char* bytes : {"", "just a parameter\r\nanother\r\n"}) {
        EXPECT_EQ(LoadAndRun(bytes), ReadEndOfScript);
        EXPECT_EQ(script.LineIndex, script.ScriptLines.size());
    }
}

TEST_F(Dispatcher, EndStopsTheRunWithLinesLeft) {
    EXPECT_EQ(LoadAndRun("ignored\r\n< END >\r\n<rem>\r\nmore\r\n"), ReadEndCommand);
    EXPECT_EQ(script.LineIndex, 2u);  // nothing after "end" was read
}

TEST_F(Dispatcher, RemarksAndUnknownCommandsAreSkippedWithTheirLines) {
    const std::string bytes =
        "<rem>\r\n<end>x\r\n"            // a parameter line that looks almost like a command
        "<remark>\r\nline\r\n"
        "<remark about it>\r\nline\r\n"  // unrecognised: skipped all the same
        "<no such command>\r\n<end>x\r\n"
        "<run>\r\nsetup.exe\r\n"         // the single word run is unrecognised
        "<set  message>\r\nhello\r\n"
        "<>\r\n< >\r\n"
        "<End>\r\n"
        "never\r\n";
    EXPECT_EQ(LoadAndRun(bytes), ReadEndCommand);
    EXPECT_EQ(script.ScriptLines[script.LineIndex - 1], "<End>");
}

TEST_F(Dispatcher, DispatchNormalisesTheCommandTextForTheHandler) {
    Load("<  REM  >\r\nx\r\n<Next One>\r\n");
    std::string line;
    int result = 0;
    script.Dispatch(line, result);  // the first dispatch reads up to the first command line
    EXPECT_EQ(line, "  REM  ");
    script.Dispatch(line, result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(line, "Next One");  // the next command text, not yet normalised
}

TEST_F(Dispatcher, AStopRequestEndsTheRunBetweenDispatches) {
    Load("<rem>\r\n<rem>\r\n<rem>\r\n");
    script.RequestStop();
    EXPECT_TRUE(script.StopRequested);
    std::string abortText = "stale";
    EXPECT_EQ(script.Run(abortText), ReadOk);
    EXPECT_EQ(script.LineIndex, 1u);  // one dispatch made, up to the first command line
    EXPECT_EQ(abortText, "");
}

TEST_F(Dispatcher, RequestStopClearsTheWaits) {
    script.WaitingForNext = script.WaitingForOpening = true;
    script.RequestStop();
    EXPECT_FALSE(script.WaitingForNext || script.WaitingForOpening);
}

}  // namespace
}  // namespace orvo::test
