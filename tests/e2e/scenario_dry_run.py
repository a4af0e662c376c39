"""Dry runs: the real exe tells on its console and in its log what a script would do on this
machine, changes nothing (the prefix's drive and registry are the same before and after), and
the unattended run that follows does exactly what the dry run told, line for line."""

import os
import shutil
import stat
import subprocess

from e2e_case import Scenario
from e2e_installer import c_path
from e2e_world import SHELL_FOLDERS, WINE, wait_for
import scenario_example
from scenario_launch import windows_path
import scenario_unattended

FIRST_LINE = ("dry run: nothing on this machine is created, written, deleted or started; "
              "each line tells what the run would do")
LAST_LINE = "dry run ended: nothing was created, written, deleted or started"
UNINSTALL = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall"


class DryRun(Scenario):
    def machine(self):
        """Every entry of the prefix's drive C (links not followed) with its kind, size, mode and
        last-write time, and the registry keys an installation could touch."""
        root = self.world.prefix.drive_c()
        entries = {}
        for folder, folders, files in os.walk(root):
            for name in folders + files:
                found = os.lstat(os.path.join(folder, name))
                entries[os.path.relpath(os.path.join(folder, name), root)] = (
                    stat.S_IFMT(found.st_mode), found.st_size, found.st_mode, found.st_mtime_ns)
        registry = [subprocess.run([WINE, "reg", "query", key, "/s"], env=self.world.prefix.env,
                                   stdin=subprocess.DEVNULL, capture_output=True, timeout=120).stdout
                    for key in (SHELL_FOLDERS, UNINSTALL)]
        return entries, registry

    def assertUnchanged(self, before):
        entries, registry = self.machine()
        changed = sorted(path for path in entries.keys() | before[0].keys() if entries.get(path) != before[0].get(path))
        self.assertEqual(changed, [], "the dry run changed the drive")
        self.assertEqual(registry, before[1], "the dry run changed the registry")

    def dry_run(self, run, log_name, *answers):
        """Runs the installer with /dryrun and a log outside drive C; returns its console lines
        after checking that it ended with exit code 0 and that the log holds the same lines."""
        log = run.scratch / log_name
        run.start("/dryrun", *answers, f"/log={windows_path(log)}", stdout=subprocess.PIPE)
        lines = run.output()
        self.assertEqual(run.process.returncode, 0, lines)
        self.assertEqual(lines[0], FIRST_LINE)
        self.assertEqual(lines[-1], LAST_LINE)
        self.assertEqual(log.read_text("utf-8").splitlines(), lines)
        return lines[1:-1]

    def real_run(self, run, log_name, *answers):
        log = run.scratch / log_name
        run.start("/unattended", *answers, f"/log={windows_path(log)}")
        self.assertEqual(run.exit_code(60), 0)
        return log.read_text("utf-8").splitlines()

    def test_a_dry_run_of_the_demo_changes_nothing_and_lists_what_the_real_run_then_does(self):
        target = self.world.prefix.drive_c() / "Orvo Notes"
        programs = self.world.prefix.registry_text(SHELL_FOLDERS, "Programs")
        group = c_path(self.world.prefix, programs) / "Orvo Notes"
        for folder in (target, group):
            shutil.rmtree(folder, ignore_errors=True)
            self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        scenario_example.Example.associate_text_files(self)
        before = self.machine()

        run = self.installer("dry-run-demo")
        run.copy_in(scenario_example.EXAMPLES)
        told = self.dry_run(run, "dry.log")
        self.assertUnchanged(before)
        for event in ("directory created: C:\\Orvo Notes\\Templates\\", "program group: Orvo Notes",
                      f"shortcut written: {programs}\\Orvo Notes\\Orvo Notes read me.lnk"):
            self.assertIn(event, told)
        self.assertEqual(len([line for line in told if line.startswith("copied: ")]), 5, told)
        # The files it would have installed are opened there, as the real run opens them.
        self.assertIn("opened: C:\\Orvo Notes\\Notes\\Welcome.txt (by its association)", told)
        self.assertIn("opened: C:\\Orvo Notes\\Notes\\OrvoNotes.bat (started itself)", told)

        # The same installation in the same folder, for real: the log tells what the dry run told.
        started = set(self.world.prefix.processes())
        run = self.installer("dry-run-demo")
        run.copy_in(scenario_example.EXAMPLES)
        done = self.real_run(run, "real.log")
        scenario_unattended.Unattended.end_readme_viewer(self, started)
        self.assertEqual(told, done)
        self.assertEqual(sorted(p.name for p in group.iterdir()), ["Orvo Notes read me.lnk", "Orvo Notes template.lnk"])

    def test_a_dry_run_lists_every_file_of_a_tree_it_would_delete_and_starts_nothing(self):
        tree = self.world.prefix.drive_c() / "OrvoE2E-dry-tree"
        shutil.rmtree(tree, ignore_errors=True)
        (tree / "sub" / "deeper").mkdir(parents=True)
        for relative in ("a.txt", "sub/b.txt", "sub/deeper/c.txt"):
            (tree / relative).write_text(relative)
        (tree / "a.txt").chmod(0o444)  # read-only under Wine
        self.addCleanup(shutil.rmtree, tree, ignore_errors=True)
        run = self.installer("dry-run-tree")
        shutil.copy(self.config.witness, run.folder / "app.exe")
        run.write("install.script", ["<deltree>", "C:\\OrvoE2E-dry-tree",
                                     "<run programs>", "app.exe --first", "missing.exe", "<end>"])
        before = self.machine()

        told = self.dry_run(run, "dry.log")
        self.assertUnchanged(before)
        self.assertFalse((run.folder / "app.witness").exists(), "the dry run started the program")
        deleted = sorted(line for line in told if line.startswith(("file deleted: ", "directory removed: ")))
        self.assertEqual(deleted, ["directory removed: C:\\OrvoE2E-dry-tree",
                                   "directory removed: C:\\OrvoE2E-dry-tree\\sub",
                                   "directory removed: C:\\OrvoE2E-dry-tree\\sub\\deeper",
                                   "file deleted: C:\\OrvoE2E-dry-tree\\a.txt",
                                   "file deleted: C:\\OrvoE2E-dry-tree\\sub\\b.txt",
                                   "file deleted: C:\\OrvoE2E-dry-tree\\sub\\deeper\\c.txt"])
        self.assertIn(f'started: "{windows_path(run.folder)}\\app.exe" --first', told)
        # A program that is not there fails in the dry run as it does in the real one.
        self.assertTrue(any(line.startswith(f'not started: "{windows_path(run.folder)}\\missing.exe" (error 2')
                            for line in told), told)

        self.assertEqual(self.real_run(run, "real.log"), told)
        self.assertFalse(tree.exists())
        self.assertTrue(wait_for((run.folder / "app.witness").exists, 60), "the real run did not start the program")
