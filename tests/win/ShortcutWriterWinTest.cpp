// Shortcut files written through Wine's real shell link object and read back with lnkinfo.

#include "LnkInfo.h"
#include "ShellFolderTestSupport.h"

#include "platform/Errors.h"
#include "platform/win32/OleSession.h"
#include "util/ShortcutWriter.h"

#include <fstream>

namespace orvo::test {
namespace {

namespace fs = std::filesystem;

// Feeds item lines to the shared ShortcutWriter object and checks the shortcut files that result.
// An item line holds a quoted program path with optional arguments, then a comma and a
// description; the target directory and group name are passed separately. The link lands in the
// group's directory below the scratch Programs folder, which the writer finds through the registry
// value set by the base fixture. Failures surface as OleError or RegistryError.
class ShortcutWriterWin : public ScratchProgramsFolder {
protected:
    // The base comes first because it creates the Programs folder and redirects the registry
    // value; the group directory lies inside that folder.
    void SetUp() override {
        ScratchProgramsFolder::SetUp();
        fs::create_directories(group);
        fs::create_directories(target / "bin");
        for (const char* program : {"bin\\app.exe", "tool.exe", "readme.txt"}) std::ofstream(target / program) << "x";
    }
    // The target directory lies outside the Programs folder, so the base's clean-up would leave it
    // behind.
    void TearDown() override {
        fs::remove_all(target);
        ScratchProgramsFolder::TearDown();
    }
    // The trailing backslash matters: the expected local path is this text directly followed by
    // the relative program path.
    std::string Target() const { return target.string() + "\\"; }

    win32::OleSession ole;
    fs::path group = folder / "Orvo Test";
    fs::path target = fs::temp_directory_path() / ("orvo-target-" + std::to_string(::GetCurrentProcessId()));
};

TEST_F(ShortcutWriterWin, ItemLinesBecomeShortcutsWithTheirTargetArgumentsDescriptionAndDirectory) {
    // The file name comes from the description but is cut: "Readme 1.5" loses its text from the
    // dot on and gives "Readme 1.lnk", and "Tools: Editor" loses its text up to the colon and
    // gives " Editor.lnk", leading space included. The stored description stays whole. A comma
    // inside quotes, as in "x,y", does not end the arguments, and a third field is dropped.
    const struct {
        std::string line, fileName, target, arguments, description;
    } cases[] = {
        {R"("bin\app.exe" /readme, My App)", "My App.lnk", "bin\\app.exe", "/readme", "My App"},
        {R"("tool.exe" -a "x,y", Tool, ignored third)", "Tool.lnk", "tool.exe", R"(-a "x,y")", "Tool"},
        {R"("readme.txt", Readme 1.5)", "Readme 1.lnk", "readme.txt", "", "Readme 1.5"},
        {R"("tool.exe", Tools: Editor)", " Editor.lnk", "tool.exe", "", "Tools: Editor"},
        {R"("tool.exe")", ".lnk", "tool.exe", "", ""},
    };
    for (const auto& c : cases) {
        ShortcutWriter.AddItem(c.line, Target(), "Orvo Test");
        const std::string file = (group / c.fileName).string();
        EXPECT_EQ(ShortcutWriter.LinkFileName, file);
        auto info = LnkInfo(file);
        EXPECT_EQ(info["Local path"], Target() + c.target) << info[""];
        EXPECT_EQ(info["Working directory"], Target()) << info[""];
        // Empty texts are stored as empty strings.
        EXPECT_EQ(info["Command line arguments"], c.arguments) << info[""];
        EXPECT_EQ(info["Description"], c.description) << info[""];
    }
}

TEST_F(ShortcutWriterWin, AnEmptyTargetDirectoryTakesTheQuotedPathAlone) {
    const std::string program = (target / "tool.exe").string();
    ShortcutWriter.AddItem("\"" + program + "\", Alone", "", "Orvo Test");
    auto info = LnkInfo((group / "Alone.lnk").string());
    EXPECT_EQ(info["Local path"], program) << info[""];
    EXPECT_EQ(info["Working directory"], "") << info[""];
}

TEST_F(ShortcutWriterWin, AMissingGroupDirectoryFailsAtTheSecondStageAndLeavesNoShortcut) {
    try {
        ShortcutWriter.AddItem(R"("tool.exe", Tool)", Target(), "Not There");
        FAIL() << "no error";
    } catch (const OleError& e) {
        // The system's text for HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND).
        EXPECT_STREQ(e.what(), "Path not found.");
        // The cast makes the comparison unsigned, since 0x80070003 does not fit a signed 32-bit
        // value.
        EXPECT_EQ(static_cast<std::uint32_t>(e.Result), 0x80070003u);
    }
    EXPECT_FALSE(fs::exists(folder / "Not There"));
}

TEST_F(ShortcutWriterWin, ADescriptionInQuotesFailsAtTheSecondStage) {
    // The description also names the file, and Windows file names cannot contain quotation marks.
    EXPECT_THROW(ShortcutWriter.AddItem(R"("tool.exe", "Quoted")", Target(), "Orvo Test"), OleError);
    EXPECT_TRUE(fs::is_empty(group));
}

TEST_F(ShortcutWriterWin, CyclingTheFolderNameLeavesTheGroupUnderItsOwnName) {
    ShortcutWriter.AddItem(R"("tool.exe", Tool)", Target(), "Orvo Test");
    ShortcutWriter.CycleFolderName();
    EXPECT_TRUE(fs::is_regular_file(group / "Tool.lnk"));
    EXPECT_FALSE(fs::exists(folder / "Orvo Test_X"));
}

TEST_F(ShortcutWriterWin, AMissingProgramsValueRaisesTheRegistryError) {
    // Deleting the value is undone in TearDown, which writes the saved text back.
    WriteProgramsValue(std::nullopt);
    try {
        ShortcutWriter.AddItem(R"("tool.exe", Tool)", Target(), "Orvo Test");
        FAIL() << "no error";
    } catch (const RegistryError& e) {
        EXPECT_STREQ(e.what(), "\"Programs\" item not found in registry");
    }
}

}  // namespace
}  // namespace orvo::test
