"""The demo installation in examples/ runs to its end and leaves its directories and its
Start-menu group."""

import shutil
from pathlib import Path

from e2e_case import Scenario
from e2e_installer import c_path
from e2e_world import SHELL_FOLDERS
from example_tour import click_through

EXAMPLES = Path(__file__).resolve().parents[2] / "examples"


class Example(Scenario):
    def test_demo_installation(self):
        target = self.world.prefix.drive_c() / "Orvo Notes"
        shutil.rmtree(target, ignore_errors=True)
        group = c_path(self.world.prefix, self.world.prefix.registry_text(SHELL_FOLDERS, "Programs")) / "Orvo Notes"
        shutil.rmtree(group, ignore_errors=True)
        run = self.installer()
        run.copy_in(EXAMPLES)
        run.start().main_window()
        click_through(run)  # fails unless the program ends
        self.assertEqual(sorted(p.name for p in target.iterdir()), ["Notes", "Templates"])
        self.assertEqual(sorted(p.name for p in group.iterdir()),
                         ["Orvo Notes read me.lnk", "Orvo Notes template.lnk"])
