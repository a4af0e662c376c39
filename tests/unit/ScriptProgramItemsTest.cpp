/*
 * Tests the command that turns item lines into shortcut files inside the current program group.
 * Each line is split into path, arguments and description, and is then written in two stages: a
 * first shortcut is saved, then loaded again, completed and saved once more. After the last item
 * the group folder is renamed away and back twice and the shell is notified. The simulated system
 * records shell link calls, renames and notifications in order, and can be told to refuse some of
 * them, so both the sequence and the error paths can be checked.
 */
#include "ScriptTestSupport.h"
#include "platform/Errors.h"
#include "platform/sys/Sys.h"
#include "util/ShortcutWriter.h"

namespace orvo::test {
namespace {

const std::string Programs = "C:\\Start\\Programs";
const std::string Group = Programs + "\\Orvo";

class ProgramItemsCommand : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        // The writer is shared between tests and remembers the folder of the last item, so it has
        // to start fresh each time.
        ShortcutWriter.Reset();
        auto& state = sys::fake::Current();
        for (const std::string& directory : {std::string("c:\\start"), Programs, Group}) {
            state.directories.insert(sys::fake::Key(directory));
        }
        sys::fake::SetRegistryValue("hkcu\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                                    "Programs", Programs);
        script.ProgramGroup = "Orvo";
        // The trailing backslash is needed: the quoted path is appended to this text as it stands,
        // without a separator.
        script.TargetDir = "C:\\Apps\\";
    }
    // Returns null when no such shortcut was saved. Otherwise the pointer refers to the simulated
    // system's own entry, so it should not be kept across another run.
    static const sys::fake::SavedLink* Link(const std::string& fileName) {
        const auto& links = sys::fake::Current().links;
        const auto found = links.find(sys::fake::Key(Group + "\\" + fileName));
        return found == links.end() ? nullptr : &found->second;
    }
    static std::vector<std::string> Calls() { return sys::fake::Current().shellLinkCalls; }
    // The end command is attached directly, so the last item line must bring its own line break.
    int Run(const std::string& itemLines) { return LoadAndRun("<create program items>\r\n" + itemLines + "<end>\r\n"); }
};

TEST_F(ProgramItemsCommand, EachItemLineBecomesAShortcutInTheGroup) {
    // The quoted part is the path, the rest up to the comma the arguments, and the next field the
    // description; commas inside quotes do not split, and a third field is ignored. The file name
    // comes from the description: "Readme 1.5" loses what follows its last dot and becomes "Readme
    // 1.lnk", and "Tools: Editor" keeps only the part after the colon, with its space. An unquoted
    // path yields neither path nor arguments, but the shortcut is still made.
    const struct {
        std::string line, fileName, path, arguments, description;
    } cases[] = {
        {R"("bin\app.exe" /readme, My App)", "My App.lnk", "C:\\Apps\\bin\\app.exe", "/readme", "My App"},
        {R"("C:\abs.exe", Absolute)", "Absolute.lnk", "C:\\Apps\\C:\\abs.exe", "", "Absolute"},
        {R"("a,b\x.exe" -p "1,2", Commas)", "Commas.lnk", "C:\\Apps\\a,b\\x.exe", R"(-p "1,2")", "Commas"},
        {R"("r.txt", Readme 1.5, third)", "Readme 1.lnk", "C:\\Apps\\r.txt", "", "Readme 1.5"},
        {R"("e.exe", Tools: Editor)", " Editor.lnk", "C:\\Apps\\e.exe", "", "Tools: Editor"},
        {R"(bin\app.exe, Unquoted)", "Unquoted.lnk", "", "", "Unquoted"},
        {R"("one.exe")", ".lnk", "C:\\Apps\\one.exe", "", ""},
    };
    std::string lines;
    for (const auto& c : cases) lines += c.line + "\r\n";
    EXPECT_EQ(Run(lines), ReadEndCommand);
    for (const auto& c : cases) {
        const sys::fake::SavedLink* link = Link(c.fileName);
        // Stops the test on a missing shortcut, because the checks below dereference the pointer.
        ASSERT_NE(link, nullptr) << c.line;
        EXPECT_EQ(link->path, c.path) << c.line;
        EXPECT_EQ(link->arguments, c.arguments) << c.line;
        EXPECT_EQ(link->description, c.description) << c.line;
        EXPECT_EQ(link->workingDirectory, "C:\\Apps\\") << c.line;
        EXPECT_EQ(link->iconFile, "");
        EXPECT_EQ(link->iconIndex, 0);
        EXPECT_EQ(link->showCommand, 0);
        EXPECT_EQ(link->hotKey, 0);
    }
    EXPECT_FALSE(app.hourglass);
}

TEST_F(ProgramItemsCommand, AnEmptyTargetDirectoryLeavesThePathAsQuoted) {
    script.TargetDir = "";
    Run(R"("C:\Tools\t.exe", Tool)"
        "\r\n");
    ASSERT_NE(Link("Tool.lnk"), nullptr);
    EXPECT_EQ(Link("Tool.lnk")->path, "C:\\Tools\\t.exe");
    EXPECT_EQ(Link("Tool.lnk")->workingDirectory, "");
}

TEST_F(ProgramItemsCommand, TheTwoStagesCallTheShortcutObjectInOrder) {
    Run(R"("app.exe" -x, App)"
        "\r\n");
    const std::string file = Group + "\\App.lnk";
    // The first stage saves only path and description and ends with its own Release. The second
    // starts with a new object, loads the saved file and sets all fields, so the arguments are
    // written only there.
    const std::vector<std::string> expected{
        "Create",
        "QueryPersistFile",
        "SetPath C:\\Apps\\app.exe",
        "SetDescription App",
        "Save " + file + " remember",
        "ReleasePersistFile",
        "Resolve 4",
        "Release",
        "Create",
        "QueryPersistFile",
        "Load " + file + " 32",
        "Resolve 7",
        "SetPath C:\\Apps\\app.exe",
        "SetArguments -x",
        "SetDescription App",
        "SetWorkingDirectory C:\\Apps\\",
        "SetIconLocation ",
        "SetShowCmd 0",
        "SetHotkey 0",
        "Save " + file + " remember",
        "ReleasePersistFile",
        "Release",
    };
    EXPECT_EQ(Calls(), expected);
}

TEST_F(ProgramItemsCommand, ARunWithNobodyToAnswerResolvesWithoutUserInterfaceInBothStages) {
    // The setting adds flag 1 to the first stage's 4, which gives 5. The 7 of the second stage
    // already contains that flag and stays the same.
    ShortcutWriter.ResolveWithoutUi = true;
    Run(R"("missing.exe", App)"
        "\r\n");
    ShortcutWriter.ResolveWithoutUi = false;
    std::vector<std::string> resolves;
    for (const std::string& call : Calls()) {
        if (call.starts_with("Resolve")) resolves.push_back(call);
    }
    EXPECT_EQ(resolves, (std::vector<std::string>{"Resolve 5", "Resolve 7"}));  // SLR_NO_UI in both
}

TEST_F(ProgramItemsCommand, AFailingCallRaisesWithTheSystemsTextOrTheOleErrorFormat) {
    // SetArguments is called only in the second stage, so the failure comes when the first
    // shortcut has already been saved once.
    sys::fake::Current().shellLinkFailures["SetArguments"] = static_cast<std::int32_t>(0x80004005u);
    try {
        Run("\"a.exe\", First\r\n\"b.exe\", Second\r\n");
        FAIL() << "no error";
    } catch (const OleError& e) {
        EXPECT_STREQ(e.what(), "OLE error 80004005");
        EXPECT_EQ(e.Result, static_cast<std::int32_t>(0x80004005u));
    }
    const auto calls = Calls();
    EXPECT_EQ(calls.back(), "Release") << "the object is released on the error path";
    // Both Create calls belong to the first line, one for each stage. A third would mean that the
    // second line had been started.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Create"), 2) << "the second line is not processed";
    EXPECT_TRUE(sys::fake::Current().renames.empty()) << "no folder cycling after an error";
    EXPECT_FALSE(app.hourglass);
}

TEST_F(ProgramItemsCommand, AMissingGroupDirectoryFailsAtTheSecondStageWithNoShortcutLeft) {
    script.ProgramGroup = "Not There";
    // Saving into the missing directory in the first stage raises nothing. The error comes from
    // loading the file that was never stored.
    EXPECT_THROW(Run("\"a.exe\", App\r\n"), OleError);
    EXPECT_TRUE(sys::fake::Current().links.empty());
    const auto calls = Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Load " + Programs + "\\Not There\\App.lnk 32"), calls.end());
}

TEST_F(ProgramItemsCommand, AMissingProgramsValueRaisesTheRegistryError) {
    // With the whole registry empty the key itself is missing, so the message names the key and
    // not the "Programs" item.
    sys::fake::Current().registry.clear();
    try {
        Run("\"a.exe\", App\r\n");
        FAIL() << "no error";
    } catch (const RegistryError& e) {
        EXPECT_STREQ(
            e.what(),
            "Folder key \"\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders\" not found");
    }
    // The shortcut object already exists when the folder lookup fails, so it must be released on
    // the way out.
    EXPECT_EQ(Calls().back(), "Release");
}

TEST_F(ProgramItemsCommand, WithoutAProgramGroupTheLinesAreSkipped) {
    script.ProgramGroup.clear();
    // Answers the wait button command that follows the skipped lines; without the click the run
    // would not get past it.
    app.OnPoll(2, [this] { nextButton.Click(); });
    EXPECT_EQ(LoadAndRun("<create program items>\r\n\"a.exe\", App\r\n<wait button>\r\nDone\r\n<end>\r\n"),
              ReadEndCommand);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(nextButton.caption, "Done") << "the next command runs";
}

TEST_F(ProgramItemsCommand, TheGroupFolderIsRenamedAwayAndBackTwiceAndTheShellIsTold) {
    Run("\"a.exe\", App\r\n\"b.exe\", Other\r\n");
    const std::string away = Group + "_X";
    // There is one cycle for the whole run, not one per item: two items still give four renames
    // and a single notification.
    const std::vector<std::string> cycle{Group + " > " + away, away + " > " + Group, Group + " > " + away,
                                         away + " > " + Group};
    EXPECT_EQ(sys::fake::Current().renames, cycle);
    EXPECT_EQ(sys::fake::Current().notifications, std::vector<std::string>{Group});
    EXPECT_NE(Link("App.lnk"), nullptr);
    EXPECT_NE(Link("Other.lnk"), nullptr);

    // Without item lines the folder of the last item goes through the same cycle.
    sys::fake::Current().renames.clear();
    Run("");
    EXPECT_EQ(sys::fake::Current().renames, cycle);
}

TEST_F(ProgramItemsCommand, AFailedRenameBackIsRetriedAndTheGroupNeverLeftUnderTheOtherName) {
    int refusals = 2;
    // Only renames from the "_X" name count down. The first return is refused twice and then
    // succeeds, and the counter is used up before the second return.
    sys::fake::Current().renameRefused = [&](const std::string& from, const std::string&) {
        return from.ends_with("_X") && refusals-- > 0;
    };
    Run("\"a.exe\", App\r\n");
    EXPECT_TRUE(sys::DirectoryExists(Group));
    EXPECT_FALSE(sys::DirectoryExists(Group + "_X"));
    EXPECT_NE(Link("App.lnk"), nullptr);
    // Refused attempts are not recorded, so the retries leave the usual four entries.
    EXPECT_EQ(sys::fake::Current().renames.size(), 4u);
}

TEST_F(ProgramItemsCommand, ARenameBackThatKeepsFailingIsReported) {
    sys::fake::Current().renameRefused = [](const std::string& from, const std::string&) {
        return from.ends_with("_X");
    };
    try {
        Run("\"a.exe\", App\r\n");
        FAIL() << "no error";
    } catch (const InOutError& e) {
        // The first 41 characters are exactly this sentence. The paths are checked separately
        // below, and whatever follows them is left open.
        EXPECT_EQ(std::string(e.what()).substr(0, 41), "Unable to rename the program group folder");
        EXPECT_NE(std::string(e.what()).find(Group + "_X\rback to\r" + Group + "\r"), std::string::npos);
    }
    EXPECT_FALSE(app.hourglass);
}

TEST_F(ProgramItemsCommand, AFolderThatCannotBeRenamedAwayStaysWhereItIs) {
    sys::fake::Current().directories.insert(sys::fake::Key(Group + "_X"));  // the other name is taken
    Run("\"a.exe\", App\r\n");
    // The first rename already fails because the target name exists, so there is nothing to bring
    // back. This is no error: the shortcut stays and the shell is still notified.
    EXPECT_TRUE(sys::fake::Current().renames.empty());
    EXPECT_NE(Link("App.lnk"), nullptr);
    EXPECT_EQ(sys::fake::Current().notifications, std::vector<std::string>{Group});
}

}  // namespace
}  // namespace orvo::test
