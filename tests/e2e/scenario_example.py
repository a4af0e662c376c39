"""The demo installation in examples/ runs to its end and leaves its directories and files,
the compressed ones expanded."""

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
        installed = sorted(str(p.relative_to(target)) for p in target.rglob("*"))
        self.assertEqual(installed, ["Notes", "Notes/Welcome.txt", "Templates", "Templates/Checklist.txt",
                                     "Templates/Letter.txt", "Templates/Plain note.txt"])
        self.assertEqual((target / "Templates/Plain note.txt").read_bytes(),
                         (EXAMPLES / "to-compress/disk1/template.txt").read_bytes())
        self.assertEqual((target / "Templates/Letter.txt").read_bytes(),
                         (EXAMPLES / "to-compress/disk2/letter.txt").read_bytes())
        self.assertEqual((target / "Notes/Welcome.txt").read_bytes(), (EXAMPLES / "disk1/README.txt").read_bytes())
