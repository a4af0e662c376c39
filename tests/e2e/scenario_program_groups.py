"""Start-menu program groups and their shortcuts: silent creation with -NoAsk, the group
prompt and its name test, the selection and create dialogs behind More..., shortcut files
read back with lnkinfo, and the error box when the group's folder is missing."""

import shutil
import subprocess

from e2e_case import Scenario
from e2e_installer import c_path
from e2e_world import SHELL_FOLDERS, WINE, wait_for

PROMPT = "Program group:"
GROUP_BOX = "Program Group selection"


def invalid(name):
    return f"Invalid program group name: \r{name}\rspecify another program group name."


def lnkinfo(path):
    """The shortcut as lnkinfo reads it: its "name: value" lines."""
    report = subprocess.run(["lnkinfo", str(path)], capture_output=True, text=True, check=True).stdout
    fields = {}
    for line in report.splitlines():
        name, colon, value = line.partition(":")
        if colon:
            fields.setdefault(name.strip(), value.strip())
    return fields


class ProgramGroups(Scenario):
    def reg(self, *args):
        return subprocess.run([WINE, "reg", *args], env=self.world.prefix.env, capture_output=True, text=True,
                              timeout=120)

    def programs_value(self):
        """The prefix's Programs folder as the registry names it, or None."""
        return self.world.prefix.registry_text(SHELL_FOLDERS, "Programs")

    def set_programs_value(self, value):
        if value is None:
            self.reg("delete", SHELL_FOLDERS, "/v", "Programs", "/f")
        else:
            self.reg("add", SHELL_FOLDERS, "/v", "Programs", "/d", value, "/f")

    def scratch_programs(self, name, groups):
        """Points the Programs folder at a scratch folder with these groups until the test ends."""
        saved = self.programs_value()
        self.addCleanup(self.set_programs_value, saved)
        folder = self.world.prefix.drive_c() / name
        shutil.rmtree(folder, ignore_errors=True)
        for group in groups:
            (folder / group).mkdir(parents=True)
        (folder / "Loose file.txt").write_text("not a group")
        self.set_programs_value("C:\\" + name)
        return folder

    def prompt(self, lines):
        return self.run_to_prompt(lines, PROMPT)

    def next_is_refused(self, run, name, shot=None):
        """Next with the name in the box: the invalid-name message, answered, and the prompt again."""
        run.click("ButtonScript")
        self.assertEqual(run.message(), invalid(name))
        if shot:
            run.shot(shot)
        run.answer("OK")
        run.back_to_main()

    def retype(self, run, text):
        run.type("Edit1", "{END}" + "{BACK}" * len(run.text("Edit1")) + text)

    def test_no_ask_group_and_items(self):
        programs = c_path(self.world.prefix, self.programs_value())
        group = programs / "OrvoE2E NoAsk"
        shutil.rmtree(group, ignore_errors=True)
        target = self.world.prefix.drive_c() / "OrvoE2E-Items"
        shutil.rmtree(target, ignore_errors=True)
        (target / "bin").mkdir(parents=True)
        for program in ("bin/app.exe", "tool.exe"):
            (target / program).write_bytes(b"MZ")
        run = self.run_script(["<create directory -NoAsk>", "C:\\OrvoE2E-Items",
                               "<create program group -noask>", "OrvoE2E NoAsk",
                               "<create program items>",
                               '"bin\\app.exe" /readme, My App',
                               '"tool.exe" -a "x,y", Tools: Editor, third field',
                               '"not-there.exe", Readme 1.5',
                               "<wait openingtext>", "Done.", "<end>"])
        run.wait_lines("MemoTitle", ["Done."])
        self.assertNotEqual(run.text("Label1"), PROMPT, "no prompt with -NoAsk")
        run.shot("items-written")
        self.assertEqual(sorted(p.name for p in group.iterdir()), [" Editor.lnk", "My App.lnk", "Readme 1.lnk"])
        self.assertFalse((programs / "OrvoE2E NoAsk_X").exists(), "the folder is back under its own name")
        expected = {
            "My App.lnk": ("C:\\OrvoE2E-Items\\bin\\app.exe", "/readme", "My App"),
            " Editor.lnk": ("C:\\OrvoE2E-Items\\tool.exe", '-a "x,y"', "Tools: Editor"),
            "Readme 1.lnk": ("C:\\OrvoE2E-Items\\not-there.exe", "", "Readme 1.5"),
        }
        for name, (path, arguments, description) in expected.items():
            info = lnkinfo(group / name)
            self.assertEqual(info.get("Local path"), path, name)
            self.assertEqual(info.get("Command line arguments"), arguments, name)
            self.assertEqual(info.get("Description"), description, name)
            self.assertEqual(info.get("Working directory"), "C:\\OrvoE2E-Items\\", name)
        run.click("FirstButton")
        self.assertEnds(run)

    def test_invalid_names_are_refused_until_a_valid_one(self):
        programs = c_path(self.world.prefix, self.programs_value())
        for name in ("OrvoE2E Valid", "Bad,Proposal"):
            shutil.rmtree(programs / name, ignore_errors=True)
        # The comma of the proposal could not be typed: the name test refuses it.
        run = self.prompt(["<create program group>", "Bad,Proposal", "<wait message>", "Done.", "<end>"])
        self.assertEqual(run.text("Edit1"), "Bad,Proposal")
        self.assertFalse(run.readonly("Edit1"))
        self.assertTrue(run.enabled("ButtonEdit"), "More... is enabled during the first wait")
        self.next_is_refused(run, "Bad,Proposal", shot="invalid-proposal")
        self.assertFalse(run.enabled("ButtonEdit"), "More... stays disabled while the name is asked again")
        # The key filter refuses the colon, the full stop and the backslash; "~" passes it but
        # not the name test.
        self.retype(run, "Tilde:.\\~")
        self.assertEqual(run.text("Edit1"), "Tilde~")
        self.next_is_refused(run, "Tilde~")
        self.retype(run, "OrvoE2E Valid")
        run.click("ButtonScript")
        run.wait_lines("Memo1", ["Done."])
        self.assertTrue((programs / "OrvoE2E Valid").is_dir())
        self.assertFalse((programs / "Bad,Proposal").exists())
        run.click("ButtonScript")
        self.assertEnds(run)

    def open_group_box(self, run):
        run.click("ButtonEdit")
        return run.dialog(GROUP_BOX)

    def press_and_close(self, run, caption, back_to=None):
        run.driver("click", "Button", caption)
        run.driver("wait-closed", 5000)
        run.driver("use", back_to) if back_to else run.back_to_main()

    def test_more_opens_the_group_dialogs(self):
        folder = self.scratch_programs("OrvoE2E-Programs", ["Tools", "Accessories", "Games"])
        run = self.prompt(["<create program group>", "Proposal", "<wait message>", "Done.", "<end>"])

        # Sorted, the second entry selected; OK copies it into the edit box.
        self.open_group_box(run)
        run.shot("group-box")
        self.assertEqual(run.driver.lines("items", "ListBox", "#0"), ["Accessories", "Games", "Tools"])
        self.assertEqual(run.driver("selected", "ListBox", "#0"), "Games")
        self.assertEqual(run.driver("enabled", "Button", "Create &group"), "1")
        self.press_and_close(run, "&OK")
        self.assertEqual(run.text("Edit1"), "Games")

        # Cancel leaves the edit box as it was.
        self.open_group_box(run)
        self.press_and_close(run, "&Cancel")
        self.assertEqual(run.text("Edit1"), "Games")

        # Create group: without a Programs folder in the registry the group cannot be made.
        group_box = self.open_group_box(run)
        run.driver("click", "Button", "Create &group")
        run.dialog("")
        self.assertEqual(run.driver("visible", "Static", "Create program group"), "1")
        run.driver("type", "Edit", "#0", "OrvoE2E, New:")
        self.assertEqual(run.driver("text", "Edit", "#0"), "OrvoE2E New", "comma and colon are refused")
        self.set_programs_value(None)
        run.driver("click", "Button", "&OK")
        self.assertEqual(run.message(), "Unable to create program group: \r\"Programs\" item not found in registry")
        run.shot("cannot-create")
        run.answer("OK")
        run.driver("use", group_box)
        self.set_programs_value("C:\\OrvoE2E-Programs")

        # Create group again: the group is made, and the list selects it.
        run.driver("click", "Button", "Create &group")
        run.dialog("")
        run.driver("type", "Edit", "#0", "OrvoE2E New")
        self.press_and_close(run, "&OK", back_to=group_box)
        self.assertTrue(wait_for(lambda: run.driver("selected", "ListBox", "#0") == "OrvoE2E New", 10))
        self.assertTrue((folder / "OrvoE2E New").is_dir())
        run.shot("created-in-dialog")
        self.press_and_close(run, "&OK")
        self.assertEqual(run.text("Edit1"), "OrvoE2E New")

        # The close box leaves the dialog's initial result, which the name test refuses.
        self.open_group_box(run)
        run.driver("close")
        run.driver("wait-closed", 5000)
        run.back_to_main()
        self.assertEqual(run.text("Edit1"), "<only initialized>")
        self.next_is_refused(run, "<only initialized>")
        self.retype(run, "Tools")
        run.click("ButtonScript")
        run.wait_lines("Memo1", ["Done."])
        run.click("ButtonScript")
        self.assertEnds(run)

    def test_a_missing_group_folder_shows_the_error_and_keeps_the_window(self):
        programs = c_path(self.world.prefix, self.programs_value())
        shutil.rmtree(programs / "OrvoE2E Missing", ignore_errors=True)
        run = self.run_script(["<create program group -NoAsk>", "OrvoE2E Missing\\Sub",
                               "<create program items>", '"app.exe", App',
                               "<wait openingtext>", "Never shown.", "<end>"])
        self.assertEqual(run.message(), "Path not found.")
        run.shot("error-box")
        self.assertFalse((programs / "OrvoE2E Missing").exists())
        run.answer("OK")
        self.assertStaysOpen(run)
        self.assertNotEqual(run.memo_lines("MemoTitle"), ["Never shown."])
