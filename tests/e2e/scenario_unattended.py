"""Unattended installations: the demo installation leaves what the interactive one leaves, and
a two-disk installation finds its second disk through /disks= or ends with exit code 3."""

import os
import re
import shutil
import signal

from e2e_case import Scenario
from e2e_installer import c_path
from e2e_world import SHELL_FOLDERS, wait_for
import scenario_example
from scenario_copy import mscompress, payload


class Unattended(Scenario):
    def log_lines(self, name):
        return (self.world.prefix.drive_c() / name).read_text("cp1252").splitlines()

    def test_the_demo_installation_leaves_what_the_interactive_one_leaves(self):
        target = self.world.prefix.drive_c() / "Orvo Notes"
        group = c_path(self.world.prefix, self.world.prefix.registry_text(SHELL_FOLDERS, "Programs")) / "Orvo Notes"
        scenario_example.Example.associate_text_files(self)
        left = {}
        for mode in ("interactive", "unattended"):
            shutil.rmtree(target, ignore_errors=True)
            shutil.rmtree(group, ignore_errors=True)
            before = set(self.world.prefix.processes())
            run = self.installer(f"demo-{mode}")
            run.copy_in(scenario_example.EXAMPLES)
            if mode == "interactive":
                scenario_example.Example.click_through_demo(run)
            else:
                run.start("/unattended", "/log=C:\\OrvoE2E-demo.log")
                self.assertEqual(run.exit_code(60), 0)
            self.end_readme_viewer(before)
            left[mode] = ({str(p.relative_to(target)): self.comparable(p) for p in target.rglob("*") if p.is_file()},
                          sorted(p.name for p in group.iterdir()))
        self.assertEqual(left["unattended"], left["interactive"])
        self.assertEqual(len(left["unattended"][0]), 7)  # five files, the uninstaller and its record

        log = self.log_lines("OrvoE2E-demo.log")
        self.assertIn("directory created: C:\\Orvo Notes\\Templates\\", log)
        self.assertIn("program group: Orvo Notes", log)
        self.assertEqual(len([line for line in log if line.startswith("copied: ")]), 5)
        self.assertTrue(any(line.endswith("Plain note.txt (20 bytes, expanded)") for line in log), log)
        self.assertEqual(len([line for line in log if line.startswith("shortcut written: ")]), 2)
        # The readme and the program where they were installed: the demo needs its folder no more.
        self.assertIn("opened: C:\\Orvo Notes\\Notes\\Welcome.txt (by its association)", log)
        self.assertIn("opened: C:\\Orvo Notes\\Notes\\OrvoNotes.bat (started itself)", log)
        self.assertEqual(log[-1], "exit code 0")

    @staticmethod
    def comparable(path):
        """A file's bytes; the uninstall record's without the stamps of its files and shortcuts,
        which each run writes anew."""
        if path.name != "uninstall-record.txt":
            return path.read_bytes()
        return re.sub(rb"(?m)^((?:file|shortcut) \d+) [0-9A-F]{8}Z? ", rb"\1 ", path.read_bytes())

    def end_readme_viewer(self, before):
        """The installed readme's viewer outlives the installer: ended here, by its PID."""
        def viewers():
            started = set(self.world.prefix.processes()) - before
            return [pid for pid in started
                    if scenario_example.INSTALLED_README in scenario_example.command_line(pid)]
        for pid in wait_for(viewers, 30) or []:
            os.kill(pid, signal.SIGTERM)

    def two_disk_installation(self, name):
        """Disk 1 holds the first file and, where part 2 should be, a folder of that name, which
        cannot be copied; disk 2 holds part 2."""
        self.target = self.world.prefix.drive_c() / f"OrvoE2E-{name}"
        shutil.rmtree(self.target, ignore_errors=True)
        run = self.installer(name)
        disk1, disk2 = run.folder / "disk1", run.folder / "disk2"
        disk1.mkdir()
        disk2.mkdir()
        self.files = {"readme.txt": payload(3000, 1), "part2.dat": payload(70000, 3)}
        (disk1 / "readme.txt").write_bytes(self.files["readme.txt"])
        (disk1 / "part2.da_").mkdir()
        mscompress(disk2 / "part2.da_", self.files["part2.dat"])
        run.write("install.script", [
            "<create directory -NoAsk>", f"C:\\OrvoE2E-{name}",
            "<set source directory>", "disk1",
            "<copy files>", "readme.txt,readme.txt", "part2.da_,part2.dat",
            "<end>"])
        return run, disk2

    def test_two_disks_with_and_without_their_locations(self):
        run, disk2 = self.two_disk_installation("disks")
        run.start("/unattended", f"/disks=C:\\nowhere;Z:{str(disk2).replace('/', chr(92))}", "/log=C:\\OrvoE2E-disks.log")
        self.assertEqual(run.exit_code(30), 0)
        self.assertEqual({p.name: p.read_bytes() for p in self.target.iterdir()}, self.files)
        self.assertTrue(any(line.startswith("next disk: Z:") for line in self.log_lines("OrvoE2E-disks.log")))

        run, _ = self.two_disk_installation("no-disks")
        run.start("/unattended", "/keep", "/log=C:\\OrvoE2E-no-disks.log")
        self.assertEqual(run.exit_code(30), 3)
        # Kept: the first file is there, the second is not, and no part of it either.
        self.assertEqual([p.name for p in self.target.iterdir()], ["readme.txt"])
        log = self.log_lines("OrvoE2E-no-disks.log")
        self.assertIn("no location holds part2.da_", log)
        self.assertEqual(log[-1], "exit code 3")

    def test_disks_serve_missing_sources_and_a_target_failure_is_told(self):
        run, disk2 = self.two_disk_installation("missing-on-disk1")
        (run.folder / "disk1" / "part2.da_").rmdir()  # disk 1 does not hold part 2 at all
        disks = f"/disks=Z:{str(disk2).replace('/', chr(92))}"
        run.start("/unattended", disks, "/log=C:\\OrvoE2E-missing.log")
        self.assertEqual(run.exit_code(30), 0)
        self.assertEqual({p.name: p.read_bytes() for p in self.target.iterdir()}, self.files)

        run, disk2 = self.two_disk_installation("target-fails")
        run.write("install.script", [
            "<create directory -NoAsk>", "C:\\OrvoE2E-target-fails",
            "<set source directory>", "disk2",
            "<copy files>", "part2.da_,missing\\part2.dat", "<end>"])
        run.start("/unattended", "/keep", disks, "/log=C:\\OrvoE2E-target-fails.log")
        self.assertEqual(run.exit_code(30), 3)
        log = self.log_lines("OrvoE2E-target-fails.log")
        self.assertEqual(log[-3:], ["could not copy: Can not copy file to:|C:\\OrvoE2E-target-fails\\missing\\part2.dat",
                                    "the run ended early: /keep keeps what it did", "exit code 3"])
