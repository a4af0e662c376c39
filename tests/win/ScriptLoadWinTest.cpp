// Loading scripts from the real Windows file system.

#include "ScriptFormatCases.h"
#include "ScriptTestSupport.h"

namespace orvo::test {
namespace {

// Checks a script loader against files on disk. Tests that pass bytes go through Load and then
// compare the line list, while the failure test calls LoadScript directly to see its result and
// error text. Both work on the fixture's one script object, so a second load in a test meets what
// the first left there.
class ScriptLoadWin : public ScriptTest {};

TEST_F(ScriptLoadWin, EveryLineEndFormLoadsAsOnLinux) {
    for (const auto& c : ScriptFormatCases()) {
        Load(c.bytes);
        EXPECT_EQ(script.ScriptLines, c.lines) << c.name;
    }
}

TEST_F(ScriptLoadWin, ALineOfSeveralMegabytesIsReadWhole) {
    std::string longLine(5 * 1024 * 1024, 'x');
    // The embedded NUL would cut the line to 123456 characters if any step treated it as a C
    // string.
    longLine[123456] = '\0';
    Load("<set message>\r\n" + longLine + "\r\n<end>\r\n");
    ASSERT_EQ(script.ScriptLines.size(), 3u);
    EXPECT_EQ(script.ScriptLines[1], longLine);
}

TEST_F(ScriptLoadWin, AMissingFileGivesTheSystemsMessageAndKeepsTheState) {
    Load("<a>\r\n<b>\r\n");
    std::string line;
    bool isCommand = false;
    int result = 0;
    // Moves LineIndex from 0 to 1, so a failed load that reset the position would show.
    script.ReadLine(line, isCommand, result);

    for (const std::string& missing : {(folder / "missing.script").string(), std::string("Q:\\nowhere\\x.script"),
                                      folder.string()}) {
        std::string error;
        EXPECT_EQ(script.LoadScript(missing, error), -1) << missing;
        EXPECT_FALSE(error.empty()) << missing;
        EXPECT_EQ(script.LineIndex, 1u);
        EXPECT_EQ(script.ScriptLines, (Lines{"<a>", "<b>"}));
    }

    std::string error = "stale";
    EXPECT_EQ(script.LoadScript(WriteScript("<c>"), error), 0);
    EXPECT_EQ(error, "");
    EXPECT_EQ(script.LineIndex, 0u);
}

TEST_F(ScriptLoadWin, ALoadedScriptRunsToItsEnd) {
    EXPECT_EQ(LoadAndRun("<rem>\r\nx\r\n<END>\r\n<rem>\r\n"), 99);
}

}  // namespace
}  // namespace orvo::test
