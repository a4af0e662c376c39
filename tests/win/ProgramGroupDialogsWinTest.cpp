// The program group selection and create dialogs on real windows, over a scratch Programs
// folder, driven by posted clicks, keys and characters.

#include "GuiTestSupport.h"
#include "platform/win32/Win32Application.h"
#include "ShellFolderTestSupport.h"

#include "dialogs/DialogCreateProgramGroup.h"
#include "dialogs/ProgramGroupBox.h"

#include <deque>
#include <fstream>

namespace orvo::test {
namespace {

namespace fs = std::filesystem;

// Runs one step at each tick while messages run, the next only after what the step before
// posted has been handled (a timer ticks only when no posted message waits). A step that
// gives back false runs again at the next tick.
class Steps {
public:
    using Step = std::function<bool()>;
    // The timer ticks only while messages run, so steps set up before ShowModal wait until the
    // dialog's own loop is running.
    explicit Steps(std::deque<Step> steps) : steps_(std::move(steps)) { timer_.SetEnabled(true); }

private:
    void Next() {
        if (steps_.empty()) return timer_.SetEnabled(false);
        // The step stays at the front while it runs and is removed only after it gives back true.
        // It should post its input and return: if it ran messages itself, a tick could enter it a
        // second time.
        if (steps_.front()()) steps_.pop_front();
    }
    std::deque<Step> steps_;
    // Declared after steps_, so the timer is gone before the steps it calls are destroyed.
    win32::Timer timer_{100, [this] { Next(); }};
};

// A step that is done at its first run.
Steps::Step Once(std::function<void()> action) {
    return [action = std::move(action)] {
        action();
        return true;
    };
}

class ProgramGroupDialogs : public ScratchProgramsFolder {
protected:
    void AddGroups(std::initializer_list<const char*> names) {
        for (const char* name : names) fs::create_directory(folder / name);
        // A plain file among the folders: the expected lists leave it out, which shows that only
        // folders count as groups.
        std::ofstream(folder / "Loose.lnk") << "not a group";
    }
    static std::vector<std::string> Items(const TFormProgramGroupBox& box) {
        std::vector<std::string> items;
        for (int i = 0; i < box.ListBox1.Count(); ++i) items.push_back(box.ListBox1.Item(i));
        return items;
    }
    // The dialog in front: the create dialog while it is shown over the selection dialog.
    static HWND ActiveEdit() { return ::FindWindowExA(::GetActiveWindow(), nullptr, "Edit", nullptr); }

    TestForm owner;
    win32::Win32Application app;  // the dialogs' messages go through it
};

TEST_F(ProgramGroupDialogs, TheListIsSortedWithTheSecondEntrySelected) {
    AddGroups({"Tools", "Accessories", "Games"});
    TFormProgramGroupBox box(app);
    std::vector<std::string> items;
    std::string selected;
    // Starts as the opposite of what is expected, so the test fails if the look never took place.
    bool createEnabled = true;
    RECT client{};
    WhenShown look([&] {
        items = Items(box);
        // The groups were added unsorted; index 1 of Accessories, Games, Tools is Games.
        selected = box.ListBox1.Item(box.ListBox1.ItemIndex());
        createEnabled = box.ButtonCreateGroup.Enabled();
        ::GetClientRect(box.Handle(), &client);
        PostClick(box.ButtonOK.Handle());
    });
    EXPECT_EQ(box.ShowModal(), ui::ModalResultOk);
    EXPECT_EQ(items, (std::vector<std::string>{"Accessories", "Games", "Tools"}));
    EXPECT_EQ(selected, "Games");
    EXPECT_FALSE(createEnabled) << "Create group only when allowed";
    EXPECT_EQ(client.bottom, 240);
    EXPECT_EQ(box.SelectedGroup, "Games");
}

// Cancel empties SelectedGroup, the close box leaves the text it had from the start, and a double
// click takes the entry under the mouse.
TEST_F(ProgramGroupDialogs, EachWayOfClosingGivesItsResult) {
    AddGroups({"Tools", "Games"});
    const struct {
        const char* way;
        std::function<void(TFormProgramGroupBox&)> close;
        std::string selectedGroup;
    } cases[] = {
        {"Cancel", [](TFormProgramGroupBox& box) { PostClick(box.ButtonCancel.Handle()); }, ""},
        {"close box", [](TFormProgramGroupBox& box) { ::PostMessageA(box.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); },
         "<only initialized>"},
        {"double click",
         [](TFormProgramGroupBox& box) {
             // A point in the first row, which is Games. The dialog opens with the second entry,
             // Tools, selected, so getting Games shows that the click moved the selection. The
             // four messages are those Windows sends for a real double click.
             const LPARAM first = MAKELPARAM(10, 6);
             ::PostMessageA(box.ListBox1.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, first);
             ::PostMessageA(box.ListBox1.Handle(), WM_LBUTTONUP, 0, first);
             ::PostMessageA(box.ListBox1.Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, first);
             ::PostMessageA(box.ListBox1.Handle(), WM_LBUTTONUP, 0, first);
         },
         "Games"},
    };
    for (const auto& c : cases) {
        TFormProgramGroupBox box(app);
        WhenShown close([&] { c.close(box); });
        box.ShowModal();
        EXPECT_EQ(box.SelectedGroup, c.selectedGroup) << c.way;
    }
}

TEST_F(ProgramGroupDialogs, EnterAndEscapeDoNothing) {
    AddGroups({"Tools", "Games"});
    TFormProgramGroupBox box(app);
    std::string selectedAfterKeys;
    int resultAfterKeys = -1;
    Steps steps({[&] {
                     // Both keys are posted in one step; the next step runs once they have been
                     // handled and finds the dialog still open, with no result set.
                     for (const WPARAM key : {WPARAM{VK_ESCAPE}, WPARAM{VK_RETURN}}) PostKey(::GetFocus(), key);
                     return true;
                 },
                 [&] {
                     selectedAfterKeys = box.SelectedGroup;
                     resultAfterKeys = box.ModalResult();
                     PostClick(box.ButtonCancel.Handle());
                     return true;
                 }});
    box.ShowModal();
    EXPECT_EQ(resultAfterKeys, 0) << "the keys closed the dialog";
    EXPECT_EQ(selectedAfterKeys, "<only initialized>");
    EXPECT_EQ(box.SelectedGroup, "");
}

TEST_F(ProgramGroupDialogs, AnEmptyProgramsFolderListsNothingAndOkFindsNoSelection) {
    TFormProgramGroupBox box(app);
    // No list can have this count, so 0 can only come from a look at the open dialog.
    int count = -1;
    WhenShown ok([&] {
        count = box.ListBox1.Count();
        PostClick(box.ButtonOK.Handle());
    });
    box.ShowModal();
    EXPECT_EQ(count, 0);
    // OK without a selection leaves this text, unlike Cancel, which leaves an empty one.
    EXPECT_EQ(box.SelectedGroup, "<selected not found>");
}

TEST_F(ProgramGroupDialogs, TheCreateDialogTrimsRefusesAndCreatesOnEnter) {
    TFormCreateProgramGroup dialog(app);
    const HWND edit = dialog.EditProgramgroup.Handle();
    std::vector<std::string> seen;
    RECT client{};
    Steps steps({
        Once([&] {
            ::GetClientRect(dialog.Handle(), &client);
            PostChars(edit, "   ");
            PostClick(dialog.ButtonOK.Handle());
        }),
        Once([&] {
            seen.push_back(dialog.EditProgramgroup.Text());  // blank: refused, the blanks gone
            PostChars(edit, ".hidden");
            PostClick(dialog.ButtonOK.Handle());
        }),
        Once([&] {
            seen.push_back(dialog.EditProgramgroup.Text());  // a leading period: refused
            // The refused text is still in the edit; without clearing it the next characters would
            // be added to it.
            dialog.EditProgramgroup.SetText("");
            PostChars(edit, "  My,Gro\\up: 1@~  ");
        }),
        Once([&] {
            // The comma, the backslash and the colon are already gone here, while the outer blanks
            // remain. Those are trimmed on Enter: "  MyGroup 1@~  " becomes the folder "MyGroup
            // 1@~".
            seen.push_back(dialog.EditProgramgroup.Text());
            PostKey(edit, VK_RETURN);
        }),
    });
    EXPECT_EQ(dialog.ShowModal(), ui::ModalResultOk);
    EXPECT_EQ(seen, (std::vector<std::string>{"", ".hidden", "  MyGroup 1@~  "}));
    EXPECT_EQ(dialog.CreatedGroup, "MyGroup 1@~");
    EXPECT_TRUE(fs::is_directory(folder / "MyGroup 1@~"));
    EXPECT_EQ(client.right, 373);
    EXPECT_EQ(client.bottom, 89);
}

TEST_F(ProgramGroupDialogs, EscapeCancelsTheCreateDialog) {
    TFormCreateProgramGroup dialog(app);
    Steps steps({Once([&] {
        // Posted messages are handled in order, so the name is in the edit when Escape arrives.
        // Here Escape closes the dialog, which it does not do in the selection dialog.
        PostChars(dialog.EditProgramgroup.Handle(), "Never");
        PostKey(dialog.EditProgramgroup.Handle(), VK_ESCAPE);
    })});
    EXPECT_EQ(dialog.ShowModal(), ui::ModalResultCancel);
    EXPECT_EQ(dialog.CreatedGroup, "");
    EXPECT_FALSE(fs::exists(folder / "Never"));
}

TEST_F(ProgramGroupDialogs, CreateGroupSelectsTheNewGroupOrTheExistingOneOfAnyCase) {
    AddGroups({"Games", "Tools", "Accessories"});
    for (const std::string& typed : {std::string("New Group"), std::string("games")}) {
        // Typing "games" must end on the existing folder, in that folder's own spelling.
        const std::string expected = typed == "games" ? "Games" : typed;
        TFormProgramGroupBox box(app);
        // Without this the Create group button is disabled and the posted click would open
        // nothing.
        box.AllowCreateGroup = true;
        int looks = 0;
        Steps steps({
            Once([&] { PostClick(box.ButtonCreateGroup.Handle()); }),
            Once([&] {
                // The edit is looked up when the step runs, as the create dialog does not exist
                // while the steps are being set up.
                PostChars(ActiveEdit(), typed);
                PostKey(ActiveEdit(), VK_RETURN);
            }),
            [&] {
                // The list is refilled and searched until the group shows up; OK once it is
                // selected, or after ten seconds, when the result tells what went wrong.
                const int index = box.ListBox1.ItemIndex();
                // The index is tested first because nothing may be selected. In the second pass
                // Games is the second entry and so selected from the start; there the test for the
                // active window holds OK back until the create dialog has closed. The limit of 100
                // looks at 100 ms each makes the ten seconds.
                const bool done =
                    !box.ListBox1.IsShown() || ++looks > 100 ||
                    (index >= 0 && box.ListBox1.Item(index) == expected && ::GetActiveWindow() == box.Handle());
                if (done) PostClick(box.ButtonOK.Handle());
                return done;
            },
        });
        box.ShowModal();
        EXPECT_EQ(box.SelectedGroup, expected);
    }
    EXPECT_TRUE(fs::is_directory(folder / "New Group"));
}

}  // namespace
}  // namespace orvo::test
