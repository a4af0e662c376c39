"""Without a display, as in a container or a CI job: unattended installations, dry runs and
quiet removals make no window, so they run to their end; an interactive run cannot show its
window and ends with exit code 2.

These scenarios have a prefix of their own, whose wineserver starts without a display: Wine then
gives every program in it the null display driver. The run's shared prefix has its wineserver on
Xvfb, where every program has a display."""

import shutil
import subprocess
from types import SimpleNamespace

from e2e_case import Scenario
from e2e_installer import Installer, c_path
from e2e_world import SHELL_FOLDERS, WinePrefix, wait_for, wine_command
from scenario_dry_run import FIRST_LINE, LAST_LINE
from scenario_launch import windows_path

UNINSTALL = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall"
PRODUCT = "OrvoE2E Headless"
ROOT = "C:\\OrvoE2E Headless"
PAYLOAD = {"app.txt": "the program", "docs/manual.txt": "the manual"}
# Commands that drive each control of the main window, the prompts taking their answers from
# the command line.
SCRIPT = [
    "<wait openingtext>", "Welcome",
    "<set title>", "Headless",
    "<wait message>", "Next installs.",
    "<create directory>", "C:\\proposal nobody takes",
    "<copy files>", "app.txt, app.txt",
    "<create subdirectory>", "docs",
    "<copy files>", "docs\\manual.txt, manual.txt",
    "<create program group>", "Proposed group",
    "<create program items>", f'"{ROOT}\\app.txt", The program',
    "<create uninstaller>", PRODUCT, "1.0",
    "<set label>", "Done",
    "<set editbox>", "text",
    "<hide editbox>", "<hide label>", "<hide quitbutton>", "<show quitbutton>",
    "<wait button>", "&Finish",
    "<end>"]
ANSWERS = (f"/dir={ROOT}", f"/group={PRODUCT}")


class NoDisplay(Scenario):
    @classmethod
    def setUpClass(cls):
        cls.prefix = WinePrefix(cls.world.build_dir / "e2e-wineprefix-no-display", None)
        cls.addClassCleanup(cls.prefix.stop)

    def headless_installer(self, name):
        """A scratch installer with the script and its payload, started in this prefix."""
        run = Installer(SimpleNamespace(build_dir=self.world.build_dir, prefix=self.prefix), self.config,
                        f"no-display-{name}")
        self.addCleanup(run.close)
        for relative, text in PAYLOAD.items():
            run.write(relative, text.encode())
        run.write("install.script", SCRIPT)
        return run

    def wine(self, *args):
        return subprocess.run(wine_command(*args), env=self.prefix.env, stdin=subprocess.DEVNULL, capture_output=True,
                              text=True, timeout=120)

    def log_lines(self, run, name):
        return (run.scratch / name).read_text("utf-8").splitlines()

    def group(self):
        """The product's program group as Windows names it."""
        return self.prefix.registry_text(SHELL_FOLDERS, "Programs") + "\\" + PRODUCT

    def forget(self):
        """Removes what an earlier run left: the entry, the installation and its group."""
        self.wine("reg", "delete", f"{UNINSTALL}\\{PRODUCT}", "/f")
        for leftover in (ROOT, self.group()):
            shutil.rmtree(c_path(self.prefix, leftover), ignore_errors=True)

    def test_an_interactive_run_cannot_show_its_window_and_ends_with_exit_code_2(self):
        run = self.headless_installer("interactive")
        run.start(f"/log={windows_path(run.scratch / 'interactive.log')}")
        self.assertEqual(run.exit_code(60), 2)
        self.assertEqual(self.log_lines(run, "interactive.log"),
                         ['error: The window "Orvo-Install" cannot be created.', "exit code 2"])

    def test_a_dry_run_tells_what_it_would_do(self):
        self.forget()
        run = self.headless_installer("dry-run")
        run.start("/dryrun", *ANSWERS, stdout=subprocess.PIPE)
        lines = run.output()
        self.assertEqual(run.process.returncode, 0, lines)
        self.assertEqual((lines[0], lines[-1]), (FIRST_LINE, LAST_LINE))
        self.assertIn(f"directory created: {ROOT}\\docs\\", lines)
        self.assertIn(f"shortcut written: {self.group()}\\The program.lnk", lines)
        self.assertEqual(lines[-2], "exit code 0")
        self.assertFalse(c_path(self.prefix, ROOT).exists())

    def test_an_installation_and_its_quiet_removal_run_to_their_end(self):
        self.forget()
        root, group = c_path(self.prefix, ROOT), c_path(self.prefix, self.group())
        run = self.headless_installer("install")
        run.start("/unattended", *ANSWERS, f"/log={windows_path(run.scratch / 'install.log')}")
        self.assertEqual(run.exit_code(60), 0)
        self.assertEqual((root / "app.txt").read_text(), PAYLOAD["app.txt"])
        self.assertEqual((root / "docs" / "manual.txt").read_text(), PAYLOAD["docs/manual.txt"])
        self.assertEqual([p.name for p in group.iterdir()], ["The program.lnk"])
        log = self.log_lines(run, "install.log")
        self.assertFalse([line for line in log if line.startswith(("message:", "error:"))], log)
        self.assertEqual(log[-1], "exit code 0")

        quiet = self.wine("reg", "query", f"{UNINSTALL}\\{PRODUCT}", "/v", "QuietUninstallString").stdout
        self.assertIn(f'"{ROOT}\\uninstall.exe" /uninstall /unattended', quiet)
        removal_log = run.scratch / "removal.log"
        removal = self.wine(f"{ROOT}\\uninstall.exe", "/uninstall", "/unattended", f"/log={windows_path(removal_log)}")
        self.assertEqual(removal.returncode, 0, removal_log.read_text("utf-8"))
        self.assertEqual(removal_log.read_text("utf-8").splitlines()[-1], "exit code 0")
        self.assertTrue(wait_for(lambda: not root.exists(), 15), f"{root} is still there")
        self.assertFalse(group.exists())
