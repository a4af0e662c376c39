"""The uninstaller seen from outside. Wine's own `uninstaller` lists the demo installation through
the entry it made and removes it through the entry's command, keeping what is not the
installation's; the uninstaller of a folder that was moved, whose earlier place another
installation took, and of one moved away, whose entry goes with it; an undone update that leaves
the earlier uninstaller and every value of the entry; a closing message that names as kept what
stays; a file two products share, taken by the last removal; quiet removals of a second version
over the first, of an installation that failed half-way, of one whose file is held open, and of
some hundred files in seconds; a record edited to name the user's profile; the temporary copies'
folders that the next removal or installation clears; a dry removal that changes nothing; one
product in two folders, two products in one, the user's own files of the uninstaller's names, and
a name longer than a registry key."""

import os
import re
import shutil
import subprocess
import time
from pathlib import Path

from e2e_case import Scenario
from e2e_driver import DriverFailure
from e2e_installer import MESSAGE_BOX, Control, c_path, is_memo
from e2e_world import SHELL_FOLDERS, WINE, wait_for, wine_command
import scenario_example
from scenario_copy import in_the_middle_of_a_copy, write_random
from scenario_program_groups import lnkinfo
import scenario_unattended

UNINSTALL = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall"
OLD = time.mktime((2001, 1, 1, 0, 0, 0, 0, 0, -1))


class Uninstaller(Scenario):
    def wine(self, *args, timeout=120):
        return subprocess.run(wine_command(*args), env=self.world.prefix.env, stdin=subprocess.DEVNULL,
                              capture_output=True, text=True, timeout=timeout)

    def registry(self, key):
        """The entry's values as `wine reg query` lists them: name -> (type, data)."""
        values = {}
        for line in self.wine("reg", "query", f"{UNINSTALL}\\{key}").stdout.splitlines():
            parts = line.strip().split(None, 2)
            if len(parts) >= 2 and parts[1].startswith("REG_"):
                values[parts[0]] = (parts[1], parts[2] if len(parts) == 3 else "")
        return values

    def listed(self):
        return self.wine("uninstaller", "--list").stdout.splitlines()

    def forget(self, key, *folders):
        """Removes what an earlier run left: the entry and the folders (Linux paths)."""
        self.wine("reg", "delete", f"{UNINSTALL}\\{key}", "/f")
        for folder in folders:
            shutil.rmtree(folder, ignore_errors=True)

    def programs(self):
        return c_path(self.world.prefix, self.world.prefix.registry_text(SHELL_FOLDERS, "Programs"))

    def install(self, name, lines, payload, expected=0, aged=()):
        """Installs a small product unattended; its payload lies beside the script, the files
        named in aged last written in 2001. A run that fails keeps what it did (/keep), for its
        uninstaller to remove."""
        run = self.installer(name)
        for relative, text in payload.items():
            path = run.write(relative, text.encode())
            if relative in aged:
                os.utime(path, (OLD, OLD))
        run.write("install.script", lines)
        run.start("/unattended", "/keep")
        self.assertEqual(run.exit_code(60), expected)
        return run

    def quiet_removal(self, key, log, time_zone=None):
        """Runs the entry's QuietUninstallString as a deployment tool does, in the given time
        zone (TZ) or the machine's; its exit code."""
        command = self.registry(key)["QuietUninstallString"][1]
        exe, switches = command[1:].split('" ', 1)
        env = dict(self.world.prefix.env, TZ=time_zone) if time_zone else self.world.prefix.env
        removal = subprocess.run(wine_command(exe, *switches.split(), f"/log={log}"), env=env,
                                 stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
        return removal.returncode

    def run_uninstaller(self, exe, *switches):
        """Starts the uninstaller at exe (a Windows path) with switches; its exit code."""
        removal = subprocess.run(wine_command(exe, *switches), env=self.world.prefix.env, stdin=subprocess.DEVNULL,
                                 capture_output=True, timeout=120)
        return removal.returncode

    def assertGoneSoon(self, path, timeout=15):
        """The temporary copy removes the uninstaller a moment after the removal ended."""
        self.assertTrue(wait_for(lambda: not path.exists(), timeout), f"{path} is still there")

    @staticmethod
    def closing_message(driver, beginning):
        """The message box's text once one that begins so is shown (the question may be closing)."""
        try:
            text = driver("messagebox-text", 1000)
        except DriverFailure:
            return None
        return text if text.startswith(beginning) else None

    def finishing_copies(self):
        """The processes in the prefix that are an uninstaller's temporary copy."""
        def command_line(pid):
            try:
                return Path(f"/proc/{pid}/cmdline").read_bytes()
            except OSError:
                return b""
        return [pid for pid in self.world.prefix.processes() if b"/finish-uninstall=" in command_line(pid)]

    @staticmethod
    def removal_window(driver):
        """The title and the memo's lines of the window the removal shows what it removes in."""
        window = next(line.split(" ", 1)[0] for line in driver.lines("windows") if line.split(" ")[1] != MESSAGE_BOX)
        driver("use", window)
        controls = [Control(line) for line in driver.lines("controls")]
        title = next(c.text for c in controls if c.cls == "static")
        memo = next(c for c in controls if is_memo(c))
        return title, driver("text", memo.handle).split("\r\n")

    def log_lines(self, name):
        return (self.world.prefix.drive_c() / name).read_text("cp1252").splitlines()

    def temp_folder(self):
        return c_path(self.world.prefix, self.wine("cmd", "/c", "echo %TEMP%").stdout.strip())

    def snapshot(self, root):
        """Every file below root with its bytes and last-write time."""
        return {str(p.relative_to(root)): (p.read_bytes(), p.stat().st_mtime) for p in root.rglob("*") if p.is_file()}

    def test_wines_uninstaller_lists_and_removes_the_demo_installation(self):
        target = self.world.prefix.drive_c() / "Orvo Notes"
        beside = self.world.prefix.drive_c() / "Orvo Notes Data"
        group = self.programs() / "Orvo Notes"
        self.forget("Orvo Notes", target, beside, group)
        # A file that stood where the installation puts one, older than the shipped one.
        (target / "Notes").mkdir(parents=True)
        (target / "Notes" / "Welcome.txt").write_text("the user's own welcome")
        os.utime(target / "Notes" / "Welcome.txt", (OLD, OLD))
        beside.mkdir()
        (beside / "keep.txt").write_text("not the installation's")
        scenario_example.Example.associate_text_files(self)
        before = set(self.world.prefix.processes())
        run = self.installer("demo")
        run.copy_in(scenario_example.EXAMPLES)
        run.start("/unattended")
        self.assertEqual(run.exit_code(60), 0)
        scenario_unattended.Unattended.end_readme_viewer(self, before)

        values = self.registry("Orvo Notes")
        exe = "C:\\Orvo Notes\\uninstall.exe"
        self.assertEqual(values["DisplayName"], ("REG_SZ", "Orvo Notes"))
        self.assertEqual(values["DisplayVersion"], ("REG_SZ", "1.0"))
        self.assertEqual(values["Publisher"], ("REG_SZ", "Orvo Software"))
        self.assertEqual(values["UninstallString"], ("REG_SZ", f'"{exe}" /uninstall'))
        self.assertEqual(values["QuietUninstallString"], ("REG_SZ", f'"{exe}" /uninstall /unattended'))
        self.assertEqual(values["InstallLocation"], ("REG_SZ", "C:\\Orvo Notes\\"))
        self.assertEqual(values["DisplayIcon"], ("REG_SZ", exe + ",0"))
        self.assertEqual(values["NoModify"], ("REG_DWORD", "0x1"))
        self.assertEqual(values["NoRepair"], ("REG_DWORD", "0x1"))
        self.assertEqual(values["EstimatedSize"], ("REG_DWORD", "0x1"))  # five small text files
        self.assertRegex(values["InstallDate"][1], r"^20\d{6}$")
        self.assertIn("Orvo Notes|||Orvo Notes", self.listed())
        self.assertEqual(lnkinfo(group / "Orvo Notes template.lnk").get("Local path"),
                         "C:\\Orvo Notes\\Templates\\Plain note.txt")

        (target / "Templates" / "Checklist.txt").write_text("changed by the user")
        removal = subprocess.Popen([WINE, "uninstaller", "--remove", "Orvo Notes"], env=self.world.prefix.env,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(lambda: removal.poll() is None and removal.kill())
        driver = self.another_driver("uninstaller")
        driver("program", "uninstall.exe")
        self.assertEqual(driver("messagebox-text", 30000),
                         "Do you want to completely remove Orvo Notes and all of its components?")
        driver("answer", "&Yes", 10000)
        said = wait_for(lambda: self.closing_message(driver, "Orvo Notes was removed."), 60)
        self.assertTrue(said and said.startswith("Orvo Notes was removed.\rThese were kept:"), said)
        # The copy that removes the uninstaller starts only once the message is answered: a user
        # who walks away from it cannot outlast the copy's wait.
        self.assertEqual(self.finishing_copies(), [])
        self.assertIn("C:\\Orvo Notes\\Templates\\Checklist.txt: changed since it was installed", said)
        self.assertIn("C:\\Orvo Notes\\Notes\\Welcome.txt: it stood there before the installation", said)
        shown = self.removal_window(driver)
        self.assertEqual(shown[0], "Removing Orvo Notes")
        self.assertIn("Removed: C:\\Orvo Notes\\Templates\\Plain note.txt", shown[1])
        self.assertIn("Removed: C:\\Orvo Notes\\Templates\\Letter.txt", shown[1])
        self.assertIn("Removed: C:\\Orvo Notes\\Notes\\OrvoNotes.bat", shown[1])
        driver("answer", "OK", 10000)
        removal.wait(60)

        self.assertGoneSoon(target / "uninstall.exe")
        self.assertTrue(wait_for(lambda: not (target / "uninstall-record.txt").exists(), 10))
        left = sorted(str(p.relative_to(target)) for p in target.rglob("*"))
        self.assertEqual(left, ["Notes", "Notes/Welcome.txt", "Templates", "Templates/Checklist.txt"])
        self.assertFalse(group.exists())
        self.assertEqual((beside / "keep.txt").read_text(), "not the installation's")
        self.assertNotIn("Orvo Notes|||Orvo Notes", self.listed())
        self.assertEqual(self.registry("Orvo Notes"), {})

    def test_an_uninstaller_in_a_moved_folder_removes_its_own_files_only(self):
        """Installed, the folder renamed, installed again at the first place: the renamed
        folder's uninstaller removes the files beside it and none of the live installation's.
        Read as an earlier version wrote it (absolute paths), its record keeps the live ones."""
        live = self.world.prefix.drive_c() / "OrvoE2E Mv"
        moved = self.world.prefix.drive_c() / "OrvoE2E MvOld"
        self.forget("OrvoE2E Mv", live, moved)
        self.addCleanup(self.forget, "OrvoE2E Mv", live, moved)
        product = (["<create directory -NoAsk>", "C:\\OrvoE2E Mv", "<copy files>", "a.txt, a.txt", "b.txt, b.txt",
                    "<create uninstaller>", "OrvoE2E Mv"], {"a.txt": "a", "b.txt": "b"})
        self.install("moved-1", *product)
        live.rename(moved)
        self.install("moved-2", *product)
        installed = self.snapshot(live)
        record = moved / "uninstall-record.txt"
        written = record.read_bytes()
        self.assertIn(b"\r\ndirectory .\\\r\n", written)
        self.assertRegex(written, rb"\r\nfile 1 [0-9A-F]{8}Z new \.\\a\.txt\r\n")

        exe = "C:\\OrvoE2E MvOld\\uninstall.exe"
        record.write_bytes(written.replace(b" .\\", b" C:\\OrvoE2E Mv\\"))
        self.assertEqual(self.run_uninstaller(exe, "/uninstall", "/dryrun", "/log=C:\\OrvoE2E-moved.log"), 0)
        log = self.log_lines("OrvoE2E-moved.log")
        for name in ("a.txt", "b.txt"):
            self.assertIn(f"kept: C:\\OrvoE2E Mv\\{name} (below another installation's root C:\\OrvoE2E Mv\\)", log)
        self.assertFalse([line for line in log if line.startswith("removed: C:\\OrvoE2E Mv\\")], log)

        record.write_bytes(written)
        self.assertEqual(self.run_uninstaller(exe, "/uninstall", "/unattended", "/log=C:\\OrvoE2E-moved.log"), 0)
        log = self.log_lines("OrvoE2E-moved.log")
        self.assertIn("removed: C:\\OrvoE2E MvOld\\a.txt", log)
        self.assertIn("entry kept: HKEY_CURRENT_USER\\" + UNINSTALL[5:] + "\\OrvoE2E Mv (it lists another installation)",
                      log)
        self.assertGoneSoon(moved)
        self.assertEqual(self.snapshot(live), installed)
        self.assertIn("OrvoE2E Mv|||OrvoE2E Mv", self.listed(), "the live installation's entry stays")

    def test_the_removal_of_a_moved_folder_takes_the_entry_that_names_its_earlier_place(self):
        """Installed, then the folder renamed: its uninstaller removes the files beside it, and
        the entry, whose uninstaller is gone with the earlier place, goes as well."""
        first = self.world.prefix.drive_c() / "OrvoE2E Mvd"
        moved = self.world.prefix.drive_c() / "OrvoE2E Mvd2"
        self.forget("OrvoE2E Mvd", first, moved)
        self.addCleanup(self.forget, "OrvoE2E Mvd", first, moved)
        self.install("moved-away", ["<create directory -NoAsk>", "C:\\OrvoE2E Mvd", "<copy files>", "a.txt, a.txt",
                                    "<create uninstaller>", "OrvoE2E Mvd"], {"a.txt": "a"})
        first.rename(moved)
        self.assertEqual(self.registry("OrvoE2E Mvd")["UninstallString"][1], '"C:\\OrvoE2E Mvd\\uninstall.exe" /uninstall')
        exe = "C:\\OrvoE2E Mvd2\\uninstall.exe"
        self.assertEqual(self.run_uninstaller(exe, "/uninstall", "/unattended", "/log=C:\\OrvoE2E-mvd.log"), 0)
        log = self.log_lines("OrvoE2E-mvd.log")
        self.assertIn("removed: C:\\OrvoE2E Mvd2\\a.txt", log)
        self.assertIn("entry removed: HKEY_CURRENT_USER\\" + UNINSTALL[5:] + "\\OrvoE2E Mvd", log)
        self.assertGoneSoon(moved)
        self.assertEqual(self.registry("OrvoE2E Mvd"), {})
        self.assertEqual(self.listed_of("OrvoE2E Mvd"), [])

    def test_an_undone_update_leaves_the_uninstaller_and_every_value_of_the_entry_as_before(self):
        """An earlier installation's entry holds its own size and no NoRepair, and its uninstaller
        differs from this one; an update over it that fails is undone: Wine's reg finds every value
        as it was, and uninstall.exe and its record are the earlier ones, byte for byte."""
        root = self.world.prefix.drive_c() / "OrvoE2E Upd"
        self.forget("OrvoE2E Upd", root)
        self.addCleanup(self.forget, "OrvoE2E Upd", root)
        self.install("update-1", ["<create directory -NoAsk>", "C:\\OrvoE2E Upd", "<copy files>", "a.txt, a.txt",
                                  "<create uninstaller>", "OrvoE2E Upd", "1.0"], {"a.txt": "a"})
        key = f"{UNINSTALL}\\OrvoE2E Upd"
        for change in (["/v", "EstimatedSize", "/t", "REG_DWORD", "/d", "77"],):
            self.assertEqual(self.wine("reg", "add", key, *change, "/f").returncode, 0)
        self.assertEqual(self.wine("reg", "delete", key, "/v", "NoRepair", "/f").returncode, 0)
        earlier = b"MZ the uninstaller of version 1.0"
        (root / "uninstall.exe").write_bytes(earlier)
        before = self.registry("OrvoE2E Upd")
        self.assertEqual(before["EstimatedSize"], ("REG_DWORD", "0x4d"))
        record = (root / "uninstall-record.txt").read_bytes()
        (root / "blocked.txt").mkdir()  # the update's last copy cannot be written

        run = self.installer("update-2")
        for name in ("b.txt", "blocked.txt"):
            run.write(name, name.encode())
        run.write("install.script", ["<create directory -NoAsk>", "C:\\OrvoE2E Upd", "<create uninstaller>",
                                     "OrvoE2E Upd", "2.0", "Orvo Software", "<copy files>", "b.txt, b.txt",
                                     "blocked.txt, blocked.txt", "<end>"])
        run.start("/unattended", "/log=C:\\OrvoE2E-upd.log")
        self.assertEqual(run.exit_code(60), 3)
        self.assertEqual(self.registry("OrvoE2E Upd"), before)
        self.assertEqual((root / "uninstall.exe").read_bytes(), earlier)
        self.assertEqual((root / "uninstall-record.txt").read_bytes(), record)
        self.assertFalse((root / "b.txt").exists())
        self.assertIn("undo: restored the uninstall entry and record as before, C:\\OrvoE2E Upd\\uninstall.exe",
                      self.log_lines("OrvoE2E-upd.log"))

    def test_a_closing_message_names_as_kept_what_stays(self):
        """The installation created its root's parent too. With a file of the user's in that parent,
        the parent is named as kept and stays after the uninstaller went; without, it is not named,
        and goes."""
        parent = self.world.prefix.drive_c() / "OrvoE2E T7"
        for users_file in (True, False):
            with self.subTest(users_file=users_file):
                self.forget("OrvoE2E T7", parent)
                self.install("t7", ["<create directory -NoAsk>", "C:\\OrvoE2E T7\\App", "<copy files>",
                                    "a.txt, a.txt", "<create uninstaller>", "OrvoE2E T7"], {"a.txt": "a"})
                if users_file:
                    (parent / "mine.txt").write_text("the user's")
                self.assertEqual(self.quiet_removal("OrvoE2E T7", "C:\\OrvoE2E-t7.log"), 0)
                self.assertGoneSoon(parent / "App")
                self.assertTrue(wait_for(lambda: not self.finishing_copies(), 30), "the copy did not end")
                told = ("kept: C:\\OrvoE2E T7\\ (it holds files the installation did not put there)"
                        in self.log_lines("OrvoE2E-t7.log"))
                self.assertEqual(told, users_file)
                self.assertEqual(parent.exists(), users_file)
        self.forget("OrvoE2E T7", parent)

    def quiet_product(self, version, files):
        """A product in C:\\OrvoE2E Quiet\\App with its own group, as the given version."""
        copies = [f"{name}, {name}" for name in files]
        return (["<create directory -NoAsk>", "C:\\OrvoE2E Quiet\\App", "<copy files>", *copies,
                 "<create program group -NoAsk>", "OrvoE2E Quiet", "<create program items>",
                 f'"{files[0]}", Quiet {files[0]}',
                 "<create uninstaller>", "OrvoE2E Quiet", version, "<end>"],
                {name: f"{name} of version {version}" for name in files})

    def test_a_second_version_is_one_entry_whose_quiet_removal_takes_both(self):
        root = self.world.prefix.drive_c() / "OrvoE2E Quiet"
        group = self.programs() / "OrvoE2E Quiet"
        self.forget("OrvoE2E Quiet", root, group)
        self.install("quiet-1", *self.quiet_product("1.0", ["a.txt"]))
        self.install("quiet-2", *self.quiet_product("2.0", ["a.txt", "b.txt"]))
        self.assertEqual([line for line in self.listed() if "OrvoE2E" in line], ["OrvoE2E Quiet|||OrvoE2E Quiet"])
        self.assertEqual(self.registry("OrvoE2E Quiet")["DisplayVersion"], ("REG_SZ", "2.0"))
        self.assertEqual(sorted(p.name for p in group.iterdir()), ["Quiet a.lnk"])

        self.assertEqual(self.quiet_removal("OrvoE2E Quiet", "C:\\OrvoE2E-quiet.log"), 0)
        self.assertGoneSoon(root / "App")
        self.assertFalse(root.exists(), "the installation made C:\\OrvoE2E Quiet too")
        self.assertFalse(group.exists())
        self.assertEqual(self.registry("OrvoE2E Quiet"), {})
        log = self.log_lines("OrvoE2E-quiet.log")
        self.assertIn("removed: C:\\OrvoE2E Quiet\\App\\b.txt", log)
        self.assertEqual(log[-1], "exit code 0")

    def test_a_shortcut_the_user_had_or_changed_stays_and_the_installations_own_goes(self):
        root = self.world.prefix.drive_c() / "OrvoE2E Links"
        group = self.programs() / "OrvoE2E Links"
        self.forget("OrvoE2E Links", root, group)
        group.mkdir(parents=True)
        (group / "Had.lnk").write_bytes(b"the user's own shortcut")
        self.addCleanup(shutil.rmtree, group, ignore_errors=True)
        self.install("links", ["<create directory -NoAsk>", "C:\\OrvoE2E Links", "<copy files>", "a.txt, a.txt",
                               "<create program group -NoAsk>", "OrvoE2E Links", "<create program items>",
                               '"a.txt", Had', '"a.txt", Changed', '"a.txt", Own',
                               "<create uninstaller>", "OrvoE2E Links"], {"a.txt": "a"})
        self.assertEqual(lnkinfo(group / "Had.lnk").get("Local path"), "C:\\OrvoE2E Links\\a.txt")
        changed = group / "Changed.lnk"
        os.utime(changed, (OLD, OLD))  # the user gave it another target, say

        self.assertEqual(self.quiet_removal("OrvoE2E Links", "C:\\OrvoE2E-links.log"), 0)
        log = self.log_lines("OrvoE2E-links.log")
        windows_group = self.registry_programs() + "\\OrvoE2E Links"
        self.assertIn(f"kept: {windows_group}\\Had.lnk (it stood there before the installation)", log)
        self.assertIn(f"kept: {windows_group}\\Changed.lnk (changed since it was installed)", log)
        self.assertIn(f"removed: {windows_group}\\Own.lnk", log)
        self.assertEqual(sorted(p.name for p in group.iterdir()), ["Changed.lnk", "Had.lnk"])
        self.assertGoneSoon(root)

    def registry_programs(self):
        return self.world.prefix.registry_text(SHELL_FOLDERS, "Programs")

    def test_a_removal_after_the_clocks_offset_changed_takes_every_file(self):
        """Installed at UTC, removed an hour east of it (daylight saving, say). The record of an
        earlier version held local stamps: one line of that form goes too."""
        root = self.world.prefix.drive_c() / "OrvoE2E Zone"
        self.forget("OrvoE2E Zone", root)
        run = self.installer("zone")
        for name in ("a.txt", "b.txt"):
            run.write(name, name.encode())
        run.write("install.script", ["<create directory -NoAsk>", "C:\\OrvoE2E Zone", "<copy files>",
                                     "a.txt, a.txt", "b.txt, b.txt", "<create uninstaller>", "OrvoE2E Zone"])
        install = subprocess.run(wine_command(run.exe, "/unattended"), env=dict(self.world.prefix.env, TZ="UTC0"),
                                 stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
        self.assertEqual(install.returncode, 0)
        record = root / "uninstall-record.txt"
        lines = record.read_bytes().split(b"\r\n")
        legacy = [re.sub(rb"^(file \d+ [0-9A-F]{8})Z ", rb"\1 ", line) if line.endswith(b"b.txt") else line
                  for line in lines]
        self.assertEqual(sum(line != old for line, old in zip(legacy, lines)), 1, lines)
        record.write_bytes(b"\r\n".join(legacy))

        self.assertEqual(self.quiet_removal("OrvoE2E Zone", "C:\\OrvoE2E-zone.log", time_zone="XXX-1"), 0)
        log = self.log_lines("OrvoE2E-zone.log")
        for name in ("a.txt", "b.txt"):
            self.assertIn(f"removed: C:\\OrvoE2E Zone\\{name}", log)
        self.assertGoneSoon(root)
        self.assertEqual(self.registry("OrvoE2E Zone"), {})

    def test_an_installation_that_failed_half_way_is_removed_by_its_record(self):
        root = self.world.prefix.drive_c() / "OrvoE2E Broken"
        self.forget("OrvoE2E Broken", root)
        # deltree refuses the drive's root: the run ends with an error after the first copy.
        self.install("broken", ["<create directory -NoAsk>", "C:\\OrvoE2E Broken", "<create uninstaller>",
                                "OrvoE2E Broken", "<copy files>", "a.txt, a.txt", "<deltree>", "..",
                                "<copy files>", "b.txt, b.txt"], {"a.txt": "a", "b.txt": "b"}, expected=2)
        self.assertEqual(sorted(p.name for p in root.iterdir()), ["a.txt", "uninstall-record.txt", "uninstall.exe"])
        self.assertEqual(self.quiet_removal("OrvoE2E Broken", "C:\\OrvoE2E-broken.log"), 0)
        self.assertGoneSoon(root)

    def test_a_removal_started_in_the_installations_folder_takes_that_folder(self):
        """A removal started from a prompt in the folder (as Explorer starts a program in its
        own): the copy that finishes it must not hold the folder as its current directory."""
        root = self.world.prefix.drive_c() / "OrvoE2E Here"
        self.forget("OrvoE2E Here", root)
        self.install("here", ["<create directory -NoAsk>", "C:\\OrvoE2E Here", "<copy files>", "a.txt, a.txt",
                              "<create uninstaller>", "OrvoE2E Here"], {"a.txt": "a"})
        removal = subprocess.run(wine_command("C:\\OrvoE2E Here\\uninstall.exe", "/uninstall", "/unattended"),
                                 cwd=root, env=self.world.prefix.env, stdin=subprocess.DEVNULL, capture_output=True,
                                 timeout=120)
        self.assertEqual(removal.returncode, 0, removal.stderr)
        self.assertGoneSoon(root)

    def test_a_file_held_open_keeps_the_entry_until_a_second_removal(self):
        root = self.world.prefix.drive_c() / "OrvoE2E Held"
        self.forget("OrvoE2E Held", root)
        self.install("held", ["<create directory -NoAsk>", "C:\\OrvoE2E Held", "<copy files>", "a.txt, a.txt",
                              "b.txt, b.txt", "<create uninstaller>", "OrvoE2E Held"], {"a.txt": "a", "b.txt": "b"})
        holder = self.another_driver("holder")  # another process, as a running program
        holder("hold", "C:\\OrvoE2E Held\\a.txt")
        self.assertEqual(self.quiet_removal("OrvoE2E Held", "C:\\OrvoE2E-held.log"), 2)
        self.assertIn("kept: C:\\OrvoE2E Held\\a.txt (it cannot be removed (in use, or access denied))",
                      self.log_lines("OrvoE2E-held.log"))
        self.assertFalse((root / "b.txt").exists())
        self.assertTrue((root / "uninstall.exe").exists())
        self.assertIn("OrvoE2E Held|||OrvoE2E Held", self.listed())
        holder("release")
        self.assertEqual(self.quiet_removal("OrvoE2E Held", "C:\\OrvoE2E-held.log"), 0)
        self.assertGoneSoon(root)
        self.assertNotIn("OrvoE2E Held|||OrvoE2E Held", self.listed())

    def test_a_removal_after_a_killed_update_keeps_the_users_edit_and_takes_the_rest(self):
        """Version 1 installs a.txt, b.txt and obsolete.txt with an uninstaller; version 2 makes its
        uninstaller, replaces a.txt and b.txt, deletes obsolete.txt and is killed while it copies
        large files. The user then edits a.txt. The quiet removal puts back only what stands as the
        update left it, and takes b.txt and obsolete.txt as version 1 installed them; a.txt keeps the
        user's edit; the uninstaller goes and does not come back."""
        root = self.world.prefix.drive_c() / "OrvoE2E Killed"
        self.forget("OrvoE2E Killed", root)
        self.addCleanup(self.forget, "OrvoE2E Killed", root)
        first = self.installer("killed-first")
        for name in ("a.txt", "b.txt", "obsolete.txt"):
            os.utime(first.write(name, f"{name} of version 1".encode()), (OLD, OLD))
        first.write("install.script", [
            "<create directory -NoAsk>", "C:\\OrvoE2E Killed", "<copy files>", "a.txt, a.txt", "b.txt, b.txt",
            "obsolete.txt, obsolete.txt", "<create uninstaller>", "OrvoE2E Killed", "1.0", "<end>"])
        first.start("/unattended")
        self.assertEqual(first.exit_code(60), 0)

        update = self.installer("killed-update")
        for name in ("a.txt", "b.txt"):
            os.utime(update.write(name, f"{name} of version 2".encode()), (OLD + 86400, OLD + 86400))
        big = [f"big{i}.dat" for i in range(8)]
        for name in big:
            write_random(update.folder / name, 16 * 1024 * 1024)
        update.write("install.script", [
            "<wait openingtext>", "Welcome.", "<create directory -NoAsk>", "C:\\OrvoE2E Killed",
            "<create uninstaller>", "OrvoE2E Killed", "2.0", "<copy files>", "a.txt, a.txt", "b.txt, b.txt",
            "<delete files>", "obsolete.txt", "<copy files>", *[f"{n}, {n}" for n in big], "<end>"])
        in_the_middle_of_a_copy(self, update, big[1:-1], update.kill)
        self.assertTrue([p for p in root.iterdir() if p.name.startswith("~orvo")], "killed in the middle")
        self.assertFalse((root / "obsolete.txt").exists())
        (root / "a.txt").write_bytes(b"the user's edit")

        self.assertEqual(self.run_uninstaller("C:\\OrvoE2E Killed\\uninstall.exe", "/uninstall", "/unattended",
                                              "/log=C:\\OrvoE2E-killed.log"), 0)
        self.assertTrue(wait_for(lambda: not self.finishing_copies(), 30), "the finishing copy ended")
        self.assertEqual(sorted(p.name for p in root.iterdir()), ["a.txt"])
        self.assertEqual((root / "a.txt").read_bytes(), b"the user's edit")
        log = self.log_lines("OrvoE2E-killed.log")
        self.assertIn("kept: C:\\OrvoE2E Killed\\a.txt (changed since it was installed)", log)
        for name in ("b.txt", "obsolete.txt"):
            self.assertIn(f"removed: C:\\OrvoE2E Killed\\{name}", log)
        self.assertEqual(self.registry("OrvoE2E Killed"), {})

    def test_a_record_that_names_the_profile_removes_nothing_there_and_none_is_code_4(self):
        root = self.world.prefix.drive_c() / "OrvoE2E Edited"
        self.forget("OrvoE2E Edited", root)
        run = self.install("edited", ["<create directory -NoAsk>", "C:\\OrvoE2E Edited", "<create uninstaller>",
                                      "OrvoE2E Edited"], {})
        profile = self.wine("cmd", "/c", "echo %USERPROFILE%").stdout.strip()
        marker = c_path(self.world.prefix, profile) / "orvo-e2e-marker.txt"
        marker.write_text("the user's")
        self.addCleanup(marker.unlink, missing_ok=True)
        with open(root / "uninstall-record.txt", "a", encoding="cp1252", newline="") as record:
            record.write(f"directory {profile}\\\r\nshortcut {profile}\\orvo-e2e-marker.txt\r\n")
        self.assertEqual(self.quiet_removal("OrvoE2E Edited", "C:\\OrvoE2E-edited.log"), 0)
        self.assertTrue(marker.exists())
        log = self.log_lines("OrvoE2E-edited.log")
        self.assertIn(f"kept: {profile}\\ (a folder of the system or the user)", log)
        self.assertGoneSoon(root)

        # Without a record there is nothing to remove: exit code 4.
        removal = subprocess.run(wine_command(run.exe, "/uninstall", "/unattended"), env=self.world.prefix.env,
                                 stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
        self.assertEqual(removal.returncode, 4)

    def test_a_quiet_removal_of_hundreds_of_files_ends_within_seconds(self):
        root = self.world.prefix.drive_c() / "OrvoE2E Many"
        self.forget("OrvoE2E Many", root)
        names = [f"file{i:03}.txt" for i in range(300)]
        self.install("many", ["<create directory -NoAsk>", "C:\\OrvoE2E Many", "<copy files>",
                              *[f"{name}, {name}" for name in names], "<create uninstaller>", "OrvoE2E Many"],
                     {name: name for name in names})
        started = time.monotonic()
        self.assertEqual(self.quiet_removal("OrvoE2E Many", "C:\\OrvoE2E-many.log"), 0)
        # The files go in about 2 s; a start of the copy that waits for its first message adds 30.
        self.assertLess(time.monotonic() - started, 15)
        self.assertIn("removed: C:\\OrvoE2E Many\\file299.txt", self.log_lines("OrvoE2E-many.log"))
        self.assertGoneSoon(root)

    def test_the_next_removal_or_installation_clears_the_copies_folders_whose_removal_ended(self):
        temp = self.temp_folder()
        scratch = self.world.prefix.drive_c() / "OrvoE2E Copies"
        root = self.world.prefix.drive_c() / "OrvoE2E Twice"
        self.forget("OrvoE2E Twice", root, scratch)
        live = self.another_driver("live")  # a process that runs on
        ended = "orvo-uninstall-4000000000"  # no process has such an id
        # Folders that are not a finished removal's copy alone: they stay.
        scratch.mkdir()
        (scratch / "uninstall.exe").write_bytes(b"MZ somebody's")
        kept = {f"orvo-uninstall-{live('pid')}": {"uninstall.exe": b"MZ"},
                "orvo-uninstall-4000000004": {"uninstall.exe": b"MZ", "notes.txt": b"the user's"},
                "orvo-uninstall-04000000008": {"uninstall.exe": b"MZ"},
                "orvo-uninstall-4000000012.old": {"uninstall.exe": b"MZ"},
                "orvo-uninstall-4000000016": None}  # a link to the scratch folder
        for name, files in kept.items():
            shutil.rmtree(temp / name, ignore_errors=True)
            self.addCleanup(shutil.rmtree, temp / name, ignore_errors=True)
            if files is None:
                (temp / name).unlink(missing_ok=True)
                (temp / name).symlink_to(scratch)
                self.addCleanup((temp / name).unlink, missing_ok=True)
                continue
            (temp / name).mkdir()
            for file, data in files.items():
                (temp / name / file).write_bytes(data)

        def leave_ended_copy():
            (temp / ended).mkdir(exist_ok=True)
            (temp / ended / "uninstall.exe").write_bytes(b"MZ")

        def our_folders():
            return {p.name for p in temp.glob("orvo-uninstall-*")} - set(kept)

        product = (["<create directory -NoAsk>", "C:\\OrvoE2E Twice", "<copy files>", "a.txt, a.txt",
                    "<create uninstaller>", "OrvoE2E Twice"], {"a.txt": "a"})
        self.install("twice-1", *product)
        self.assertTrue(wait_for(lambda: not self.finishing_copies(), 30), "an earlier removal's copy still runs")
        leave_ended_copy()
        before = our_folders()
        self.assertEqual(self.quiet_removal("OrvoE2E Twice", "C:\\OrvoE2E-twice.log"), 0)
        self.assertGoneSoon(root)
        self.assertTrue(wait_for(lambda: not self.finishing_copies(), 30), "the copy did not end")
        latest = our_folders()
        self.assertEqual(len(latest), 1, f"before {before}, after {latest}")
        self.assertNotIn(ended, latest)
        self.assertEqual([p.name for p in (temp / next(iter(latest))).iterdir()], ["uninstall.exe"])

        leave_ended_copy()
        self.install("twice-2", *product)
        self.assertEqual(our_folders(), set(), "the installation leaves no copy's folder of an ended removal")
        for name, files in kept.items():
            self.assertTrue((temp / name).exists(), name)
            for file, data in (files or {}).items():
                self.assertEqual((temp / name / file).read_bytes(), data)
        self.assertEqual((scratch / "uninstall.exe").read_bytes(), b"MZ somebody's")
        self.assertEqual(self.quiet_removal("OrvoE2E Twice", "C:\\OrvoE2E-twice.log"), 0)
        self.assertGoneSoon(root)

    def small_product(self, name, folder, file):
        """A product of one file in C:\\folder, with its uninstaller."""
        return ["<create directory -NoAsk>", f"C:\\{folder}", "<copy files>", f"{file}, {file}",
                "<create uninstaller>", name], {file: f"{file} of {name}"}

    def listed_of(self, name):
        return sorted(line for line in self.listed() if line.endswith(f"|||{name}"))

    def test_one_product_in_two_folders_has_an_entry_for_each_and_each_removal_takes_its_own(self):
        drive = self.world.prefix.drive_c()
        first, second = drive / "OrvoE2E Twin", drive / "OrvoE2E Twin2"
        self.forget("OrvoE2E Same", first, second)
        self.forget("OrvoE2E Same (2)")
        self.install("same-1", *self.small_product("OrvoE2E Same", "OrvoE2E Twin", "a.txt"))
        self.install("same-2", *self.small_product("OrvoE2E Same", "OrvoE2E Twin2", "b.txt"))
        self.install("same-1-again", *self.small_product("OrvoE2E Same", "OrvoE2E Twin", "a.txt"))
        self.assertEqual(self.listed_of("OrvoE2E Same"),
                         ["OrvoE2E Same (2)|||OrvoE2E Same", "OrvoE2E Same|||OrvoE2E Same"])
        self.assertEqual(self.registry("OrvoE2E Same")["InstallLocation"], ("REG_SZ", "C:\\OrvoE2E Twin\\"))
        self.assertEqual(self.registry("OrvoE2E Same (2)")["InstallLocation"], ("REG_SZ", "C:\\OrvoE2E Twin2\\"))

        self.assertEqual(self.quiet_removal("OrvoE2E Same", "C:\\OrvoE2E-same.log"), 0)
        self.assertGoneSoon(first)
        self.assertEqual(self.listed_of("OrvoE2E Same"), ["OrvoE2E Same (2)|||OrvoE2E Same"])
        self.assertEqual((second / "b.txt").read_text(), "b.txt of OrvoE2E Same")
        self.assertEqual(self.quiet_removal("OrvoE2E Same (2)", "C:\\OrvoE2E-same.log"), 0)
        self.assertGoneSoon(second)
        self.assertEqual(self.listed_of("OrvoE2E Same"), [])

    def test_the_last_removal_of_a_file_two_products_share_takes_it(self):
        """Two products install shared.dll into one folder, the second a newer one over the
        first's: whichever is removed first leaves it to the other, whose removal takes it."""
        root = self.world.prefix.drive_c() / "OrvoE2E Shared"
        names = ["OrvoE2E Shared A", "OrvoE2E Shared B"]
        uninstallers = {names[0]: "uninstall.exe", names[1]: "uninstall1.exe"}
        for order in (names, names[::-1]):
            with self.subTest(first=order[0]):
                self.forget(names[0], root)
                self.forget(names[1])
                self.install("shared-a", *self.small_product(names[0], root.name, "shared.dll"), aged=["shared.dll"])
                self.install("shared-b", *self.small_product(names[1], root.name, "shared.dll"))
                self.assertEqual((root / "shared.dll").read_text(), "shared.dll of OrvoE2E Shared B")
                self.assertEqual(self.quiet_removal(order[0], "C:\\OrvoE2E-shared.log"), 0)
                other = f"C:\\OrvoE2E Shared\\{uninstallers[order[1]]}"
                self.assertIn(f"kept: C:\\OrvoE2E Shared\\shared.dll (another installation has it too: {other})",
                              self.log_lines("OrvoE2E-shared.log"))
                self.assertGoneSoon(root / uninstallers[order[0]])
                self.assertTrue((root / "shared.dll").exists())
                self.assertEqual(self.quiet_removal(order[1], "C:\\OrvoE2E-shared.log"), 0)
                self.assertIn("removed: C:\\OrvoE2E Shared\\shared.dll", self.log_lines("OrvoE2E-shared.log"))
                self.assertGoneSoon(root)
                self.assertEqual(self.listed_of(names[0]) + self.listed_of(names[1]), [])

    def test_the_users_own_uninstaller_and_record_names_stay_through_installation_and_removal(self):
        root = self.world.prefix.drive_c() / "OrvoE2E Own"
        self.forget("OrvoE2E Own", root)
        root.mkdir()
        own = {"uninstall.exe": b"MZ the user's own", "uninstall1-record.txt": b"the user's notes"}
        for name, data in own.items():
            (root / name).write_bytes(data)
        self.install("own", *self.small_product("OrvoE2E Own", "OrvoE2E Own", "a.txt"))
        self.assertEqual(self.registry("OrvoE2E Own")["UninstallString"],
                         ("REG_SZ", '"C:\\OrvoE2E Own\\uninstall2.exe" /uninstall'))
        self.assertTrue((root / "uninstall2-record.txt").exists())
        self.assertEqual(self.quiet_removal("OrvoE2E Own", "C:\\OrvoE2E-own.log"), 0)
        self.assertGoneSoon(root / "uninstall2.exe")
        self.assertTrue(wait_for(lambda: not (root / "uninstall2-record.txt").exists(), 10))
        self.assertEqual({p.name: p.read_bytes() for p in root.iterdir()}, own)
        self.assertEqual(self.registry("OrvoE2E Own"), {})

    def test_two_products_in_one_folder_are_removed_one_by_one(self):
        root = self.world.prefix.drive_c() / "OrvoE2E Tools"
        self.forget("OrvoE2E Tool A", root)
        self.forget("OrvoE2E Tool B")
        self.install("tool-a", *self.small_product("OrvoE2E Tool A", "OrvoE2E Tools", "a.txt"))
        self.install("tool-b", *self.small_product("OrvoE2E Tool B", "OrvoE2E Tools", "b.txt"))
        self.assertEqual(sorted(p.name for p in root.iterdir()),
                         ["a.txt", "b.txt", "uninstall-record.txt", "uninstall.exe", "uninstall1-record.txt",
                          "uninstall1.exe"])

        self.assertEqual(self.quiet_removal("OrvoE2E Tool B", "C:\\OrvoE2E-tools.log"), 0)
        self.assertGoneSoon(root / "uninstall1.exe")
        self.assertTrue(wait_for(lambda: not (root / "uninstall1-record.txt").exists(), 10))
        self.assertEqual(sorted(p.name for p in root.iterdir()), ["a.txt", "uninstall-record.txt", "uninstall.exe"])
        self.assertEqual(self.listed_of("OrvoE2E Tool A"), ["OrvoE2E Tool A|||OrvoE2E Tool A"])
        self.assertEqual(self.listed_of("OrvoE2E Tool B"), [])

        self.assertEqual(self.quiet_removal("OrvoE2E Tool A", "C:\\OrvoE2E-tools.log"), 0)
        self.assertGoneSoon(root)
        self.assertEqual(self.listed_of("OrvoE2E Tool A"), [])

    def test_a_long_product_name_is_listed_under_a_shortened_key(self):
        """A key's path within the 260 characters Wine's ANSI registry calls take; the display
        name whole up to the 259 characters Windows lists."""
        for length in (250, 300):
            with self.subTest(length=length):
                name = f"OrvoE2E Long {length} " + "n" * (length - 17)
                key = name[:208]
                root = self.world.prefix.drive_c() / f"OrvoE2E Long {length}"
                self.forget(key, root)
                self.install(f"long-{length}", *self.small_product(name, root.name, "a.txt"))
                self.assertEqual(len(name), length)
                self.assertIn(f"{key}|||{name[:259]}", self.listed())
                self.assertEqual(self.quiet_removal(key, f"C:\\OrvoE2E-long-{length}.log"), 0)
                self.assertGoneSoon(root)
                self.assertEqual(self.registry(key), {})

    def test_a_dry_removal_tells_what_it_would_remove_and_changes_nothing(self):
        root = self.world.prefix.drive_c() / "OrvoE2E Dry"
        group = self.programs() / "OrvoE2E Dry"
        self.forget("OrvoE2E Dry", root, group)
        self.install("dry", ["<create directory -NoAsk>", "C:\\OrvoE2E Dry", "<copy files>", "a.txt, a.txt",
                             "b.txt, b.txt", "<create program group -NoAsk>", "OrvoE2E Dry",
                             "<create program items>", '"a.txt", Dry a', "<create uninstaller>", "OrvoE2E Dry"],
                     {"a.txt": "a", "b.txt": "b"})
        entry, files, shortcuts = self.registry("OrvoE2E Dry"), self.snapshot(root), self.snapshot(group)
        exe = "C:\\OrvoE2E Dry\\uninstall.exe"
        # Named with /uninstall, and started with no switch but /dryrun beside its record.
        for switches in (["/uninstall", "/dryrun"], ["/dryrun"]):
            with self.subTest(switches=switches):
                removal = subprocess.run(wine_command(exe, *switches, "/log=C:\\OrvoE2E-dry.log"),
                                         env=self.world.prefix.env, stdin=subprocess.DEVNULL,
                                         capture_output=True, timeout=120)
                self.assertEqual(removal.returncode, 0)
                self.assertFalse(self.finishing_copies(), "a dry removal starts no copy")
                log = self.log_lines("OrvoE2E-dry.log")
                self.assertTrue(log[0].startswith("dry run: nothing on this machine is created"), log[0])
                self.assertTrue(any(line.startswith("removed: ") and line.endswith("\\OrvoE2E Dry\\Dry a.lnk")
                                    for line in log), log)
                for line in ["removed: C:\\OrvoE2E Dry\\a.txt", "removed: C:\\OrvoE2E Dry\\b.txt",
                             "entry removed: HKEY_CURRENT_USER\\" + UNINSTALL[5:] + "\\OrvoE2E Dry",
                             f"removed after this run: {exe}, C:\\OrvoE2E Dry\\uninstall-record.txt"]:
                    self.assertIn(line, log)
                self.assertEqual(log[-2:], ["exit code 0", "dry run ended: nothing was created, written, "
                                                           "deleted or started"])
                self.assertEqual(self.registry("OrvoE2E Dry"), entry)
                self.assertEqual(self.snapshot(root), files)
                self.assertEqual(self.snapshot(group), shortcuts)

        # The real removal after it finds everything the record named.
        self.assertEqual(self.quiet_removal("OrvoE2E Dry", "C:\\OrvoE2E-dry.log"), 0)
        self.assertGoneSoon(root)
        self.assertFalse(group.exists())
        self.assertEqual(self.registry("OrvoE2E Dry"), {})
