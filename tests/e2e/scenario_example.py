"""The demo installation in examples/ runs to its end and leaves its directories."""

import shutil
from pathlib import Path

from e2e_case import Scenario
from example_tour import click_through

EXAMPLES = Path(__file__).resolve().parents[2] / "examples"


class Example(Scenario):
    def test_demo_installation(self):
        target = self.world.prefix.drive_c() / "Orvo Notes"
        shutil.rmtree(target, ignore_errors=True)
        run = self.installer()
        run.copy_in(EXAMPLES)
        run.start().main_window()
        click_through(run)  # fails unless the program ends
        self.assertEqual(sorted(p.name for p in target.iterdir()), ["Notes", "Templates"])
