// The main window on a real display: the script file it chooses, its tab order and title
// labels, and closing it while a script runs.

#include "FakeUi.h"
#include "GuiTestSupport.h"

#include "platform/win32/Win32Application.h"
#include "shell/MainForm.h"
#include "shell/ScriptFileChoice.h"
#include "util/OrvoFileAndShellUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace orvo::test {
namespace {

namespace fs = std::filesystem;

// Files beside the test program, removed afterwards.
class FilesBesideTheProgram : public ::testing::Test {
protected:
    // Runs after a failed test too. A name whose file is already gone does no harm, as fs::remove
    // then just gives back false.
    void TearDown() override {
        for (const auto& name : written) fs::remove(fs::path(ProgramDirectory()) / name);
    }
    // Binary mode keeps the "\r\n" of the scripts as written. The stream is a temporary, closed at
    // the end of its statement, so the file is complete before its path is handed out. Files
    // written any other way are not removed by TearDown.
    std::string Write(const std::string& name, const std::string& bytes) {
        const fs::path path = fs::path(ProgramDirectory()) / name;
        std::ofstream(path, std::ios::binary) << bytes;
        written.push_back(name);
        return path.string();
    }
    std::vector<std::string> written;
};

using ScriptFile = FilesBesideTheProgram;

// Needs a program folder that holds neither default file at the start. With neither there, the
// choice still names install.scr, but with found false.
TEST_F(ScriptFile, TheDefaultNamesAreTriedInOrder) {
    const std::string dir = ProgramDirectory();
    const ScriptFileChoice none = ChooseScriptFile(std::nullopt);
    EXPECT_FALSE(none.found);
    EXPECT_EQ(none.path, dir + "install.scr");

    Write("install.scr", "<end>\r\n");
    EXPECT_EQ(ChooseScriptFile(std::nullopt).path, dir + "install.scr");
    EXPECT_TRUE(ChooseScriptFile(std::nullopt).found);

    // install.scr is still there from the step before, so this shows that install.script wins when
    // both exist.
    Write("install.script", "<end>\r\n");
    EXPECT_EQ(ChooseScriptFile(std::nullopt).path, dir + "install.script");
}

// None of these files is created, yet found is true for each. Names without a root get the
// program's folder in front; a drive letter or a leading backslash leaves the argument as it is.
TEST_F(ScriptFile, AnArgumentIsTakenRelativeToTheProgramAndNotTested) {
    const struct {
        std::string argument, path;
    } cases[] = {{"setup.script", ProgramDirectory() + "setup.script"},
                 {"sub\\a.script", ProgramDirectory() + "sub\\a.script"},
                 {"d:\\x.script", "d:\\x.script"},
                 {"\\x.script", "\\x.script"}};
    for (const auto& c : cases) {
        const ScriptFileChoice choice = ChooseScriptFile(c.argument);
        EXPECT_EQ(choice.path, c.path) << c.argument;
        EXPECT_TRUE(choice.found) << c.argument;
    }
}

class MainForm : public FilesBesideTheProgram {
protected:
    // Whether the window posted the program's quit request; takes it out of the queue.
    static bool QuitWasPosted() {
        // A WM_QUIT left in the thread's queue would end the message loop of a later test, hence
        // PM_REMOVE.
        MSG msg;
        return ::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
    }

    win32::Win32Application app;
    FakeDialogFactory dialogs;
};

TEST_F(MainForm, WithoutAnyScriptItSaysSoAndEndsBeforeShowing) {
    // The watcher has to exist before the form, whose constructor already brings up the message
    // box.
    MessageBoxWatcher watcher;
    TFormMain form(app, dialogs, std::nullopt);
    EXPECT_TRUE(form.Terminated());
    EXPECT_FALSE(::IsWindowVisible(form.Handle()));
    EXPECT_EQ(watcher.texts, (std::vector<std::string>{ScriptNotFoundMessage(ProgramDirectory() + "install.scr")}));
    EXPECT_EQ(ScriptFileName, ProgramDirectory() + "install.scr");
}

TEST_F(MainForm, ClosingTheWindowDuringAWaitStopsTheRunAndClosesOnceItHasUnwound) {
    // Were the second wait to run, nothing but the safety stop below would end it.
    const std::string script = Write("close-test.script",
                                     "<wait message>\r\nFirst\r\n<wait message>\r\nSecond\r\n<end>\r\n");
    TFormMain form(app, dialogs, script);
    ASSERT_FALSE(form.Terminated());
    // Kept as a value, because IsWindow is asked about it after the window has been destroyed.
    const HWND window = form.Handle();

    // The run happens inside the window's timer tick: the test acts from timers of its own,
    // which tick while the run's wait lets messages run.
    std::string seenWhenClosing;
    // Exactly one memo line means the run is in its first wait. seenWhenClosing also serves as the
    // flag that lets the requests be posted at one tick only.
    win32::Timer closer(50, [&] {
        if (!form.Running() || form.Memo1.LineCount() != 1 || !seenWhenClosing.empty()) return;
        seenWhenClosing = form.Memo1.Line(0);
        ::PostMessageA(window, WM_CLOSE, 0, 0);
        ::PostMessageA(window, WM_CLOSE, 0, 0);  // a second request changes nothing
    });
    bool forced = false;
    // Ten seconds is below the fifteen PumpUntil allows, so a run that ignored the close is still
    // stopped in time and the failure shows up as forced.
    win32::Timer safety(10000, [&] {
        forced = true;
        form.Script->RequestStop();
    });
    closer.SetEnabled(true);
    safety.SetEnabled(true);
    ::ShowWindow(window, SW_SHOW);
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(window); }, std::chrono::seconds(15)));
    EXPECT_EQ(seenWhenClosing, "First");
    EXPECT_FALSE(forced);
    // Together with forced being false, this shows that the stop came from closing the window.
    EXPECT_TRUE(form.Script->StopRequested);
    EXPECT_FALSE(form.Running());
    EXPECT_TRUE(QuitWasPosted());
}

TEST_F(MainForm, TheInstallPanelsTabOrderAndTheTitleLabelsDrawingOrder) {
    const std::string script = Write("order-test.script", "<end>\r\n");
    TFormMain form(app, dialogs, script);
    auto order = [](HWND panel, std::initializer_list<HWND> wanted) {
        std::vector<HWND> found;
        // GW_CHILD and GW_HWNDNEXT walk the children from the top of the Z order down, which is
        // also the order of the Tab key. Children not in wanted are passed over, so others may lie
        // in between; a wanted one missing from the panel makes found shorter and the comparison
        // fail.
        for (HWND child = ::GetWindow(panel, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            if (std::find(wanted.begin(), wanted.end(), child) != wanted.end()) found.push_back(child);
        }
        return found == std::vector<HWND>(wanted);
    };
    EXPECT_TRUE(order(form.PanelInstall.Handle(), {form.ButtonScript.Handle(), form.Edit1.Handle(),
                                                   form.Memo1.Handle(), form.ButtonAbort.Handle(),
                                                   form.ButtonEdit.Handle()}));
    // Label5 comes first and so lies above Label2; WS_EX_TRANSPARENT has it painted after the
    // siblings beneath it.
    EXPECT_TRUE(order(form.PanelAbout.Handle(), {form.Label5.Handle(), form.Label2.Handle()}));
    EXPECT_TRUE(::GetWindowLongA(form.Label5.Handle(), GWL_EXSTYLE) & WS_EX_TRANSPARENT);
    // Both controls have a place in the order checked above, but without WS_TABSTOP the Tab key
    // passes them by.
    EXPECT_FALSE(::GetWindowLongA(form.ButtonAbort.Handle(), GWL_STYLE) & WS_TABSTOP);
    EXPECT_FALSE(::GetWindowLongA(form.Memo1.Handle(), GWL_STYLE) & WS_TABSTOP);
    EXPECT_FALSE(form.ButtonEdit.Enabled());  // bound as the More... button
    EXPECT_FALSE(form.PanelInstall.Visible());
    EXPECT_TRUE(form.PanelAbout.Visible());
}

}  // namespace
}  // namespace orvo::test
