"""Deleting files and trees: the box for missing names and its three answers, a tree with
links that lead out of it, whose removal fails with the window left open, a read-only file,
which stays, and the user's Documents under another spelling, which are refused."""

import re
import shutil
import subprocess

from e2e_case import Scenario
from e2e_driver import DriverFailure
from e2e_world import SHELL_FOLDERS, wait_for, wine_command

FILE_MISSING = "To be deleted file does not exist: \r{}\r"
DIRECTORY_MISSING = "To be deleted directory does not exist: \r{}\r"


class Removal(Scenario):
    def assertMessage(self, run, expected, timeout=10):
        """Waits for a message box with this text: the box answered before may still be closing."""
        def shown():
            try:
                return run.message(1000) == expected
            except DriverFailure:
                return False
        if not wait_for(shown, timeout):
            self.assertEqual(run.message(), expected)

    def fresh(self, name):
        """An empty directory on the prefix's drive C: its Linux path and its Windows path."""
        path = self.world.prefix.drive_c() / name
        shutil.rmtree(path, ignore_errors=True)
        path.mkdir()
        return path, "C:\\" + name

    def test_abort_stops_the_script(self):
        root, windows = self.fresh("OrvoE2E-Abort")
        (root / "later.txt").write_text("stays")
        run = self.run_script(["<delete files -ShowError>", windows + "\\missing.txt", windows + "\\later.txt",
                               "<set message>", "Never shown."])
        self.assertEqual(run.message(), FILE_MISSING.format(windows + "\\missing.txt"))
        boxes = [line.split(" ", 3)[3] for line in run.driver.lines("windows") if line.split(" ")[1] == "#32770"]
        self.assertEqual(boxes, ["Error"])
        run.shot("missing-file")
        run.answer("&Abort")
        self.assertEnds(run)
        self.assertTrue((root / "later.txt").exists(), "no name after the abort is handled")

    def test_retry_finds_the_created_directory_and_ignore_goes_on(self):
        root, windows = self.fresh("OrvoE2E-Retry")
        (root / "present.txt").write_text("goes")
        run = self.run_script(["<deltree -showerror>", windows + "\\Old",
                               "<delete files -SHOWERROR>", windows + "\\missing.txt", windows + "\\present.txt",
                               "<end>"])
        self.assertEqual(run.message(), DIRECTORY_MISSING.format(windows + "\\Old"))
        run.shot("missing-directory")
        (root / "Old" / "sub").mkdir(parents=True)
        (root / "Old" / "sub" / "file.txt").write_text("goes too")
        run.answer("&Retry")

        self.assertMessage(run, FILE_MISSING.format(windows + "\\missing.txt"))
        self.assertFalse((root / "Old").exists(), "the retried tree is deleted")
        run.answer("&Ignore")
        self.assertEnds(run)
        self.assertEqual(list(root.iterdir()), [], "the name after the ignored one is deleted")

    def test_links_in_a_tree_are_left_and_the_error_keeps_the_window_open(self):
        root, windows = self.fresh("OrvoE2E-Links")
        full, empty = root / "outside-full", root / "outside-empty"
        (full / "deep").mkdir(parents=True)
        (full / "deep" / "keep.txt").write_text("outside")
        empty.mkdir()
        tree = root / "app"
        (tree / "bin").mkdir(parents=True)
        (tree / "bin" / "app.dll").write_text("inside")
        (tree / "readme.txt").write_text("inside")
        # A Unix link made from Linux reads under Wine as a directory and reparse point.
        (tree / "to-full").symlink_to(full)
        (tree / "to-empty").symlink_to(empty)

        run = self.run_script(["<deltree>", windows + "\\app", "<set message>", "Never shown."])
        self.assertEqual(run.message(), "I/O error 145.")
        run.shot("error-box")
        run.answer("OK")
        run.main_window()
        self.assertStaysOpen(run)
        self.assertNotIn("Never shown.", run.text("Memo1"), "no command after the failing one ran")

        self.assertEqual((full / "deep" / "keep.txt").read_text(), "outside")
        self.assertTrue(empty.is_dir())
        self.assertEqual(sorted(p.name for p in tree.iterdir()), ["to-empty", "to-full"])
        self.assertTrue((tree / "to-full").is_symlink() and (tree / "to-empty").is_symlink())

        run.click("FirstButton")
        run.wait_visible("ButtonAbort")
        run.click("ButtonAbort")
        run.answer("&Yes")
        self.assertEnds(run)

    def test_a_link_named_itself_is_refused(self):
        # Removing the link would remove the (empty) directory it points to under Wine.
        root, windows = self.fresh("OrvoE2E-LinkNamed")
        (root / "target").mkdir()
        (root / "link").symlink_to(root / "target")
        run = self.run_script(["<deltree>", windows + "\\link", "<end>"])
        self.assertEqual(run.message(), "File access denied.")
        run.answer("OK")
        run.main_window()
        self.assertStaysOpen(run)
        self.assertTrue((root / "link").is_symlink() and (root / "target").is_dir())

    def test_a_read_only_file_stays_without_a_message(self):
        """Set read-only with Wine's own attrib, the file stays as the system's delete leaves it,
        although a scratch folder could keep it aside; its neighbour goes."""
        root, windows = self.fresh("OrvoE2E-ReadOnly")
        (root / "locked.txt").write_text("the user's")
        (root / "loose.txt").write_text("goes")
        attrib = subprocess.run(wine_command("attrib", "+r", windows + "\\locked.txt"), env=self.world.prefix.env,
                                stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
        self.assertEqual(attrib.returncode, 0, attrib.stdout + attrib.stderr)
        run = self.installer()
        run.write("install.script", ["<delete files>", windows + "\\locked.txt", windows + "\\loose.txt", "<end>"])
        run.start("/unattended", "/log=C:\\OrvoE2E-read-only.log")
        self.assertEqual(run.exit_code(60), 0)
        self.assertEqual((root / "locked.txt").read_text(), "the user's")
        self.assertFalse((root / "loose.txt").exists())
        self.assertEqual(sorted(p.name for p in root.iterdir()), ["locked.txt"], "nothing kept aside is left")
        log = (self.world.prefix.drive_c() / "OrvoE2E-read-only.log").read_text("cp1252").splitlines()
        self.assertIn(f"file could not be deleted: {windows}\\locked.txt", log)

    def test_the_users_documents_under_another_spelling_are_refused(self):
        """With a scratch folder as the user's Documents, deltree of its short name, or of its
        name on another drive letter mapped onto drive C, is refused (exit code 2) and deletes
        nothing, as its own name is."""
        docs, windows = self.fresh("OrvoE2E Scratch Docs")
        (docs / "letter.txt").write_text("the user's letter")
        saved = self.world.prefix.registry_text(SHELL_FOLDERS, "Personal")
        self.assertIsNotNone(saved, "Wine names the user's Documents in the key")
        self.addCleanup(self.reg, "add", SHELL_FOLDERS, "/v", "Personal", "/d", saved, "/f")
        listing = self.reg_tool("cmd", "/c", "dir", "/x", "C:\\").stdout.decode("cp1252")
        short = re.search(r"(\S+~\S+)\s+OrvoE2E Scratch Docs", listing)
        self.assertTrue(short, listing)
        drive_p = self.world.prefix.path / "dosdevices" / "p:"
        drive_p.symlink_to(self.world.prefix.drive_c())
        self.addCleanup(drive_p.unlink)
        for name in (windows, "C:\\" + short.group(1), "P:\\OrvoE2E Scratch Docs"):
            with self.subTest(name=name):
                # Each time: asking the shell for the user's folders, as the refusal does, writes
                # the shell's own Documents back into the key.
                self.assertEqual(self.reg("add", SHELL_FOLDERS, "/v", "Personal", "/d", windows, "/f").returncode, 0)
                run = self.installer()
                run.write("install.script", ["<deltree>", name, "<end>"])
                run.start("/unattended")
                self.assertEqual(run.exit_code(60), 2)
                self.assertEqual((docs / "letter.txt").read_text(), "the user's letter")

    def reg(self, *args):
        return self.reg_tool("reg", *args)

    def reg_tool(self, *command):
        return subprocess.run(wine_command(*command), env=self.world.prefix.env, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=120)
