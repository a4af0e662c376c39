"""The demo installation in examples/ runs to its end, leaves its directories and files (the
compressed ones expanded) and its Start-menu group, and opens its installed readme with the
program the prefix associates with text files."""

import os
import shutil
import signal
from pathlib import Path

from e2e_case import Scenario
from e2e_installer import c_path
from e2e_world import SHELL_FOLDERS, WINE, wait_for
from example_tour import click_through

EXAMPLES = Path(__file__).resolve().parents[2] / "examples"
INSTALLED_README = "Welcome.txt"  # the name the demo installs its readme under, and opens it by


def command_line(pid):
    try:
        return (Path("/proc") / str(pid) / "cmdline").read_bytes().replace(b"\0", b" ").decode(errors="replace")
    except OSError:
        return ""


class Example(Scenario):
    def test_demo_installation(self):
        target = self.world.prefix.drive_c() / "Orvo Notes"
        shutil.rmtree(target, ignore_errors=True)
        group = c_path(self.world.prefix, self.world.prefix.registry_text(SHELL_FOLDERS, "Programs")) / "Orvo Notes"
        shutil.rmtree(group, ignore_errors=True)
        self.associate_text_files()
        before = set(self.world.prefix.processes())
        run = self.installer()
        run.copy_in(EXAMPLES)
        self.click_through_demo(run)
        installed = sorted(str(p.relative_to(target)) for p in target.rglob("*"))
        self.assertEqual(installed, ["Notes", "Notes/OrvoNotes.bat", "Notes/Welcome.txt", "Templates",
                                     "Templates/Checklist.txt", "Templates/Letter.txt", "Templates/Plain note.txt",
                                     "uninstall-record.txt", "uninstall.exe"])
        self.assertEqual((target / "Templates/Plain note.txt").read_bytes(),
                         (EXAMPLES / "to-compress/disk1/template.txt").read_bytes())
        self.assertEqual((target / "Templates/Letter.txt").read_bytes(),
                         (EXAMPLES / "to-compress/disk2/letter.txt").read_bytes())
        self.assertEqual((target / "Notes/Welcome.txt").read_bytes(), (EXAMPLES / "disk1/README.txt").read_bytes())
        self.assertEqual((target / "Notes/OrvoNotes.bat").read_bytes(), (EXAMPLES / "disk1/OrvoNotes.bat").read_bytes())
        self.assertEqual(sorted(p.name for p in group.iterdir()),
                         ["Orvo Notes read me.lnk", "Orvo Notes template.lnk"])

        # The installed readme's viewer keeps running after the installer: it is ended here, by its PID.
        def viewers():
            started = set(self.world.prefix.processes()) - before
            return [pid for pid in started if INSTALLED_README in command_line(pid)]
        opened = wait_for(viewers, 30)
        for pid in opened or []:
            os.kill(pid, signal.SIGTERM)
        self.assertTrue(opened, "the readme was not opened")

    @staticmethod
    def click_through_demo(run):
        """Starts the demo and answers it as a user who accepts every proposal; fails unless it ends."""
        run.start().main_window()
        click_through(run)

    def associate_text_files(self):
        """Text files open with Notepad, as on every Windows machine; a Wine prefix made with the
        32-bit half installed has the class txtfile but does not always map ".txt" to it."""
        reg = self.world.prefix.run
        if reg(WINE, "reg", "query", "HKCR\\.txt", "/ve").returncode == 0:
            return
        self.addCleanup(reg, WINE, "reg", "delete", "HKCR\\.txt", "/f")
        reg(WINE, "reg", "add", "HKCR\\.txt", "/ve", "/d", "txtfile", "/f", check=True)
