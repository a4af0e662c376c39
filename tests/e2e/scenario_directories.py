"""The installation directory: the prompt and its key filter, the directory dialogs behind
More..., silent creation with -NoAsk, subdirectories, and what is left on disk."""

import shutil
from pathlib import Path

from e2e_case import Scenario
from e2e_world import wait_for

PROMPT = "Install directory"
DIR_BOX = "Directory selection"


def same_path(shown, expected):
    """Paths as the user reads them; the drive letter's case is the system's choice."""
    return shown[:1].lower() == expected[:1].lower() and shown[1:] == expected[1:]


class Directories(Scenario):
    def fresh(self, name):
        """A directory on the prefix's drive C that does not exist yet; its Linux path."""
        path = self.world.prefix.drive_c() / name
        shutil.rmtree(path, ignore_errors=True)
        return path

    def prompt(self, lines):
        """The prompt with its edit box shown: the label's text comes first, the box a moment later."""
        run = self.run_to_prompt(lines, PROMPT)
        run.wait_visible("Edit1")
        return run

    def test_prompt_with_typed_characters(self):
        root = self.fresh("OrvoE2E-Typed")
        run = self.prompt(["<create directory>", "C:\\OrvoE2E-Typed", "<wait message>", "Done.", "<end>"])
        self.assertEqual(run.text("Edit1"), "C:\\OrvoE2E-Typed")
        self.assertTrue(run.visible("Edit1") and run.visible("ButtonEdit"))
        self.assertFalse(run.readonly("Edit1"))
        self.assertTrue(run.enabled("ButtonEdit"), "More... is enabled during the prompt")
        # Refused: colon, full stop, an accented letter. Accepted: backslash, backspace, _ ~ - digits.
        run.type("Edit1", "{END}:.\u00e9\\Sub_~-1{BACK}2")
        run.shot("typed")
        self.assertEqual(run.text("Edit1"), "C:\\OrvoE2E-Typed\\Sub_~-2")
        run.click("ButtonScript")
        run.wait_lines("Memo1", ["Done."])
        run.shot("created")
        self.assertTrue((root / "Sub_~-2").is_dir())
        self.assertFalse(run.enabled("ButtonEdit"), "More... is disabled again after the prompt")
        run.click("ButtonScript")
        self.assertEnds(run)

    def test_more_opens_the_directory_dialog(self):
        root = self.fresh("OrvoE2E-Dialog")
        (root / "Existing").mkdir(parents=True)
        run = self.prompt(["<create directory>", "C:\\OrvoE2E-Dialog\\Default", "<wait message>", "Done.", "<end>"])

        # Cancel leaves the edit box as it was.
        self.open_dir_box(run)
        run.shot("dialog")
        self.assertEqual(run.driver("enabled", "Button", "Create &Dir"), "1")
        self.assertEqual(run.driver("visible", "Static", "Double-click a directory to select it"), "1")
        self.assertIn("OrvoE2E-Dialog", run.driver.lines("items", "ListBox", "#0"))
        self.press_and_close(run, "&Cancel")
        self.assertEqual(run.text("Edit1"), "C:\\OrvoE2E-Dialog\\Default")

        # Double-clicks go down the tree; OK fills the edit box.
        self.open_dir_box(run)
        self.double_click(run, "OrvoE2E-Dialog")
        self.double_click(run, "Existing")
        run.shot("navigated")
        self.press_and_close(run, "&OK")
        self.assertTrue(same_path(run.text("Edit1"), "C:\\OrvoE2E-Dialog\\Existing\\"), run.text("Edit1"))

        # Create Dir makes a directory below the one shown, and the list shows it as current.
        dir_box = self.open_dir_box(run)
        self.double_click(run, "OrvoE2E-Dialog")
        run.driver("click", "Button", "Create &Dir")
        run.dialog_ending("\\OrvoE2E-Dialog")
        self.assertEqual(run.driver("visible", "Static", "Create new directory"), "1")
        run.driver("type", "Edit", "#0", "New Dir:\\")
        run.shot("create-dir")
        self.assertEqual(run.driver("text", "Edit", "#0"), "New Dir", "colon and backslash are refused")
        self.press_and_close(run, "&OK", back_to=dir_box)
        self.assertTrue(wait_for(lambda: run.driver("selected", "ListBox", "#0") == "New Dir", 5))
        self.assertTrue((root / "New Dir").is_dir())
        run.shot("created-in-dialog")
        self.press_and_close(run, "&OK")
        self.assertTrue(same_path(run.text("Edit1"), "C:\\OrvoE2E-Dialog\\New Dir\\"), run.text("Edit1"))

        run.click("ButtonScript")
        run.wait_lines("Memo1", ["Done."])
        self.assertEqual(sorted(p.name for p in root.iterdir()), ["Existing", "New Dir"],
                         "the proposed directory was not created")
        run.click("ButtonScript")
        self.assertEnds(run)

    def open_dir_box(self, run):
        run.click("ButtonEdit")
        return run.dialog(DIR_BOX)

    def double_click(self, run, entry):
        """Double-clicks a directory of the list; the list then shows it as the current one."""
        run.driver("double-click", "ListBox", "#0", entry)
        if not wait_for(lambda: run.driver("selected", "ListBox", "#0") == entry, 5):
            self.fail(f"the directory list never showed {entry} as current")

    def press_and_close(self, run, caption, back_to=None):
        """Presses a dialog's button; the dialog closes and the window behind it is current again."""
        run.driver("click", "Button", caption)
        run.driver("wait-closed", 5000)
        if back_to:
            run.driver("use", back_to)
        else:
            run.back_to_main()

    def test_no_ask_creates_nested_directories_silently(self):
        root = self.fresh("OrvoE2E-NoAsk")
        run = self.run_script(["<create directory -NoAsk>", "C:\\OrvoE2E-NoAsk\\A\\B",
                               "<create subdirectory>", "Data\\Deep",
                               "<create subdirectory>", "Docs",
                               "<wait openingtext>", "Done.", "<end>"])
        run.wait_lines("MemoTitle", ["Done."])
        self.assertNotEqual(run.text("Label1"), PROMPT, "no prompt with -NoAsk")
        left = sorted(str(p.relative_to(root)) for p in root.rglob("*"))
        self.assertEqual(left, ["A", "A/B", "A/B/Data", "A/B/Data/Deep", "A/B/Docs"])
        run.click("FirstButton")
        self.assertEnds(run)

    def test_failures(self):
        root = self.fresh("OrvoE2E-Fail")
        (root / "Good").mkdir(parents=True)
        for folder in (root, root / "Good"):
            (folder / "Blocker").write_text("a file where a directory should go")
        run = self.run_script(["<create directory -NoAsk>", "C:\\OrvoE2E-Fail\\Blocker\\In",
                               "<create subdirectory>", "Blocker\\Sub",
                               "<wait message>", "Never shown.", "<end>"])
        # The silent creation fails: the message, then the prompt with the script's directory.
        self.assertEqual(run.message(), "Unable to create directory\rC:\\OrvoE2E-Fail\\Blocker\\In\\\r\r"
                                        "specify another directory.")
        run.shot("cannot-create")
        run.answer("OK")
        run.back_to_main()
        run.click("FirstButton")
        run.wait_text("Label1", PROMPT)
        self.assertEqual(run.text("Edit1"), "C:\\OrvoE2E-Fail\\Blocker\\In")
        run.type("Edit1", "{END}" + "{BACK}" * len("Blocker\\In") + "Good")
        run.click("ButtonScript")
        # The subdirectory cannot be made: its message, and the run ends.
        self.assertEqual(run.message(), "Unable to create directory\rC:\\OrvoE2E-Fail\\Good\\Blocker\\Sub\\\r")
        run.answer("OK")
        self.assertEnds(run)

    def test_directories_without_a_drive_land_on_the_windows_drive(self):
        # The installer runs with its current directory on drive Z: (the build folder); a
        # directory without a drive still goes to the Windows directory's drive C:, and the
        # subdirectory follows it there.
        silent, typed = self.fresh("OrvoE2E-NoDrive"), self.fresh("OrvoE2E-TypedNoDrive")
        for name in ("OrvoE2E-NoDrive", "OrvoE2E-TypedNoDrive"):
            shutil.rmtree(Path("/") / name, ignore_errors=True)  # left by a run of a build without the rule
        run = self.prompt(["<create directory -NoAsk>", "\\OrvoE2E-NoDrive",
                           "<create subdirectory>", "Data",
                           "<create directory>", "C:\\Proposed",
                           "<create subdirectory>", "Docs",
                           "<wait message>", "Done.", "<end>"])
        self.assertTrue((silent / "Data").is_dir())
        run.type("Edit1", "{END}" + "{BACK}" * len("C:\\Proposed") + "\\OrvoE2E-TypedNoDrive")
        run.click("ButtonScript")
        run.wait_lines("Memo1", ["Done."])
        self.assertTrue((typed / "Docs").is_dir())
        for name in ("OrvoE2E-NoDrive", "OrvoE2E-TypedNoDrive"):
            self.assertFalse((Path("/") / name).exists(), f"{name} was made on the current drive, Z:")
        run.click("ButtonScript")
        self.assertEnds(run)

    def test_no_directory_at_all(self):
        # A silent creation without its directory: a script error, and the window stays open.
        run = self.run_script(["<create directory -NoAsk>", "<wait message>", "Never shown.", "<end>"])
        self.assertEqual(run.message(), "Script error: <create directory -NoAsk> needs the directory to create "
                                        "on the line after it.")
        run.shot("script-error")
        run.answer("OK")
        run.main_window()
        self.assertStaysOpen(run, 1.0)
        run.click("FirstButton")
        run.wait_visible("ButtonAbort")
        run.click("ButtonAbort")
        run.answer("&Yes")
        self.assertEnds(run)

    def test_an_emptied_edit_box_is_asked_again(self):
        root = self.fresh("OrvoE2E-AfterEmpty")
        run = self.prompt(["<create directory>", "C:\\OrvoE2E-AfterEmpty", "<wait message>", "Done.", "<end>"])
        run.type("Edit1", "{END}" + "{BACK}" * len("C:\\OrvoE2E-AfterEmpty"))
        run.click("ButtonScript")
        self.assertEqual(run.message(), "Please enter a directory.")
        run.answer("OK")
        run.back_to_main()
        run.wait_text("Label1", PROMPT)
        self.assertEqual(run.text("Edit1"), "C:\\OrvoE2E-AfterEmpty")
        run.click("ButtonScript")
        run.wait_lines("Memo1", ["Done."])
        self.assertTrue(root.is_dir())
        run.click("ButtonScript")
        self.assertEnds(run)
