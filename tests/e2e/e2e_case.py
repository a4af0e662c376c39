"""The base of every scenario: the run's world, and installers that are always closed."""

import unittest
from pathlib import Path
from types import SimpleNamespace

from e2e_driver import Driver
from e2e_installer import Installer


class Scenario(unittest.TestCase):
    world = None   # set by run_scenarios.py for the whole run
    config = None  # paths of the exe and the driver

    def installer(self, name=None, exe_folder="setup"):
        """A scratch folder with the exe (in its subfolder exe_folder), and a driver; ended
        when the test ends, pass or fail."""
        name = name or self.scratch_name()
        run = Installer(self.world, self.config, name, exe_folder)
        self.addCleanup(run.close)
        return run

    def scratch_name(self):
        """The scenario's name for its folders: its class and test, without the module."""
        return self.id().split(".", 1)[1].replace(".", "-")

    def another_driver(self, purpose):
        """A driver process besides the installers' own (a program that holds a file, say),
        ended when the test ends."""
        messages = self.world.build_dir / "e2e-scratch" / f"{self.scratch_name()}-{purpose}-wine-messages.txt"
        messages.parent.mkdir(parents=True, exist_ok=True)
        driver = Driver(self.config.driver, self.world.prefix.env, messages)
        self.addCleanup(driver.close)
        return driver

    def run_script(self, lines, *args, name=None):
        """Writes install.script beside the exe, starts it and waits for the main window."""
        run = self.installer(name)
        run.write("install.script", lines)
        return run.start(*args).main_window()

    def run_to_prompt(self, lines, prompt):
        """Starts the script with the first button and waits for the prompt with this caption."""
        run = self.run_script(lines)
        run.click("FirstButton")
        run.wait_text("Label1", prompt)
        return run

    def assertEnds(self, run, timeout=10):
        self.assertIsNotNone(run.exit_code(timeout), "the program did not end")

    def assertStaysOpen(self, run, seconds=1.0):
        self.assertIsNone(run.exit_code(seconds), "the program ended")


def config(build_dir):
    """The paths of the installer, the driver, the witness program, the compressor and the
    packer, as the build wrote them down."""
    exe, driver, witness, compress, pack = (Path(build_dir) / "e2e-programs.txt").read_text().split()
    return SimpleNamespace(exe=exe, driver=driver, witness=witness, compress=compress, pack=pack)
