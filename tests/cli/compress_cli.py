#!/usr/bin/env python3
"""orvo-compress as a distributor runs it: the Linux program, or orvo-compress.exe under Wine.
Every file it writes of a table of sizes and contents is expanded byte for byte by an expander
we did not write: msexpand on Linux, Wine's own expand.exe under Wine. Asserts the exit codes and
what reaches the Linux stderr too.

    compress_cli.py native ORVO_COMPRESS
    compress_cli.py wine WINE_RUN PREFIX ORVO_COMPRESS_EXE
"""

import random
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "win"))
sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "e2e"))
from szdd_sizes import content as text_content  # noqa: E402
from shipping import REPOSITORY, compressed_files  # noqa: E402

MODE = sys.argv[1]
TOOL = sys.argv[2:]
COMPRESSOR = Path(TOOL[-1])

# Around the first group, the window's size and first position, its wraps, and the
# compressor's blocks of 64 KiB.
SIZES = [0, 1, 2, 3, 15, 16, 17, 18, 19, 4078, 4079, 4080, 4081, 4095, 4096, 4097, 8191, 8192, 12289,
         65535, 65536, 65537, 131090, 1 << 20]
CONTENTS = {
    "zeros": lambda size: bytes(size),
    "blanks": lambda size: b" " * size,
    "text": lambda size: text_content(size, size),
    "random": lambda size: random.Random(size).randbytes(size),
    "exe": lambda size: COMPRESSOR.read_bytes()[:size],  # the compressor's own code
}


class Compress(unittest.TestCase):
    def setUp(self):
        self.folder = Path(tempfile.mkdtemp(prefix="orvo-compress-cli-"))
        self.addCleanup(shutil.rmtree, self.folder)

    def compress(self, *arguments):
        """Runs the compressor in the folder; file names are relative to it."""
        if MODE == "native":
            command = [str(COMPRESSOR), *arguments]
        else:
            command = [TOOL[0], TOOL[1], str(COMPRESSOR), *arguments]
        done = subprocess.run(command, cwd=self.folder, capture_output=True, text=True, timeout=600)
        return done.returncode, done.stderr

    def plain_files(self):
        """The table's files, written into the folder: {name: content}."""
        files = {}
        for kind, make in CONTENTS.items():
            for size in SIZES:
                name = f"{kind}-{size}.bin"
                files[name] = make(size)
                (self.folder / name).write_bytes(files[name])
        return files

    def wine_expand(self, names):
        """Expands each NAME_ into NAME.expand with Wine's expand.exe: one batch file, one Wine start."""
        batch = self.folder / "expand-all.bat"
        batch.write_text("".join(f"expand {name}_ {name}.expand\r\n" for name in names))
        subprocess.run([TOOL[0], TOOL[1], "cmd", "/c", batch.name], cwd=self.folder, capture_output=True, timeout=600)

    def test_every_file_expands_exactly_through_tools_we_did_not_write(self):
        files = self.plain_files()
        code, err = self.compress(*files)
        self.assertEqual((code, err), (0, ""))
        if MODE == "wine":
            self.wine_expand(files)
        for name, content in files.items():
            compressed = (self.folder / f"{name}_").read_bytes()
            self.assertEqual(compressed[10:14], len(content).to_bytes(4, "little"), name)
            if MODE == "native":
                expanded = subprocess.run(["msexpand"], input=compressed, capture_output=True, check=True).stdout
                self.assertTrue(expanded == content, f"msexpand: {name}")
            else:
                expanded = self.folder / f"{name}.expand"
                self.assertTrue(expanded.exists() and expanded.read_bytes() == content, f"expand.exe: {name}")

    def test_replacing_the_last_character_keeps_it_in_the_header(self):
        (self.folder / "notes.exe").write_bytes(b"MZ" + bytes(100))
        self.assertEqual(self.compress("-r", "notes.exe"), (0, ""))
        compressed = (self.folder / "notes.ex_").read_bytes()
        self.assertEqual(compressed[:10], b"SZDD\x88\xf0\x27\x33Ae")

    def test_the_demo_ships_its_files_compressed_as_the_compressor_makes_them_now(self):
        files = compressed_files(REPOSITORY / "examples")
        self.assertEqual(len(files), 2)
        for plain, compressed in files:
            shutil.copy(plain, self.folder / plain.name)
            self.assertEqual(self.compress(plain.name), (0, ""))
            made = (self.folder / f"{plain.name}_").read_bytes()
            self.assertTrue(compressed.exists() and compressed.read_bytes() == made, f"{compressed} is not current")
            if MODE == "native":
                expanded = subprocess.run(["msexpand"], input=made, capture_output=True, check=True).stdout
                self.assertTrue(expanded == plain.read_bytes(), f"msexpand: {compressed}")

    def test_exit_codes(self):
        (self.folder / "readme.txt").write_bytes(b"Read me.\r\n")
        code, err = self.compress("missing.txt", "readme.txt")
        self.assertEqual(code, 1)
        self.assertIn("cannot read missing.txt", err)
        self.assertTrue((self.folder / "readme.txt_").exists())
        for arguments in [[], ["-x", "readme.txt"], ["-o", "out", "readme.txt", "readme.txt"]]:
            code, err = self.compress(*arguments)
            self.assertEqual(code, 2, arguments)
            self.assertIn("usage: orvo-compress", err)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
