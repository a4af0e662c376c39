"""Copying files: a two-disk installation whose second disk is found through Change in the
next-disk dialog, OK retrying the same paths, and Cancel with its question; large copies with
their progress, stopped by Quit, and killed from outside and repaired by the next run."""

import hashlib
import os
import random
import re
import shutil
import signal
import subprocess
import threading
import time

from e2e_case import Scenario
from e2e_driver import DriverFailure
from e2e_world import wait_for

NEXT_DISK = "Insert next disk"
NEW_LOCATION = "New location"
ABORT_QUESTION = "Are you sure you want to abort the installation procedure?"
UNDO_QUESTION = "The installation is not complete.\nUndo the changes it made so far?"
TBPF_NOPROGRESS, TBPF_NORMAL, TBPF_PAUSED = 0, 2, 8  # the taskbar button's progress states


def payload(size, seed):
    """Bytes that compress, with some that do not."""
    rng = random.Random(seed)
    words = [b"Orvo ", b"notes ", b"setup\r\n", bytes([rng.randrange(256)])]
    data = b"".join(rng.choice(words) for _ in range(size))
    return data[:size]


def mscompress(path, data):
    """Writes data compressed by mscompress at path (mscompress names its output <name>_)."""
    plain = path.with_name(path.name + ".plain")
    plain.write_bytes(data)
    subprocess.run(["mscompress", str(plain)], check=True, stdout=subprocess.DEVNULL)
    plain.with_name(plain.name + "_").rename(path)
    plain.unlink()


class CopyFiles(Scenario):
    TARGET = "OrvoE2E-Copy"

    def setUp(self):
        self.target = self.world.prefix.drive_c() / self.TARGET
        shutil.rmtree(self.target, ignore_errors=True)
        self.files = {"readme.txt": payload(3000, 1), "program.exe": payload(300000, 2),
                      "part2.dat": payload(70000, 3), "last.txt": payload(100, 4)}

    def two_disks(self, name, wine_debug=None):
        """Disk 1 holds the first files and, where part 2 should be, a folder of that name, which
        cannot be copied; disk 2 holds part 2 and the last file."""
        run = self.installer(name)
        disk1, disk2 = run.folder / "disk1", run.folder / "disk2"
        disk1.mkdir()
        disk2.mkdir()
        (disk1 / "readme.txt").write_bytes(self.files["readme.txt"])
        mscompress(disk1 / "program.ex_", self.files["program.exe"])
        (disk1 / "part2.da_").mkdir()
        mscompress(disk2 / "part2.da_", self.files["part2.dat"])
        (disk2 / "last.txt").write_bytes(self.files["last.txt"])
        run.write("install.script", [
            "<wait openingtext>", "Welcome.",
            "<create directory -NoAsk>", f"C:\\{self.TARGET}",
            "<set source directory>", "disk1",
            "<copy files>", "readme.txt,readme.txt", "program.ex_,program.exe", "part2.da_,part2.dat",
            "last.txt,last.txt",
            "<wait message>", "Copied.", "<end>"])
        run.start(wine_debug=wine_debug).main_window()
        run.wait_lines("MemoTitle", ["Welcome."])
        run.click("FirstButton")
        return run

    def next_disk(self, run):
        run.dialog(NEXT_DISK)
        self.assertEqual(run.driver("visible", "Static", "part2.da_"), "1", "the needed file is named")

    def installed(self):
        """The files in the target directory (while a copy waits for the next disk, its scratch
        folder stands there too)."""
        return {p.name: p.read_bytes() for p in self.target.iterdir() if p.is_file()}

    def test_the_second_disk_is_found_through_change(self):
        run = self.two_disks("two-disks")
        self.next_disk(run)
        run.shot("next-disk")
        self.assertEqual(set(self.installed()), {"readme.txt", "program.exe"})
        run.driver("click", "Button", "Ch&ange")
        run.dialog(NEW_LOCATION)
        self.assertEqual(run.driver("enabled", "Button", "Create &Dir"), "0")
        self.assertEqual(run.driver("visible", "Static", "to select a new location"), "1")
        self.double_click(run, "setup")
        self.double_click(run, "disk2")
        run.shot("new-location")
        run.driver("click", "Button", "&OK")
        run.driver("wait-closed", 5000)
        # Both dialogs close; the retry waits for Next on the main window.
        run.back_to_main()
        run.wait_text("ButtonScript", "&Next >>")
        self.assertEqual(set(self.installed()), {"readme.txt", "program.exe"})
        run.click("ButtonScript")
        run.wait_lines("Memo1", ["Copied."])
        run.shot("copied")
        self.assertEqual(self.installed(), self.files, "every file arrived, expanded where compressed")
        run.click("ButtonScript")
        self.assertEnds(run)

    def test_ok_retries_the_same_paths(self):
        """The right disk goes into the same drive. The taskbar button shows the progress
        meanwhile: Wine's taskbar list tells each call it is given among its messages."""
        run = self.two_disks("ok-retries", wine_debug="-all,fixme+explorerframe")
        self.next_disk(run)
        disk1 = run.folder / "disk1"
        (disk1 / "part2.da_").rmdir()
        shutil.copy(run.folder / "disk2" / "part2.da_", disk1 / "part2.da_")
        shutil.copy(run.folder / "disk2" / "last.txt", disk1 / "last.txt")
        run.driver("click", "Button", "&OK")
        run.driver("wait-closed", 5000)
        run.back_to_main()
        run.wait_text("ButtonScript", "&Next >>")
        run.click("ButtonScript")
        run.wait_lines("Memo1", ["Copied."])
        self.assertEqual(self.installed(), self.files)
        # What disk 1 held, as its listing gives it: a compressed file as stored (its share
        # grows once it is opened), and a missing source and a folder in a file's place nothing.
        stored = (run.folder / "disk1" / "program.ex_").stat().st_size
        self.assertTaskbarProgress(run, total=len(self.files["readme.txt"]) + stored)
        run.click("ButtonScript")
        self.assertEnds(run)

    def assertTaskbarProgress(self, run, total):
        """The taskbar button starts from the bytes read ahead, and pauses while the next-disk
        dialog waits. Wine's taskbar list tells only the first call of each kind."""
        messages = run.wine_messages()
        values = [tuple(int(n, 16) for n in re.search(r"ullCompleted (\w+), ullTotal (\w+)", line).groups())
                  for line in messages if "SetProgressValue" in line]
        states = [int(re.search(r"flags (\w+)", line).group(1), 16) for line in messages if "SetProgressState" in line]
        self.assertEqual(values[0], (0, total), "the taskbar starts at nothing of the total read ahead")
        self.assertEqual(states[0], TBPF_PAUSED, "and is paused while the dialog waits")

    def test_cancel_asks_and_no_keeps_the_dialog(self):
        run = self.two_disks("cancel")
        self.next_disk(run)
        run.driver("click", "Button", "&Cancel")
        self.assertEqual(run.message(), ABORT_QUESTION)
        run.shot("abort-question")
        run.answer("&No")
        self.assertStaysOpen(run, 1.0)
        self.next_disk(run)
        run.driver("click", "Button", "&Cancel")
        self.assertEqual(run.message(), ABORT_QUESTION)
        run.answer("&Yes")
        self.assertTrue(undo_question_shown(run))
        run.answer("&No")
        self.assertEnds(run)
        self.assertEqual(set(self.installed()), {"readme.txt", "program.exe"}, "nothing copied after Cancel")

    def test_an_old_source_is_copied_and_a_line_without_target_asks_for_the_next_disk(self):
        """A source dated before 1980 (a tar archive's time 0) still arrives where no target is;
        a line without its target names the target directory itself, which cannot be written."""
        run = self.installer("old-source")
        (run.folder / "disk1").mkdir()
        old = run.write("disk1/old.txt", self.files["readme.txt"])
        os.utime(old, (0, 0))
        run.write("disk1/alone.txt", self.files["last.txt"])
        run.write("install.script", [
            "<create directory -NoAsk>", f"C:\\{self.TARGET}",
            "<set source directory>", "disk1",
            "<copy files>", "old.txt,old.txt", "alone.txt",
            "<end>"])
        run.start("/log=C:\\OrvoE2E-copy.log").main_window()
        run.click("FirstButton")
        run.dialog(NEXT_DISK)
        self.assertEqual(run.driver("visible", "Static", "alone.txt"), "1", "the needed file is named")
        self.assertEqual(self.installed(), {"old.txt": self.files["readme.txt"]})
        self.assertEqual(os.stat(self.target / "old.txt").st_mtime, 0, "the copy keeps its source's time")
        run.driver("click", "Button", "&Cancel")
        run.answer("&Yes")
        self.assertTrue(undo_question_shown(run))
        run.answer("&Yes")
        self.assertEqual(run.exit_code(10), 1)
        self.assertFalse(self.target.exists(), "the copy and the directory it went to are undone")
        log = (self.world.prefix.drive_c() / "OrvoE2E-copy.log").read_text("utf-8").splitlines()
        self.assertIn(f"could not copy: Can not copy file to:|C:\\{self.TARGET}\\", log)

    def double_click(self, run, entry):
        run.driver("double-click", "ListBox", "#0", entry)
        if not wait_for(lambda: self.selected(run) == entry, 5):
            self.fail(f"the directory list never showed {entry} as current")

    @staticmethod
    def selected(run):
        """The list's current entry; None while the list is being filled anew and cannot be read."""
        try:
            return run.driver("selected", "ListBox", "#0")
        except DriverFailure:
            return None


class Slowed:
    """Runs a process at a tenth of its speed, stopped and continued in turn (SIGSTOP, SIGCONT),
    as on a slow disk: a quiet machine copies the large files in about a second, quicker than a
    test can look at the copy and click. The process still answers, a little later."""

    def __init__(self, pid):
        self.pid = pid
        self.running = True
        self.thread = threading.Thread(target=self._pulse, daemon=True)

    def _pulse(self):
        while self.running:
            try:
                os.kill(self.pid, signal.SIGSTOP)
                time.sleep(0.045)
                os.kill(self.pid, signal.SIGCONT)
                time.sleep(0.005)
            except ProcessLookupError:
                return

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.running = False
        self.thread.join()
        try:
            os.kill(self.pid, signal.SIGCONT)
        except ProcessLookupError:
            pass


class LargeCopies(Scenario):
    """Copies of large files: the progress, Quit and a kill in the middle of one."""
    TARGET = "OrvoE2E-Kill"

    FILES = 20
    FILE_SIZE = 32 * 1024 * 1024  # large enough that the copy is still running when it is killed

    def test_the_progress_shows_and_a_killed_run_is_repaired_by_the_next(self):
        """While large files are copied the bar and the file's name show; the process is then
        killed from outside in the middle of a new file's copy, and a second run leaves every
        target complete and nothing of its own behind."""
        target = self.world.prefix.drive_c() / self.TARGET
        shutil.rmtree(target, ignore_errors=True)
        target.mkdir()
        (target / "big1.dat").write_bytes(b"the old version")
        os.utime(target / "big1.dat", (0, 0))
        run = self.installer("kill")
        files = {f"big{i:02d}.dat" if i != 1 else "big1.dat": None for i in range(self.FILES)}
        for name in files:
            files[name] = write_random(run.folder / "disk1" / name, self.FILE_SIZE)
        script = ["<wait openingtext>", "Welcome.", "<create directory -NoAsk>", f"C:\\{self.TARGET}",
                  "<set source directory>", "disk1", "<copy files>", *[f"{n},{n}" for n in files],
                  "<wait message>", "Copied.", "<end>"]
        run.write("install.script", script)
        run.start().main_window()
        run.wait_lines("MemoTitle", ["Welcome."])
        self.assertFalse(run.visible("CopyProgressBar"), "no bar before the copy")
        with Slowed(run.pid()):
            run.click("FirstButton")
            run.wait_visible("CopyProgressBar", timeout_ms=10000)
            position, low, high = run.progress("CopyProgressBar")
            self.assertEqual((low, high), (0, self.FILES * self.FILE_SIZE), "the bar counts the bytes")
            self.assertTrue(wait_for(lambda: run.progress("CopyProgressBar")[0] > position, 20), "the bar moves")
            later = list(files)[2:]  # new files, after the one that is replaced
            self.assertTrue(wait_for(lambda: run.text("CopyFileName") in later, 20),
                            "the file being copied is named")
            self.assertTrue(run.visible("CopyProgressBar"), "the copy is still running")
            run.kill()
        scratch = target / "~orvo.tmp"
        self.assertTrue(scratch.is_dir(), "killed in the middle of a copy")
        self.assertIn(digest(target / "big1.dat"), (digest_of(b"the old version"), files["big1.dat"]),
                      "a target that stood before is as it was or complete")
        journal = (scratch / "~new").read_text().splitlines()
        unsettled = {line[1:] for line in journal if line.startswith("+")} - \
            {line[1:] for line in journal if line.startswith("-")}
        partial = {name for name in files if (target / name).exists() and digest(target / name) != files[name]}
        self.assertLessEqual(partial - {"big1.dat"}, unsettled, "the journal names every partial new file")

        again = self.installer("kill-again")
        again.folder.joinpath("disk1").mkdir()
        for name in files:
            os.link(run.folder / "disk1" / name, again.folder / "disk1" / name)
        again.write("install.script", script[2:-3] + ["<end>"])
        again.start("/unattended")
        self.assertEqual(again.exit_code(120), 0)
        self.assertEqual(sorted(p.name for p in target.iterdir()), sorted(files), "nothing else is left")
        self.assertEqual({name: digest(target / name) for name in files}, files, "every target complete")
        shutil.rmtree(target)

    def test_quit_during_a_large_copy_keeps_every_old_target_whole(self):
        """Quit, confirmed while large files replace older ones, stops the copy at its next
        chunk; the changes are kept: each target is its old version or its new one, whole, and
        nothing else is left."""
        target = self.world.prefix.drive_c() / self.TARGET
        shutil.rmtree(target, ignore_errors=True)
        target.mkdir()
        run = self.installer("quit-copy")
        files = {f"big{i:02d}.dat": write_random(run.folder / "disk1" / f"big{i:02d}.dat", self.FILE_SIZE)
                 for i in range(self.FILES)}
        old = {}
        for name in files:
            (target / name).write_bytes(f"the old {name}".encode())
            os.utime(target / name, (0, 0))
            old[name] = digest(target / name)
        run.write("install.script", ["<wait openingtext>", "Welcome.", "<create directory -NoAsk>",
                                     f"C:\\{self.TARGET}", "<set source directory>", "disk1", "<copy files>",
                                     *[f"{n},{n}" for n in files], "<wait message>", "Copied.", "<end>"])
        quit_in_the_middle_of_a_copy(self, run, list(files)[1:self.FILES // 2])
        self.assertTrue(undo_question_shown(run))
        run.answer("&No")  # what was copied stays (scenario_rollback.py undoes it)
        self.assertEqual(run.exit_code(30), 1)
        for name in files:
            self.assertIn(digest(target / name), (old[name], files[name]), f"{name} is whole")
        last = list(files)[-1]
        self.assertEqual(digest(target / last), old[last], "the copy stopped before its last file")
        self.assertEqual(sorted(p.name for p in target.iterdir()), sorted(files), "nothing else is left")
        shutil.rmtree(target)


def undo_question_shown(run):
    """Whether the question whether to undo comes; the box answered just before may still be
    closing while it is read."""
    def shown():
        try:
            return run.message(2000) == UNDO_QUESTION
        except DriverFailure:
            return False
    return wait_for(shown, 15)


def in_the_middle_of_a_copy(scenario, run, under_way, act, *args):
    """Starts a run (with the command line's args) whose opening text is "Welcome." and whose Next
    starts a large copy; once the copy shows one of the files under_way, slowed, does act() at
    once. Even slowed, a copy from the page cache passes several files between two looks at it:
    under_way names a range."""
    run.start(*args).main_window()
    run.wait_lines("MemoTitle", ["Welcome."])
    with Slowed(run.pid()):
        run.click("FirstButton")
        run.wait_visible("CopyProgressBar", timeout_ms=10000)
        shown = []

        def under_way_now():
            shown.append(run.text("CopyFileName"))
            return shown[-1] in under_way
        scenario.assertTrue(wait_for(under_way_now, 20), f"the copy is under way; the label showed {shown}")
        act()


def quit_in_the_middle_of_a_copy(scenario, run, under_way):
    """The same, with Quit clicked and confirmed; the files after under_way are the copy's
    margin until the program takes the click."""
    in_the_middle_of_a_copy(scenario, run, under_way, lambda: run.click("ButtonAbort", settle=0))
    run.answer("&Yes")


def write_random(path, size):
    """Writes size random bytes at path; their SHA-1."""
    path.parent.mkdir(parents=True, exist_ok=True)
    sha = hashlib.sha1()
    with open(path, "wb") as out:
        for _ in range(size // (1024 * 1024)):
            chunk = os.urandom(1024 * 1024)
            sha.update(chunk)
            out.write(chunk)
    return sha.hexdigest()


def digest(path):
    sha = hashlib.sha1()
    with open(path, "rb") as data:
        for chunk in iter(lambda: data.read(1024 * 1024), b""):
            sha.update(chunk)
    return sha.hexdigest()


def digest_of(data):
    return hashlib.sha1(data).hexdigest()
