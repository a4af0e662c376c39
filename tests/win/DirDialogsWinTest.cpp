// The directory selection and create-directory dialogs on real windows and the real file
// system, driven by posted clicks, keys and characters.

#include "GuiTestSupport.h"
#include "platform/win32/Win32Application.h"

#include "dialogs/DialogCreateDir.h"
#include "dialogs/DirBox.h"
#include "dialogs/Win32DialogFactory.h"
#include "platform/Errors.h"
#include "platform/win32/DirectoryListing.h"
#include "platform/win32/ExceptionHandler.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace orvo::test {
namespace {

namespace fs = std::filesystem;

// Runs the directory dialogs modally and checks what they show, what they return and what they
// leave in their fields. ShowModal does not come back until the dialog closes, so a test sets up a
// WhenShown first; its timer fires inside the dialog's own message loop, reads the live controls
// and posts input that the loop then handles in order. That input has to end by closing the
// dialog, or the test would hang in ShowModal. The folder tree and the application object are made
// anew for each fixture test, while the key filter at the end is called directly, without a
// window.
class DirDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        // Made out of order, so the list cannot pass by showing them as created; "deep" lies a
        // level lower and must not be listed for the start folder.
        fs::create_directories(folder / "beta");
        fs::create_directories(folder / "Alpha");
        fs::create_directories(folder / "gamma" / "deep");
    }
    void TearDown() override { fs::remove_all(folder); }

    // The folder as the list shows it: absolute, without a trailing backslash.
    std::string Folder() const { return folder.string(); }

    // Posts a double click on the list's entry at index.
    static void PostDoubleClick(const TFormDirBox& box, int index) {
        // Takes rows as 16 pixels high and the list as not scrolled: index 5 gives y = 5 * 16 + 8
        // = 88, the middle of the sixth row.
        const LPARAM point = MAKELPARAM(20, index * 16 + 8);
        ::PostMessageA(box.DirList.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, point);
        ::PostMessageA(box.DirList.Handle(), WM_LBUTTONUP, 0, point);
        ::PostMessageA(box.DirList.Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, point);
        ::PostMessageA(box.DirList.Handle(), WM_LBUTTONUP, 0, point);
    }

    TestForm owner;
    win32::Win32Application app;  // the dialogs' messages go through it
    // The process id keeps parallel test processes apart. Tests within one process reuse the path,
    // so TearDown has to empty it.
    fs::path folder = fs::temp_directory_path() / ("orvo-dirbox-" + std::to_string(::GetCurrentProcessId()));
};

TEST_F(DirDialogs, TheListShowsThePathFromTheRootThenTheSortedSubdirectories) {
    TFormDirBox box(app);
    box.Directory = Folder() + "\\";
    std::vector<std::string> items;
    // The entries are copied while the dialog is open; the checks after ShowModal work on the
    // copy.
    WhenShown look([&] {
        for (int i = 0; i < box.DirList.ItemCount(); ++i) items.push_back(box.DirList.Item(i));
        PostClick(box.ButtonCancel.Handle());
    });
    box.ShowModal();
    const std::vector<std::string> levels = win32::PathLevels(Folder());
    // The three are Alpha, beta and gamma. A listed "deep" or a doubled last level from the
    // trailing backslash would break the count.
    ASSERT_EQ(items.size(), levels.size() + 3);
    EXPECT_EQ(std::vector<std::string>(items.begin(), items.begin() + static_cast<long>(levels.size())), levels);
    // Drops the drive letter, which depends on where the temporary folder is; the first entry must
    // be a drive's root.
    EXPECT_EQ(items[0].substr(1), ":\\");
    EXPECT_EQ(std::vector<std::string>(items.end() - 3, items.end()), (std::vector<std::string>{"Alpha", "beta", "gamma"}));
}

TEST_F(DirDialogs, OkGivesTheChosenDirectoryWithOneTrailingBackslash) {
    const struct {
        const char* name;
        int levelsUp;         // double-click a path entry this many levels above the start
        const char* subdirectory;  // or double-click this subdirectory (when levelsUp is 0)
    } cases[] = {{"no navigation", 0, nullptr}, {"a subdirectory", 0, "gamma"}, {"the parent", 1, nullptr}};
    for (const auto& c : cases) {
        TFormDirBox box(app);
        box.Directory = Folder();
        WhenShown choose([&] {
            // The path entries come first, root at 0 and the start directory last. With three of
            // them the start is entry 2, its parent is 3 - 1 - 1 = 1, and Alpha, beta and gamma
            // are 3, 4 and 5, so gamma is pathEntries + 2.
            const int pathEntries = static_cast<int>(win32::PathLevels(Folder()).size());
            if (c.levelsUp) PostDoubleClick(box, pathEntries - 1 - c.levelsUp);
            if (c.subdirectory) PostDoubleClick(box, pathEntries + 2);
            PostClick(box.ButtonOK.Handle());
        });
        EXPECT_EQ(box.ShowModal(), ui::ModalResultOk) << c.name;
        fs::path expected = folder;
        if (c.levelsUp) expected = folder.parent_path();
        if (c.subdirectory) expected /= c.subdirectory;
        // The directory went in without a trailing backslash, so OK adds it even when nothing was
        // navigated.
        EXPECT_EQ(box.Directory, expected.string() + "\\") << c.name;
    }
}

TEST_F(DirDialogs, CancelTheCloseBoxAndEscapeGiveModalResult2) {
    const std::function<void(TFormDirBox&)> ways[] = {
        [](TFormDirBox& box) { PostClick(box.ButtonCancel.Handle()); },
        [](TFormDirBox& box) { ::PostMessageA(box.Handle(), WM_CLOSE, 0, 0); },
        [](TFormDirBox& box) { PostKey(box.DirList.Handle(), VK_ESCAPE); },
    };
    for (const auto& way : ways) {
        TFormDirBox box(app);
        box.Directory = Folder();
        WhenShown cancel([&] {
            // The first entry after the path levels. Navigating before cancelling shows what
            // cancelling does to a directory already changed.
            PostDoubleClick(box, static_cast<int>(win32::PathLevels(Folder()).size()));  // "Alpha"
            way(box);
        });
        EXPECT_EQ(box.ShowModal(), ui::ModalResultCancel);
        // Cancelling does not bring back the starting directory: the field keeps the last one
        // navigated to, here without the trailing backslash that OK adds. Callers have to go by
        // the modal result.
        EXPECT_EQ(box.Directory, (folder / "Alpha").string());
    }
}

TEST_F(DirDialogs, ChoosingADriveInTheDriveBoxShowsThatDrive) {
    TFormDirBox box(app);
    box.Directory = Folder();
    WhenShown choose([&] {
        // A typed letter makes the combo box select the entry starting with it, and the directory
        // list has to follow.
        PostChars(box.DriveCombo.Handle(), "z");  // Wine's drive for the host's file system
        PostClick(box.ButtonOK.Handle());
    });
    EXPECT_EQ(box.ShowModal(), ui::ModalResultOk);
    EXPECT_EQ(box.DriveCombo.Drive(), 'z');
    // Compared without regard to case, since only the drive box is held to a lower-case letter.
    // The cast keeps a negative char away from tolower, which is undefined for it.
    EXPECT_EQ(std::tolower(static_cast<unsigned char>(box.DirList.Item(0)[0])), 'z');
    EXPECT_EQ(std::tolower(static_cast<unsigned char>(box.Directory[0])), 'z');
    EXPECT_EQ(box.Directory.back(), '\\');
}

TEST_F(DirDialogs, TheFieldsSetTheCaptionLabelsButtonAndClientSize) {
    TFormDirBox box(app);
    // The defaults are checked before the fields are set, and the new values must be in place
    // before ShowModal, when the window is looked at.
    EXPECT_EQ(box.Title, "Directory selection");
    EXPECT_EQ(box.Title3, "Double-click a directory to select it");
    EXPECT_FALSE(box.AllowCreateDir);
    EXPECT_FALSE(box.Directory.empty());
    box.Title = "New location";
    box.Title2 = "Double click a directory";
    box.Title3 = "to select a new location";
    box.AllowCreateDir = true;
    box.Directory = Folder();
    char caption[64] = {};
    RECT client{};
    bool createEnabled = false;
    WhenShown look([&] {
        ::GetWindowTextA(box.Handle(), caption, sizeof caption);
        ::GetClientRect(box.Handle(), &client);
        // Read while the dialog is up, to see that AllowCreateDir reached the button.
        createEnabled = box.ButtonCreateDir.Enabled();
        PostClick(box.ButtonCancel.Handle());
    });
    box.ShowModal();
    EXPECT_STREQ(caption, "New location");
    EXPECT_EQ(box.LabelTitle2.Caption(), "Double click a directory");
    EXPECT_EQ(box.LabelTitle3.Caption(), "to select a new location");
    EXPECT_TRUE(createEnabled);
    // A client rectangle starts at 0, 0, so right and bottom are its width and height.
    EXPECT_EQ(client.right, 389);
    EXPECT_EQ(client.bottom, 215);
}

TEST_F(DirDialogs, ADriveThatIsNotReadyIsReportedAndTheDriveBoxGoesBackToC) {
    std::vector<std::string> caughtOutside;
    // Stands for the handler in force outside the dialog. It must receive nothing while the dialog
    // is open and take over again afterwards.
    win32::SetExceptionHandler([&](std::exception_ptr e) { caughtOutside.push_back(win32::ExceptionMessage(e)); });
    // Needed before the errors are raised: it presses OK in the message boxes, which would
    // otherwise wait for a user.
    MessageBoxWatcher watcher;
    TFormDirBox box(app);
    box.Directory = Folder();
    char driveAfter = 0;
    WhenShown fail([&] {
        // Raises the error directly instead of needing a real drive that is not ready. Code 21
        // leads to the drive message, while the second, general error is shown with its own text.
        win32::HandleException(std::make_exception_ptr(InOutError("The device is not ready.", 21)));
        win32::HandleException(std::make_exception_ptr(OrvoError("Something else")));
        driveAfter = box.DriveCombo.Drive();
        PostClick(box.ButtonOK.Handle());
    });
    EXPECT_EQ(box.ShowModal(), ui::ModalResultOk);
    const char drive = static_cast<char>(std::toupper(static_cast<unsigned char>(Folder()[0])));
    // The drive message names the folder's drive in upper case, and the general text gains a full
    // stop: "Something else" becomes "Something else."
    EXPECT_EQ(watcher.texts, (std::vector<std::string>{std::string("Drive:  ") + drive + ": not ready.",
                                                       "Something else."}));
    EXPECT_EQ(driveAfter, 'c');
    EXPECT_TRUE(caughtOutside.empty());
    // Once the dialog is closed, the handler in force before is back.
    win32::HandleException(std::make_exception_ptr(OrvoError("after")));
    EXPECT_EQ(caughtOutside, (std::vector<std::string>{"after"}));
    // The handler refers to caughtOutside, a local of this test, so it must be gone before the
    // test returns.
    win32::SetExceptionHandler(nullptr);
}

TEST_F(DirDialogs, TheFactoryMakesTheDirectoryDialog) {
    Win32DialogFactory factory(app);
    auto dialog = factory.CreateDirBox();
    // The cast gives null for a dialog of another type, so this checks the concrete class behind
    // the factory's result.
    EXPECT_NE(dynamic_cast<TFormDirBox*>(dialog.get()), nullptr);
}

TEST_F(DirDialogs, CreateDirMakesOneLevelAndEnterConfirmsIt) {
    TFormCreateDirectory dialog(app);
    EXPECT_EQ(dialog.BaseDirectory, "c:\\");
    dialog.BaseDirectory = Folder();
    char caption[MAX_PATH] = {};
    RECT client{};
    WhenShown type([&] {
        ::GetWindowTextA(dialog.Handle(), caption, sizeof caption);
        ::GetClientRect(dialog.Handle(), &client);
        // The filter drops the colon, the backslash and the asterisk as they are typed, which
        // leaves "New Folder"; the blank stays.
        PostChars(dialog.EditDirectory.Handle(), "New:\\ Folder*");
        PostKey(dialog.EditDirectory.Handle(), VK_RETURN);
    });
    EXPECT_EQ(dialog.ShowModal(), ui::ModalResultOk);
    EXPECT_EQ(caption, Folder());
    EXPECT_EQ(client.right, 387);
    EXPECT_EQ(client.bottom, 88);
    EXPECT_EQ(dialog.EditDirectory.Text(), "New Folder");
    // On success BaseDirectory changes from the parent to the directory just made, which is how
    // the caller learns the result.
    EXPECT_EQ(dialog.BaseDirectory, (folder / "New Folder").string());
    EXPECT_TRUE(fs::is_directory(folder / "New Folder"));
}

TEST_F(DirDialogs, CreateDirReportsAFailureAndClosesAsCancelled) {
    MessageBoxWatcher watcher;
    TFormCreateDirectory dialog(app);
    // Given with a trailing backslash here and without one in the test before; the path in the
    // message must still have a single separator.
    dialog.BaseDirectory = Folder() + "\\";
    WhenShown type([&] {
        // SetUp has already made "beta", so creating it fails.
        PostChars(dialog.EditDirectory.Handle(), "beta");
        PostClick(dialog.ButtonOK.Handle());
    });
    EXPECT_EQ(dialog.ShowModal(), ui::ModalResultCancel);
    EXPECT_EQ(watcher.texts, (std::vector<std::string>{"Unable to create \r" + (folder / "beta").string()}));
    // After a failure BaseDirectory stays exactly as it was given, trailing backslash included.
    EXPECT_EQ(dialog.BaseDirectory, Folder() + "\\");
}

TEST_F(DirDialogs, EscapeInTheNameBoxCancels) {
    TFormCreateDirectory dialog(app);
    dialog.BaseDirectory = Folder();
    WhenShown type([&] {
        PostChars(dialog.EditDirectory.Handle(), "x");
        PostKey(dialog.EditDirectory.Handle(), VK_ESCAPE);
    });
    EXPECT_EQ(dialog.ShowModal(), ui::ModalResultCancel);
    // Cancelling must leave the disk alone even though a valid name was typed.
    EXPECT_FALSE(fs::exists(folder / "x"));
}

TEST(DirectoryNameKeys, OneLevelNamesOnly) {
    // Backspace is in the list because it arrives as a character too; refusing it would stop the
    // user from correcting the name.
    for (char c : std::string("\b -.09@AZ_az~")) EXPECT_TRUE(IsDirectoryNameKey(c)) << int(c);
    // Besides the characters Windows forbids in names, the filter refuses control characters other
    // than backspace, and the comma, semicolon and apostrophe.
    for (char c : std::string(":\\/*?\"<>|\t\r,;'")) EXPECT_FALSE(IsDirectoryNameKey(c)) << int(c);
    // A character beyond ASCII, negative where char is signed.
    EXPECT_FALSE(IsDirectoryNameKey('\xE9'));
}

}  // namespace
}  // namespace orvo::test
