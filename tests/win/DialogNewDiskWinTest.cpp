// The next-disk dialog on real windows, with the directory dialog its Change opens, driven by
// posted clicks while its modal loop runs.

#include "GuiTestSupport.h"
#include "platform/win32/Win32Application.h"

#include "dialogs/DialogNewDisk.h"
#include "dialogs/Win32DialogFactory.h"
#include "util/OrvoFileAndShellUtil.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace orvo::test {
namespace {

namespace fs = std::filesystem;

// The directory dialog that Change opens, once it is shown; null before.
HWND DirectoryDialog() {
    // Found by its title alone, whatever its window class. The window exists before it is shown,
    // so visibility is checked too, to keep a step from clicking too early.
    const HWND dialog = ::FindWindowA(nullptr, "New location");
    return dialog && ::IsWindowVisible(dialog) ? dialog : nullptr;
}

// A step that clicks a button at once.
std::function<bool()> Click(HWND button) {
    // The handle is copied when the step is built, so the dialog and its button must exist by
    // then. A step returns true when it is done and false to be tried again.
    return [button] {
        PostClick(button);
        return true;
    };
}

// The caption must include its ampersand, as in "&OK", because the window text contains it. Only
// direct children of the dialog are searched.
HWND ButtonOf(HWND dialog, const char* caption) { return ::FindWindowExA(dialog, nullptr, "Button", caption); }

// Clicks a button of the directory dialog once it is open.
std::function<bool()> InDirectoryDialogClick(const char* caption) {
    // Keeps the pointer and not the text, so the caption must outlive the steps, as the string
    // literals passed here do.
    return [caption] {
        const HWND dialog = DirectoryDialog();
        if (!dialog) return false;
        PostClick(ButtonOf(dialog, caption));
        return true;
    };
}

// Supplies the owner form, the application the dialogs run on and a folder with one subfolder,
// disk2. Folder() has no trailing backslash; tests add one where they need the dialog's own form.
class NextDiskDialog : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(folder / "disk2"); }
    void TearDown() override { fs::remove_all(folder); }

    std::string Folder() const { return folder.string(); }

    TestForm owner;
    win32::Win32Application app;  // the dialogs' messages go through it
    fs::path folder = fs::temp_directory_path() / ("orvo-nextdisk-" + std::to_string(::GetCurrentProcessId()));
};

TEST_F(NextDiskDialog, ShowsTheNeededFileAtItsDesignedPlaceAndSize) {
    TFormDialogNextDisk dialog(app);
    std::string programDirectory = ProgramDirectory();
    // The program directory ends with a backslash, while the dialog's default location is expected
    // without one.
    programDirectory.pop_back();
    EXPECT_EQ(dialog.Location, programDirectory);
    EXPECT_EQ(dialog.NeededFile, "");
    dialog.Location = Folder() + "\\";
    dialog.NeededFile = "data\\part2.ca_";
    char caption[64] = {};
    RECT client{}, frame{};
    // ShowModal does not return until the dialog is ended, so this callback gathers the values
    // while it is open and then clicks OK. They are checked after the loop.
    WhenShown look([&] {
        ::GetWindowTextA(dialog.Handle(), caption, sizeof caption);
        ::GetClientRect(dialog.Handle(), &client);
        ::GetWindowRect(dialog.Handle(), &frame);
        PostClick(dialog.ButtonOK.Handle());
    });
    EXPECT_EQ(dialog.ShowModal(), ui::ModalResultOk);
    EXPECT_STREQ(caption, "Insert next disk");
    // A client rectangle starts at 0,0, so right and bottom are the width and height. The frame is
    // in screen coordinates and gives the dialog's position.
    EXPECT_EQ(client.right, 251);
    EXPECT_EQ(client.bottom, 178);
    EXPECT_EQ(frame.left, 221);
    EXPECT_EQ(frame.top, 216);
    EXPECT_EQ(dialog.LabelNeededFile.Caption(), "data\\part2.ca_");
    EXPECT_EQ(dialog.Label1.Caption(), "Insert the next disk to continue");
    EXPECT_EQ(dialog.Label3.Caption(), "is in a different location, press change:");
    EXPECT_EQ(dialog.ButtonChange.Caption(), "Ch&ange");
    EXPECT_EQ(dialog.Location, Folder() + "\\");  // OK changes no location
}

TEST_F(NextDiskDialog, CancelAsksFirstAndNoKeepsTheDialogOpen) {
    MessageBoxWatcher watcher({IDNO, IDYES});
    TFormDialogNextDisk dialog(app);
    bool openAfterNo = false;
    // Waits until the first question has been answered with No and the dialog is active again. A
    // click posted earlier could reach it while the message box still blocks it.
    Steps steps({Click(dialog.ButtonCancel.Handle()), [&] {
                     if (watcher.texts.size() != 1 || ::GetActiveWindow() != dialog.Handle()) return false;
                     openAfterNo = ::IsWindowVisible(dialog.Handle()) != 0;
                     PostClick(dialog.ButtonCancel.Handle());
                     return true;
                 }});
    EXPECT_EQ(dialog.ShowModal(), ui::ModalResultCancel);
    EXPECT_TRUE(openAfterNo);
    // The question must come on both clicks: a No does not make the next Cancel go through
    // unasked.
    EXPECT_EQ(watcher.texts, std::vector<std::string>(2, "Are you sure you want to abort the installation procedure?"));
}

TEST_F(NextDiskDialog, EnterAndEscapeDoNothing) {
    MessageBoxWatcher watcher;
    TFormDialogNextDisk dialog(app);
    bool openAfterKeys = false;
    Steps steps({[&] {
                     for (const WPARAM key : {WPARAM{VK_ESCAPE}, WPARAM{VK_RETURN}}) PostKey(::GetFocus(), key);
                     return true;
                 },
                 [&] {
                     // Looked at in a step after the one that posts the keys, so that they can be
                     // handled first. A modal result of 0 means that nothing has ended the dialog
                     // yet.
                     openAfterKeys = dialog.ModalResult() == 0 && ::IsWindowVisible(dialog.Handle());
                     PostClick(dialog.ButtonOK.Handle());
                     return true;
                 }});
    EXPECT_EQ(dialog.ShowModal(), ui::ModalResultOk);
    EXPECT_TRUE(openAfterKeys);
    EXPECT_TRUE(watcher.texts.empty()) << "Escape asked no question and ended nothing";
}

TEST_F(NextDiskDialog, TheCloseBoxCancelsWithoutAQuestion) {
    MessageBoxWatcher watcher;
    TFormDialogNextDisk dialog(app);
    // Posts what the close box leads to. Unlike the Cancel button it ends the dialog at once, so
    // the watcher must see no message box.
    WhenShown close([&] { ::PostMessageA(dialog.Handle(), WM_CLOSE, 0, 0); });
    EXPECT_EQ(dialog.ShowModal(), ui::ModalResultCancel);
    EXPECT_TRUE(watcher.texts.empty());
}

TEST_F(NextDiskDialog, ChangeEndsWithOkAndTheDirectoryChosenThere) {
    TFormDialogNextDisk dialog(app);
    dialog.Location = Folder();
    // Both flags start as the opposite of what is expected, so the checks fail if the step that
    // sets them never runs.
    bool createDirEnabled = true;
    bool titlesShown = false;
    Steps steps({Click(dialog.ButtonChange.Handle()),
                 [&] {
                     const HWND box = DirectoryDialog();
                     if (!box) return false;
                     createDirEnabled = ::IsWindowEnabled(ButtonOf(box, "Create &Dir")) != 0;
                     titlesShown = ::FindWindowExA(box, nullptr, "Static", "Double click a directory") &&
                                   ::FindWindowExA(box, nullptr, "Static", "to select a new location");
                     return true;
                 },
                 InDirectoryDialogClick("&OK")});
    EXPECT_EQ(dialog.ShowModal(), ui::ModalResultOk);
    EXPECT_FALSE(createDirEnabled);
    EXPECT_TRUE(titlesShown);
    // The location went in without a trailing backslash and comes back with one, even though the
    // directory itself was just confirmed.
    EXPECT_EQ(dialog.Location, Folder() + "\\");
    char caption[MAX_PATH] = {};
    ::GetWindowTextA(dialog.Handle(), caption, sizeof caption);
    // The chosen directory also becomes the dialog's caption, which can still be read because the
    // window outlives its modal loop.
    EXPECT_EQ(caption, Folder() + "\\");
}

TEST_F(NextDiskDialog, ACancelledChangeLeavesTheDialogOpenWithItsLocation) {
    TFormDialogNextDisk dialog(app);
    dialog.Location = Folder() + "\\disk2\\";
    Steps steps({Click(dialog.ButtonChange.Handle()), InDirectoryDialogClick("&Cancel"), [&] {
                     // The dialog becomes active again only once the directory dialog has closed,
                     // so OK is not clicked before that.
                     if (::GetActiveWindow() != dialog.Handle()) return false;
                     PostClick(dialog.ButtonOK.Handle());
                     return true;
                 }});
    EXPECT_EQ(dialog.ShowModal(), ui::ModalResultOk);
    // Proves that the directory dialog was really opened and cancelled, since an unchanged
    // location alone would not show it.
    EXPECT_TRUE(steps.Done());
    EXPECT_EQ(dialog.Location, Folder() + "\\disk2\\");
}

// Wine finds the share \\orvo-server\disks in its prefix, under dosdevices\unc.
TEST_F(NextDiskDialog, ANetworkLocationOpensInTheDirectoryDialogWithNoDriveChosen) {
    std::string share = std::string("Z:") + std::getenv("WINEPREFIX") + "/dosdevices/unc/orvo-server/disks";
    for (char& c : share) {
        if (c == '/') c = '\\';
    }
    fs::create_directories(fs::path(share) / "disk1" / "sub");
    TFormDialogNextDisk dialog(app);
    dialog.Location = "\\\\orvo-server\\disks\\disk1\\";
    std::vector<std::string> items;
    LRESULT driveChosen = 0;
    Steps steps({Click(dialog.ButtonChange.Handle()),
                 [&] {
                     const HWND box = DirectoryDialog();
                     if (!box) return false;
                     const HWND list = ::FindWindowExA(box, nullptr, "ListBox", nullptr);
                     // Copies the list while the directory dialog is open, because its controls
                     // are gone once the next step has clicked OK.
                     for (int i = 0; i < ::SendMessageA(list, LB_GETCOUNT, 0, 0); ++i) {
                         char item[MAX_PATH] = {};
                         ::SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item));
                         items.emplace_back(item);
                     }
                     driveChosen =
                         ::SendMessageA(::FindWindowExA(box, nullptr, "ComboBox", nullptr), CB_GETCURSEL, 0, 0);
                     return true;
                 },
                 InDirectoryDialogClick("&OK")});
    EXPECT_EQ(dialog.ShowModal(), ui::ModalResultOk);
    // Removes the whole orvo-server folder, which lies in the Wine prefix and not in the fixture's
    // folder. It is done before the checks, so that no failure can leave it behind.
    fs::remove_all(fs::path(share).parent_path());
    // The share stands where a drive's root would, then the opened folder, then its subfolders.
    EXPECT_EQ(items, (std::vector<std::string>{"\\\\orvo-server\\disks\\", "disk1", "sub"}));
    // CB_ERR means that no entry is selected, as a share belongs to no drive letter. The variable
    // starts at 0, a valid index, so a step that did not run would show.
    EXPECT_EQ(driveChosen, CB_ERR);
    EXPECT_EQ(dialog.Location, "\\\\orvo-server\\disks\\disk1\\");
}

TEST_F(NextDiskDialog, TheFactoryMakesTheNextDiskDialog) {
    Win32DialogFactory factory(app);
    // The temporary that owns the dialog lives until the end of this statement, so the raw pointer
    // is only compared and not kept.
    EXPECT_NE(dynamic_cast<TFormDialogNextDisk*>(factory.CreateDialogNextDisk().get()), nullptr);
}

}  // namespace
}  // namespace orvo::test
