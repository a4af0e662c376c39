// The controls of a run without a window: the engine, bound to them, takes the prompts'
// answers from the edit box and finds the opening button on its panel, as in the window.

#include "ScriptTestSupport.h"
#include "script/LoggingApplication.h"
#include "script/UnattendedApplication.h"
#include "script/UnattendedControls.h"

namespace orvo::test {
namespace {

class UnattendedRun : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        controls.BindTo(windowless);
        windowless.Unattended = true;
        windowless.Log = &log;
    }
    // Runs the script unattended; returns the final ReadResult.
    int Run(const std::string& bytes) {
        std::string error, abortText;
        EXPECT_EQ(windowless.LoadScript(WriteScript(bytes), error), 0) << error;
        return windowless.Run(abortText);
    }

    UnattendedControls controls;
    UnattendedApplication nobody;
    RecordedLog log;
    LoggingApplication logged{nobody, log};
    TOrvoScript windowless{logged, dialogs};
};

TEST_F(UnattendedRun, EveryCommandOnTheWindowsControlsRunsWithoutAMessage) {
    windowless.DirectoryAnswer = "C:\\Given";
    EXPECT_EQ(Run("<wait openingtext>\r\nWelcome\r\n<set title>\r\nSetup\r\n<wait message>\r\nNext installs.\r\n"
                  "<create directory>\r\nC:\\Proposed\r\n"
                  "<set label>\r\nDone\r\n<set editbox>\r\ntext\r\n<hide editbox>\r\n<hide label>\r\n"
                  "<hide quitbutton>\r\n<show quitbutton>\r\n<wait button>\r\n&Finish\r\n<end>\r\n"),
              ReadEndCommand);
    EXPECT_EQ(windowless.TargetDir, "C:\\Given\\");
    for (const std::string& line : log.lines) EXPECT_NE(line.rfind("message:", 0), 0u) << line;
}

TEST_F(UnattendedRun, TheMemoKeepsItsLinesAndPassesOverIndexesOutsideThem) {
    UnattendedMemo memo;
    memo.AppendLine("a");
    memo.AppendLine("c");
    memo.InsertLine(1, "b");
    memo.InsertLine(3, "d");  // just after the last line
    const int outside[] = {-1, 5};
    for (const int index : outside) {
        memo.InsertLine(index, "x");
        memo.DeleteLine(index);
    }
    memo.DeleteLine(4);
    EXPECT_EQ(memo.LineCount(), 4);
    EXPECT_EQ(memo.Line(0) + memo.Line(1) + memo.Line(2) + memo.Line(3), "abcd");
    EXPECT_EQ(memo.Line(4), "");
    memo.DeleteLine(0);
    EXPECT_EQ(memo.Line(0), "b");
    memo.Clear();
    EXPECT_EQ(memo.LineCount(), 0);
}

}  // namespace
}  // namespace orvo::test
