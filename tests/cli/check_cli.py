#!/usr/bin/env python3
"""The script checker as a distributor runs it: orvo-check on Linux, or orvo-install.exe /check
under Wine. Asserts what reaches the Linux stdout and stderr, and the exit codes.

    check_cli.py native ORVO_CHECK
    check_cli.py wine WINE_RUN PREFIX ORVO_INSTALL_EXE
"""

import re
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

EXAMPLES = Path(__file__).resolve().parents[2] / "examples"
sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "e2e"))
from shipping import ship_installation  # noqa: E402
MODE = sys.argv[1]
TOOL = sys.argv[2:]

FAULTY = [
    "<wait openingtext>",
    "Welcome.",
    "<copy file>",
    "readme.txt, readme.txt",
    "<copy files>",
    "README.TXT, readme.txt",
    "setup.ini, setup.ini",
    "<sleep>",
    "soon",
    "<end>",
]
FAULTY_REPORT = [
    "3: <copy file> matches no command: the run skips it and its parameter lines; did you mean <copy files>?",
    "7: copy source not found: setup.ini; the run passes over it without a word",
    '9: "soon" is no number: <sleep> does not pause',
]
FINDING = re.compile(r"^.*\.script:(\d+: .*)$")


class Check(unittest.TestCase):
    def setUp(self):
        self.folder = Path(tempfile.mkdtemp(prefix="orvo-check-cli-"))
        self.addCleanup(shutil.rmtree, self.folder)
        if MODE == "wine":
            # The shipped layout: the installer beside its script and files.
            shutil.copy(TOOL[2], self.folder / "orvo-install.exe")

    def check(self, *arguments):
        """Runs the checker with the arguments; a script name is relative to the folder."""
        if MODE == "native":
            command = [TOOL[0], *(str(self.folder / a) if a.endswith(".script") else a for a in arguments)]
        else:
            command = [TOOL[0], TOOL[1], str(self.folder / "orvo-install.exe"), "/check", *arguments]
        done = subprocess.run(command, capture_output=True, text=True, timeout=120)
        return done.returncode, done.stdout.splitlines(), done.stderr

    def write(self, name, lines):
        (self.folder / name).write_bytes("".join(line + "\r\n" for line in lines).encode("ascii"))

    def test_example_installation_is_clean(self):
        ship_installation(EXAMPLES, self.folder)
        code, out, _ = self.check() if MODE == "wine" else self.check("install.script")
        self.assertEqual(code, 0, out)
        self.assertEqual(len(out), 1, out)
        self.assertRegex(out[0], r"install\.script: no problems found$")

    def test_faulty_script_reports_each_fault_with_its_line(self):
        self.write("faulty.script", FAULTY)
        (self.folder / "readme.txt").write_text("payload")
        code, out, _ = self.check("faulty.script")
        self.assertEqual(code, 1, out)
        self.assertEqual([FINDING.match(line).group(1) for line in out[:-1]], FAULTY_REPORT)
        self.assertRegex(out[-1], r"faulty\.script: 3 problems found$")

    def test_missing_script(self):
        code, out, err = self.check("none.script")
        self.assertEqual(code, 4)
        self.assertEqual(out, [])
        self.assertIn("none.script: the script file cannot be opened", err)

    def test_command_line_mistake(self):
        code, out, err = self.check("/bogus") if MODE == "wine" else self.check()
        self.assertEqual(code, 2)
        self.assertEqual(out, [])
        self.assertIn("Unknown switch: /bogus" if MODE == "wine" else "usage: orvo-check [--program-dir DIR] [--codepage N] SCRIPT", err)

    def test_copy_sources_are_looked_for_below_the_installers_directory(self):
        """The installer takes its files from its own directory, wherever its script lies; so does
        /check, and orvo-check when told the installer's directory."""
        (self.folder / "setup").mkdir()
        self.write("setup/full.script", ["<copy files>", "readme.txt, readme.txt"])
        (self.folder / "readme.txt").write_text("payload")
        if MODE == "wine":
            self.assertEqual(self.check("setup\\full.script")[0], 0)
            return
        code, out, _ = self.check("setup/full.script")
        self.assertEqual(code, 1, out)
        self.assertIn("2: copy source not found: readme.txt", out[0])
        code, out, _ = self.check("--program-dir", str(self.folder), "setup/full.script")
        self.assertEqual(code, 0, out)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
