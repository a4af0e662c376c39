"""An installation that does not finish: Quit during a large copy over an older version, undone
(scenario_copy.py keeps it); an unattended run whose copy fails after deleting files and a tree, all put back; a
Quit after the last change, which asks nothing; a run killed in the middle, whose next run puts
back what it had moved aside; a file deleted by its short name, back under its long one."""

import os
import re
import shutil
import subprocess

from e2e_case import Scenario
from e2e_driver import DriverFailure
from e2e_installer import MESSAGE_BOX
from e2e_world import WINE, wait_for, wine_command
from scenario_copy import (digest, in_the_middle_of_a_copy, quit_in_the_middle_of_a_copy,
                           undo_question_shown, write_random)

ABORT_QUESTION = "Are you sure you want to abort the installation procedure?"


def snapshot(folder):
    """Every file and directory below folder: its SHA-1 and last-write time, or "dir"."""
    state = {}
    for path in sorted(folder.rglob("*")):
        key = str(path.relative_to(folder))
        state[key] = "dir" if path.is_dir() else (digest(path), path.stat().st_mtime)
    return state


class Rollback(Scenario):
    TARGET = "OrvoE2E-Rollback"
    FILES = 16
    FILE_SIZE = 16 * 1024 * 1024

    def setUp(self):
        self.target = self.world.prefix.drive_c() / self.TARGET
        shutil.rmtree(self.target, ignore_errors=True)
        self.target.mkdir()
        self.addCleanup(shutil.rmtree, self.target, True)

    def older_version(self, names):
        """The files of an earlier installation, each older than its source."""
        for name in names:
            (self.target / name).write_bytes(f"the old {name}".encode())
            os.utime(self.target / name, (315532800, 315532800))  # 1 January 1980

    def large_copy(self, name):
        """An installer whose script makes a subdirectory with a new file in it, then copies large
        files over an earlier version of them, then shows a closing message."""
        run = self.installer(name)
        files = {f"big{i:02d}.dat": write_random(run.folder / "disk1" / f"big{i:02d}.dat", self.FILE_SIZE)
                 for i in range(self.FILES)}
        (run.folder / "disk1" / "new.txt").write_bytes(b"new in this version")
        self.older_version(files)
        run.write("install.script", [
            "<wait openingtext>", "Welcome.", "<create directory -NoAsk>", f"C:\\{self.TARGET}",
            "<set source directory>", "disk1", "<create subdirectory>", "extras", "<copy files>", "new.txt,new.txt",
            "<set target root directory>", f"C:\\{self.TARGET}",
            "<copy files>", *[f"{n},{n}" for n in files], "<wait message>", "Copied.", "<end>"])
        return run, files

    def test_quit_during_a_large_copy_and_yes_puts_everything_back(self):
        run, files = self.large_copy("undo-yes")
        before = snapshot(self.target)
        quit_in_the_middle_of_a_copy(self, run, list(files)[1:self.FILES // 2])
        self.assertTrue(undo_question_shown(run))
        run.shot("undo-question")
        run.answer("&Yes")
        self.assertEqual(run.exit_code(30), 1, "the exit code of the Quit")
        self.assertEqual(snapshot(self.target), before,
                         "every old target as it was (bytes and time); the new file, the subdirectory and "
                         "the scratch folders gone")

    def test_an_unattended_run_whose_copy_fails_puts_back_what_it_deleted(self):
        """delete files and deltree of files that stood there, three copies, and a fourth whose
        target cannot be written (a directory stands at its name): exit code 3, all put back."""
        (self.target / "notes.txt").write_bytes(b"the user's notes")
        os.utime(self.target / "notes.txt", (1000000000, 1000000000))
        (self.target / "old" / "deep").mkdir(parents=True)
        (self.target / "old" / "deep" / "kept.txt").write_bytes(b"from the old version")
        (self.target / "blocked.txt").mkdir()
        self.older_version(["one.txt"])
        before = snapshot(self.target)
        run = self.installer("unattended-undo")
        for name in ("one.txt", "two.txt", "three.txt", "blocked.txt"):
            run.write(f"disk1/{name}", name.encode())
        run.write("install.script", [
            "<create directory -NoAsk>", f"C:\\{self.TARGET}", "<delete files>", "notes.txt",
            "<deltree>", f"C:\\{self.TARGET}\\old", "<set source directory>", "disk1",
            "<copy files>", "one.txt,one.txt", "two.txt,two.txt", "three.txt,three.txt", "blocked.txt,blocked.txt",
            "<end>"])
        run.start("/unattended", "/log=C:\\OrvoE2E-rollback.log")
        self.assertEqual(run.exit_code(30), 3)
        self.assertEqual(snapshot(self.target), before)
        log = (self.world.prefix.drive_c() / "OrvoE2E-rollback.log").read_text("cp1252").splitlines()
        undo = [line for line in log if line.startswith("undo: ")]
        self.assertEqual(undo, [
            f"undo: removed C:\\{self.TARGET}\\three.txt",
            f"undo: removed C:\\{self.TARGET}\\two.txt",
            f"undo: restored C:\\{self.TARGET}\\one.txt",
            f"undo: restored C:\\{self.TARGET}\\old",
            f"undo: restored C:\\{self.TARGET}\\notes.txt",
        ], log)

    def test_a_file_deleted_by_its_short_name_comes_back_under_its_long_name(self):
        """The script deletes "Quarterly Report.txt" by the short name Wine gives it; the run then
        fails and is undone: the file is back as it was, under its long name."""
        (self.target / "Quarterly Report.txt").write_bytes(b"the user's report")
        listing = subprocess.run(wine_command("cmd", "/c", "dir", "/x", f"C:\\{self.TARGET}"),
                                 env=self.world.prefix.env, stdin=subprocess.DEVNULL, capture_output=True,
                                 timeout=120).stdout.decode("cp1252")
        short = re.search(r"(\S+~\S+)\s+Quarterly Report\.txt", listing)
        self.assertTrue(short, listing)
        (self.target / "blocked.txt").mkdir()
        before = snapshot(self.target)
        run = self.installer("undo-short-name")
        run.write("disk1/blocked.txt", b"cannot be written over a directory")
        run.write("install.script", [
            "<create directory -NoAsk>", f"C:\\{self.TARGET}", "<delete files>", short.group(1),
            "<set source directory>", "disk1", "<copy files>", "blocked.txt,blocked.txt", "<end>"])
        run.start("/unattended", "/log=C:\\OrvoE2E-short-name.log")
        self.assertEqual(run.exit_code(30), 3)
        self.assertEqual(snapshot(self.target), before)
        log = (self.world.prefix.drive_c() / "OrvoE2E-short-name.log").read_text("cp1252").splitlines()
        self.assertIn(f"undo: restored C:\\{self.TARGET}\\Quarterly Report.txt", log)

    def test_an_undone_second_installation_leaves_the_first_ones_entry_as_it_was(self):
        """The first installation names no version and no publisher; a second one that names
        both, and whose copy then fails, is undone: Wine's reg finds the entry without them
        again, and the record is the first one's, byte for byte."""
        key = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\OrvoE2E Rollback"
        self.addCleanup(self.world.prefix.run, WINE, "reg", "delete", key, "/f")
        first = self.installer("entry-first")
        first.write("disk1/one.txt", b"one")
        first.write("install.script", [
            "<create directory -NoAsk>", f"C:\\{self.TARGET}", "<set source directory>", "disk1",
            "<copy files>", "one.txt,one.txt", "<create uninstaller>", "OrvoE2E Rollback", "<end>"])
        first.start("/unattended")
        self.assertEqual(first.exit_code(30), 0)
        record = (self.target / "uninstall-record.txt").read_bytes()

        (self.target / "blocked.txt").mkdir()  # the second installation's last copy cannot be written
        second = self.installer("entry-second")
        second.write("disk1/two.txt", b"two")
        second.write("disk1/blocked.txt", b"blocked")
        second.write("install.script", [
            "<create directory -NoAsk>", f"C:\\{self.TARGET}", "<set source directory>", "disk1",
            "<create uninstaller>", "OrvoE2E Rollback", "2.0", "Orvo Software",
            "<copy files>", "two.txt,two.txt", "blocked.txt,blocked.txt", "<end>"])
        second.start("/unattended")
        self.assertEqual(second.exit_code(30), 3)
        read = self.world.prefix.registry_text
        self.assertEqual((read(key, "DisplayName"), read(key, "DisplayVersion"), read(key, "Publisher")),
                         ("OrvoE2E Rollback", None, None))
        self.assertEqual((self.target / "uninstall-record.txt").read_bytes(), record)
        self.assertFalse((self.target / "two.txt").exists())

    def test_an_error_in_a_window_is_told_before_the_question(self):
        """An error ends a windowed run that made a directory and copied into it, with a copy
        still ahead: its box comes first, then the question; Yes takes both changes away, no
        second error box follows, and the window stays open as after any error."""
        run = self.installer("error-first")
        run.write("disk1/a.txt", b"a")
        run.write("install.script", [
            "<create directory -NoAsk>", f"C:\\{self.TARGET}\\Made", "<set source directory>", "disk1",
            "<copy files>", "a.txt,a.txt", "<deltree>", "C:\\", "<copy files>", "a.txt,b.txt", "<end>"])
        run.start().main_window()
        self.assertEqual(run.message(), "File access denied.")
        run.answer("OK")
        self.assertTrue(undo_question_shown(run))
        run.answer("&Yes")
        self.assertTrue(wait_for(lambda: not (self.target / "Made").exists(), 10), "the directory went with its file")
        self.assertStaysOpen(run)
        self.assertNotIn(MESSAGE_BOX, [line.split(" ")[1] for line in run.driver.lines("windows")], "no second box")

    def test_a_quit_at_the_closing_message_asks_nothing(self):
        run = self.installer("closing-quit")
        run.write("disk1/new.txt", b"new")
        run.write("install.script", [
            "<wait openingtext>", "Welcome.", "<create directory -NoAsk>", f"C:\\{self.TARGET}",
            "<set source directory>", "disk1", "<copy files>", "new.txt,new.txt",
            "<wait message>", "Installed.", "<wait message>", "Never shown.", "<end>"])
        run.start().main_window()
        run.wait_lines("MemoTitle", ["Welcome."])
        run.click("FirstButton")
        run.wait_lines("Memo1", ["Installed."])
        run.click("ButtonAbort")
        self.assertEqual(run.message(), ABORT_QUESTION)
        run.answer("&Yes")
        self.assertEqual(run.exit_code(10), 1, "no further question holds the program")
        self.assertEqual((self.target / "new.txt").read_bytes(), b"new")

    def test_files_the_user_saves_during_the_copy_stay_through_the_undo(self):
        """The run deletes report.txt, then copies large files and an older x.txt; while the copy
        runs, the user saves x.txt and a new report.txt in the target folder. The copy passes over
        x.txt (it is not newer than the user's); an error then ends the run, and Yes undoes it: both
        of the user's files stay as saved, the log names report.txt as kept, and the run's own large
        files go."""
        (self.target / "report.txt").write_bytes(b"the old report")
        run = self.installer("saved-during-the-run")
        big = [f"big{i}.dat" for i in range(8)]
        for name in big:
            write_random(run.folder / "disk1" / name, self.FILE_SIZE)
        run.write("disk1/x.txt", b"the product's x")
        os.utime(run.folder / "disk1" / "x.txt", (315532800, 315532800))  # 1 January 1980
        run.write("install.script", [
            "<wait openingtext>", "Welcome.", "<create directory -NoAsk>", f"C:\\{self.TARGET}",
            "<delete files>", "report.txt", "<set source directory>", "disk1",
            "<copy files>", *[f"{n},{n}" for n in big], "x.txt,x.txt", "<deltree>", "C:\\", "<end>"])
        log_file = self.world.prefix.drive_c() / "OrvoE2E-saved.log"
        log_file.unlink(missing_ok=True)

        def save():
            (self.target / "x.txt").write_bytes(b"the user's x")
            (self.target / "report.txt").write_bytes(b"the user's new report")
        in_the_middle_of_a_copy(self, run, big[1:-1], save, "/log=C:\\OrvoE2E-saved.log")
        self.assertEqual(run.message(60000), "File access denied.")
        run.answer("OK")
        self.assertTrue(undo_question_shown(run))
        run.answer("&Yes")

        def closing_message():
            """The message that ends the undo, once it is done (the question may still be closing)."""
            try:
                text = run.message(1000)
            except DriverFailure:
                return None
            return text if text.startswith("The installation was undone") else None
        closing = wait_for(closing_message, 30)
        self.assertFalse([n for n in big if (self.target / n).exists()], "the run's files went")
        self.assertEqual((self.target / "x.txt").read_bytes() if (self.target / "x.txt").exists() else None,
                         b"the user's x")
        self.assertEqual((self.target / "report.txt").read_bytes(), b"the user's new report")
        self.assertEqual(closing, f"The installation was undone, except for:\rC:\\{self.TARGET}\\report.txt "
                                  "(kept: it changed since the run left it; its earlier version is not restored)")
        run.answer("OK")
        run.click("ButtonAbort")  # the window stays open after the error; the earlier report goes when it ends
        self.assertEqual(run.message(), ABORT_QUESTION)
        run.answer("&Yes")
        self.assertIsNotNone(run.exit_code(30))
        self.assertEqual(sorted(p.name for p in self.target.iterdir()), ["report.txt", "x.txt"])
        log = log_file.read_text("cp1252").splitlines()
        passed = [line for line in log if line.startswith("passed over, not newer: ")]
        self.assertEqual([line.endswith(f"x.txt -> C:\\{self.TARGET}\\x.txt") for line in passed], [True], log)
        self.assertIn(f"undo: kept C:\\{self.TARGET}\\report.txt (it changed since the run left it; "
                      "its earlier version is not restored)", log)
        self.assertFalse([line for line in log if line.startswith("undo: ") and "x.txt" in line], log)

    def test_a_second_installer_leaves_what_a_running_one_kept_aside(self):
        """An installer deleted notes.txt, kept aside until it ends, and waits at a message; a second
        one copies into the same folder meanwhile. The first one's journal is held open while it
        runs, so the second puts nothing of it back; once the first one ends, notes.txt is gone
        for good and no scratch folder stays."""
        (self.target / "notes.txt").write_bytes(b"the old notes")
        first = self.installer("running-first")
        first.write("install.script", ["<create directory -NoAsk>", f"C:\\{self.TARGET}", "<delete files>",
                                       "notes.txt", "<wait message>", "Deleted.", "<end>"])
        first.start().main_window()
        first.click("FirstButton")
        first.wait_lines("Memo1", ["Deleted."])
        second = self.installer("running-second")
        second.write("disk1/small.txt", b"small")
        second.write("install.script", ["<create directory -NoAsk>", f"C:\\{self.TARGET}", "<set source directory>",
                                        "disk1", "<copy files>", "small.txt,small.txt", "<end>"])
        second.start("/unattended")
        self.assertEqual(second.exit_code(60), 0)
        self.assertFalse((self.target / "notes.txt").exists(), "the running installer's kept file stays aside")
        first.click("ButtonScript")
        self.assertEqual(first.exit_code(30), 0)
        self.assertEqual(sorted(p.name for p in self.target.iterdir()), ["small.txt"])

    def test_a_run_killed_in_the_middle_loses_nothing(self):
        """Killed while it copies over an earlier version, after deleting a file of the user's:
        the next run into that directory puts the deleted file back; each replaced file is its
        old version or its new one, whole (a killed run is not undone), and nothing else is left."""
        (self.target / "notes.txt").write_bytes(b"the user's notes")
        os.utime(self.target / "notes.txt", (1000000000, 1000000000))
        run, files = self.large_copy("killed")
        run.write("install.script", [
            "<wait openingtext>", "Welcome.", "<create directory -NoAsk>", f"C:\\{self.TARGET}",
            "<delete files>", "notes.txt", "<set source directory>", "disk1",
            "<copy files>", *[f"{n},{n}" for n in files], "<wait message>", "Copied.", "<end>"])
        old = {name: digest(self.target / name) for name in files}
        notes = snapshot(self.target)["notes.txt"]
        in_the_middle_of_a_copy(self, run, list(files)[2:-1], run.kill)
        self.assertFalse((self.target / "notes.txt").exists(), "killed after the deletion")

        again = self.installer("killed-again")
        again.write("disk1/small.txt", b"small")
        again.write("install.script", ["<create directory -NoAsk>", f"C:\\{self.TARGET}",
                                       "<set source directory>", "disk1", "<copy files>", "small.txt,small.txt",
                                       "<end>"])
        again.start("/unattended")
        self.assertEqual(again.exit_code(60), 0)
        self.assertEqual(snapshot(self.target)["notes.txt"], notes, "the user's file is back, bytes and time")
        for name in files:
            self.assertIn(digest(self.target / name), (old[name], files[name]), f"{name} is whole")
        self.assertEqual(sorted(p.name for p in self.target.iterdir()), sorted([*files, "notes.txt", "small.txt"]),
                         "no scratch folder is left")
