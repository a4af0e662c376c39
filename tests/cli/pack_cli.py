#!/usr/bin/env python3
"""orvo-pack as a distributor runs it: the Linux program, or orvo-pack.exe under Wine. Each
setup it writes is read by tools we did not write (unzip, Python's zipfile, osslsigncode), and
its layout is checked against archive/SetupFormat.h with a PE reader and a CRC of this file's
own. Asserts the exit codes, what reaches stdout and stderr, and that a failed packing leaves
no file behind.

    pack_cli.py native ORVO_PACK STUB
    pack_cli.py wine WINE_RUN PREFIX ORVO_PACK_EXE STUB
"""

import os
import random
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile
import zlib
from pathlib import Path

EXAMPLES = Path(__file__).resolve().parents[2] / "examples"
sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "e2e"))
from shipping import ship_installation  # noqa: E402
MODE = sys.argv[1]
TOOL = sys.argv[2:-1]
PACKER = Path(TOOL[-1]).resolve()
STUB = Path(sys.argv[-1]).resolve()

SCRIPT = "<wait openingtext>\r\nWelcome.\r\n<copy files>\r\ndisk1\\readme.txt, readme.txt\r\n<end>\r\n"
FAULTY_SCRIPT = "<copy file>\r\nreadme.txt, readme.txt\r\n<end>\r\n"
COMMENT = re.compile(rb"orvo-setup crc32=([0-9A-F]{8})( {0,7})$")
STAMP = 1_700_000_001  # an odd second: the DOS time holds even ones


def pe_layout(data):
    """(overlay start, certificate table offset, its size, the fields a stub has cleared) read
    from the PE headers: the end of the last section's raw data or of the COFF symbol and
    string tables, whichever is later."""
    pe = struct.unpack_from("<I", data, 60)[0]
    assert data[pe:pe + 4] == b"PE\0\0"
    sections, = struct.unpack_from("<H", data, pe + 6)
    symbols, symbol_count = struct.unpack_from("<II", data, pe + 12)
    optional_size, = struct.unpack_from("<H", data, pe + 20)
    optional = pe + 24
    directories = optional + (96 if struct.unpack_from("<H", data, optional)[0] == 0x10B else 112)
    certificate_entry = directories + 4 * 8
    certificate_offset, certificate_size = struct.unpack_from("<II", data, certificate_entry)
    end = optional + optional_size + 40 * sections
    for section in range(sections):
        raw_size, raw_start = struct.unpack_from("<II", data, optional + optional_size + 40 * section + 16)
        if raw_size:
            end = max(end, raw_start + raw_size)
    if symbols:
        strings = symbols + 18 * symbol_count
        end = max(end, strings + max(4, struct.unpack_from("<I", data, strings)[0]))
    cleared = [(optional + 64, 4), (certificate_entry, 8)]
    return end, certificate_offset, certificate_size, cleared


def own_bytes(exe):
    """The exe up to its overlay start, checksum and certificate entry zeroed."""
    end, _, _, cleared = pe_layout(exe)
    own = bytearray(exe[:end])
    for offset, size in cleared:
        own[offset:offset + size] = bytes(size)
    return bytes(own)


class Pack(unittest.TestCase):
    def setUp(self):
        self.scratch = Path(tempfile.mkdtemp(prefix="orvo-pack-cli-"))
        self.addCleanup(shutil.rmtree, self.scratch)

    def pack(self, *arguments, cwd=None, packer=None):
        """Runs the packer; (exit code, stdout, stderr)."""
        packer = packer or PACKER
        command = [str(packer), *map(str, arguments)] if MODE == "native" else [TOOL[0], TOOL[1], str(packer), *map(str, arguments)]
        # A finding quotes the script's bytes, which need not be UTF-8.
        done = subprocess.run(command, cwd=cwd or self.scratch, capture_output=True, encoding="utf-8",
                              errors="backslashreplace", timeout=600)
        return done.returncode, done.stdout, done.stderr

    def folder(self, name, files, order=None):
        """An installation folder of {relative name: bytes}, made in the given order of names,
        each file dated STAMP."""
        root = self.scratch / name
        for relative in order or files:
            path = root / relative
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes(files[relative])
            os.utime(path, (STAMP, STAMP))
        return root

    def payload(self):
        text = "".join(f"Line {n} of the readme, as text goes.\r\n" for n in range(400)).encode()
        return {
            "install.script": SCRIPT.encode(),
            "disk1/readme.txt": text,
            "disk1/random.bin": random.Random(7).randbytes(100_000),  # deflate makes it larger
            "disk2/empty.txt": b"",
            "disk2/Notes and Letters/letter one.txt": b"Dear reader,\r\n" * 50,
            "Zeta.txt": b"upper case sorts first",
        }

    def test_unzip_reads_the_setup_and_gives_back_every_file(self):
        files = self.payload()
        self.folder("dist", files)
        code, out, err = self.pack("--stub", STUB, "-o", "setup.exe", "dist")
        self.assertEqual((code, err), (0, ""))
        self.assertIn("6 files", out)
        setup = self.scratch / "setup.exe"
        tested = subprocess.run(["unzip", "-t", setup], capture_output=True, text=True)
        self.assertEqual(tested.returncode, 0, tested.stdout + tested.stderr)
        listed = subprocess.run(["unzip", "-l", setup], capture_output=True, text=True, check=True).stdout
        rows = listed.splitlines()
        first = next(i for i, row in enumerate(rows) if row.startswith("---")) + 1
        names = [row.split(maxsplit=3)[3] for row in rows[first:first + len(files)]]
        self.assertEqual(names, sorted(files, key=lambda n: n.encode()))
        for name, content in files.items():
            given = subprocess.run(["unzip", "-p", setup, name], capture_output=True, check=True).stdout
            self.assertTrue(given == content, name)
        with zipfile.ZipFile(setup) as archive:
            methods = {info.filename: info.compress_type for info in archive.infolist()}
            self.assertEqual(methods["disk1/readme.txt"], zipfile.ZIP_DEFLATED)
            self.assertEqual(methods["disk1/random.bin"], zipfile.ZIP_STORED)
            self.assertEqual(methods["disk2/empty.txt"], zipfile.ZIP_STORED)
            for info in archive.infolist():
                self.assertEqual(info.date_time, time.gmtime(STAMP - 1)[:6], info.filename)
                self.assertEqual(info.extra, b"", info.filename)
                self.assertEqual(info.external_attr, 0x20, info.filename)

    def test_the_setup_is_the_stub_then_the_archive_whose_comment_holds_its_crc(self):
        self.folder("dist", self.payload())
        self.assertEqual(self.pack("--stub", STUB, "-o", "setup.exe", "dist")[0], 0)
        setup = (self.scratch / "setup.exe").read_bytes()
        overlay, certificate_offset, certificate_size, _ = pe_layout(setup)
        self.assertEqual((certificate_offset, certificate_size), (0, 0))
        self.assertTrue(setup[:overlay] == own_bytes(STUB.read_bytes()))
        self.assertEqual(len(setup) % 8, 0)
        self.assertEqual(setup[overlay:overlay + 4], b"PK\3\4")
        comment = COMMENT.search(setup[-32:])
        self.assertIsNotNone(comment)
        comment_start = len(setup) - len(comment.group(0))
        self.assertEqual(comment.group(1).decode(), f"{zlib.crc32(setup[overlay:comment_start]):08X}")

    def test_packing_again_gives_the_same_bytes_whatever_the_order_place_or_stub(self):
        files = self.payload()
        self.folder("first", files)
        self.folder("second", files, order=list(reversed(files)))
        self.assertEqual(self.pack("--stub", STUB, "-o", "one.exe", "first")[0], 0)
        elsewhere = self.scratch / "elsewhere"
        elsewhere.mkdir()
        self.assertEqual(self.pack("--stub", STUB, "-o", self.scratch / "two.exe", self.scratch / "second",
                                   cwd=elsewhere)[0], 0)
        one = (self.scratch / "one.exe").read_bytes()
        self.assertTrue(one == (self.scratch / "two.exe").read_bytes())
        # An earlier setup, signed or not, as the stub: its own bytes alone start the new one.
        self.sign(self.scratch / "one.exe", self.scratch / "one-signed.exe")
        for earlier in ["one.exe", "one-signed.exe"]:
            self.assertEqual(self.pack("--stub", earlier, "-o", "three.exe", "first")[0], 0)
            self.assertTrue((self.scratch / "three.exe").read_bytes() == one, earlier)

    def test_the_stub_beside_the_packer_is_the_default(self):
        self.folder("dist", self.payload())
        tools = self.scratch / "tools"
        tools.mkdir()
        packer = shutil.copy(PACKER, tools / PACKER.name)
        shutil.copy(STUB, tools / "orvo-install.exe")
        code, out, _ = self.pack("-o", "setup.exe", "dist", packer=packer)
        self.assertEqual(code, 0)
        self.assertIn("orvo-install.exe", out)
        setup = (self.scratch / "setup.exe").read_bytes()
        self.assertTrue(setup.startswith(own_bytes(STUB.read_bytes())))

    def sign(self, unsigned, signed):
        """Signs with a certificate of its own making; returns the certificate's file."""
        key, certificate = self.scratch / "key.pem", self.scratch / "cert.pem"
        if not certificate.exists():
            subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                            "/CN=Orvo Pack Test", "-keyout", key, "-out", certificate], capture_output=True, check=True)
        subprocess.run(["osslsigncode", "sign", "-certs", certificate, "-key", key, "-in", unsigned, "-out", signed],
                       capture_output=True, check=True)
        return certificate

    def test_signing_appends_a_valid_signature_and_moves_no_archive_byte(self):
        self.folder("dist", self.payload())
        self.assertEqual(self.pack("--stub", STUB, "-o", "setup.exe", "dist")[0], 0)
        setup = (self.scratch / "setup.exe").read_bytes()
        certificate = self.sign(self.scratch / "setup.exe", self.scratch / "signed.exe")
        verified = subprocess.run(["osslsigncode", "verify", "-CAfile", certificate, self.scratch / "signed.exe"],
                                  capture_output=True, text=True).stdout
        digests = re.findall(r"(Current|Calculated) message digest\s*:\s*([0-9A-F]+)", verified)
        self.assertEqual(len(digests), 2, verified)
        self.assertEqual(digests[0][1], digests[1][1])
        self.assertIn("Signature verification: ok", verified)
        signed = (self.scratch / "signed.exe").read_bytes()
        overlay, certificate_offset, certificate_size, _ = pe_layout(signed)
        self.assertEqual(certificate_offset, len(setup))
        self.assertEqual(certificate_offset + certificate_size, len(signed))
        self.assertTrue(signed[overlay:certificate_offset] == setup[overlay:])

    def test_a_script_finding_stops_the_packing_unless_forced(self):
        files = {"install.script": FAULTY_SCRIPT.encode(), "readme.txt": b"Read me.\r\n"}
        self.folder("dist", files)
        code, out, err = self.pack("--stub", STUB, "-o", "setup.exe", "dist")
        self.assertEqual(code, 1)
        self.assertRegex(out, r"install\.script:1: <copy file> matches no command")
        self.assertIn("nothing written", err)
        self.assertEqual(sorted(p.name for p in self.scratch.iterdir()), ["dist"])
        code, out, _ = self.pack("--stub", STUB, "--force", "-o", "setup.exe", "dist")
        self.assertEqual(code, 0)
        self.assertIn("packing all the same", out)
        tested = subprocess.run(["unzip", "-t", self.scratch / "setup.exe"], capture_output=True)
        self.assertEqual(tested.returncode, 0)

    def test_what_must_stay_a_real_file_beside_the_setup_is_no_packed_file(self):
        """A program run starts, or a document open file -sourcedir opens, cannot be a member:
        nothing but the installer reads the archive."""
        files = {"notes.exe": b"MZ", "disk1/readme.txt": b"Read me.\r\n"}
        packed = " is packed into the setup file, where nothing can "
        cases = [
            (["<run programs>", "notes.exe /first-start"], f"install.script:2: notes.exe{packed}start it"),
            (["<set source directory>", "disk1", "<open file -sourcedir>", "readme.txt"],
             f"install.script:4: disk1\\readme.txt{packed}open it"),
            (["<create directory -NoAsk>", "C:\\Orvo", "<open file -targetdir>", "readme.txt"], None),
            (["<run programs>", "beside.exe /first-start"], None),  # shipped beside the setup
        ]
        for lines, finding in cases:
            script = "".join(line + "\r\n" for line in lines).encode()
            self.folder("dist", {**files, "install.script": script})
            code, out, err = self.pack("--stub", STUB, "-o", "setup.exe", "dist")
            if finding:
                self.assertEqual(code, 1, lines)
                self.assertIn(finding, out)
                self.assertIn("nothing written", err)
            else:
                self.assertEqual((code, err), (0, ""), lines)
                self.assertNotIn("install.script:", out)
            (self.scratch / "setup.exe").unlink(missing_ok=True)

    def test_the_demo_as_shipped_packs_without_a_finding(self):
        ship_installation(EXAMPLES, self.scratch / "examples-shipped")
        code, out, err = self.pack("--stub", STUB, "-o", "setup.exe", "examples-shipped")
        self.assertEqual((code, err), (0, ""), out)
        self.assertNotIn("install.script:", out)
        with zipfile.ZipFile(self.scratch / "setup.exe") as archive:
            self.assertIn("disk1/OrvoNotes.bat", archive.namelist())

    def test_a_name_that_is_not_ascii_is_utf8_under_flag_bit_11(self):
        files = {"install.script": SCRIPT.encode(), "disk1/readme.txt": b"x",
                 "disk1/Caf\u00e9 \u20ac.txt": b"caf\xc3\xa9", "\u03a9mega/notes.txt": b"omega"}
        self.folder("dist", files)
        self.assertEqual(self.pack("--stub", STUB, "-o", "setup.exe", "dist")[0], 0)
        with zipfile.ZipFile(self.scratch / "setup.exe") as archive:
            flagged = {info.filename: bool(info.flag_bits & 0x800) for info in archive.infolist()}
        self.assertEqual(flagged, {"install.script": False, "disk1/readme.txt": False,
                                   "disk1/Caf\u00e9 \u20ac.txt": True, "\u03a9mega/notes.txt": True})
        listed = subprocess.run(["unzip", "-l", self.scratch / "setup.exe"], capture_output=True, check=True,
                                env=dict(os.environ, LC_ALL="C.UTF-8")).stdout.decode()
        self.assertIn("disk1/Caf\u00e9 \u20ac.txt", listed)
        self.assertIn("\u03a9mega/notes.txt", listed)

    @unittest.skipIf(MODE == "wine", "Wine gives a Linux name that is not UTF-8 a name of its own")
    def test_a_name_that_is_not_utf8_is_refused(self):
        root = self.folder("dist", {"install.script": SCRIPT.encode(), "disk1/readme.txt": b"x"})
        (root / os.fsdecode(b"disk1/caf\xe9.txt")).write_bytes(b"Latin-1")
        code, _, err = self.pack("--stub", STUB, "-o", "setup.exe", "dist")
        self.assertEqual(code, 2)
        self.assertIn("disk1/caf\\xE9.txt: the name is not UTF-8", err)
        self.assertFalse((self.scratch / "setup.exe").exists())

    @unittest.skipIf(MODE == "wine", "Wine gives a Linux name that ends in a dot a name of its own")
    def test_a_name_windows_would_trim_is_refused(self):
        for name in ["readme.txt.", "notes /a.txt"]:
            self.folder(name.replace("/", "-"), {"install.script": SCRIPT.encode(), "disk1/readme.txt": b"x",
                                                 name: b"x"})
            code, _, err = self.pack("--stub", STUB, "-o", "setup.exe", name.replace("/", "-"))
            self.assertEqual(code, 2, name)
            self.assertIn(f"{name}: a name that ends in '.' or ' '", err)
            self.assertFalse((self.scratch / "setup.exe").exists())

    def test_the_check_reads_the_scripts_names_in_the_code_page_the_setup_reads_them_in(self):
        """The installer reads a script that is not UTF-8 in the legacy code page, 1252 unless
        --codepage names another, and finds members as Windows finds files: under 932 the second
        byte of \u8868 and \u30bd is a backslash, which splits no name; a UTF-8 script names
        any member."""
        latin = {"caf\u00e9.txt": b"x"}
        japanese = {"\u8868.txt": b"x", "\u30bd/a.txt": b"y"}
        not_found = "copy source not found"
        cases = [
            (latin, ["caf\u00e9.txt"], "cp1252", [], None),
            (latin, ["CAF\u00c9.TXT. "], "cp1252", [], None),
            (latin, ["caf\u00e9.txt"], "utf-8", ["--codepage", "1251"], None),
            (latin, ["caf\u00e9.txt"], "utf-8", [], None),
            ({"\u0414\u0430\u043d\u043d\u044b\u0435 \u03a9 \U0001f4dd.txt": b"x"},
             ["\u0434\u0430\u043d\u043d\u044b\u0435 \u03c9 \U0001f4dd.TXT"], "utf-8", [], None),
            (japanese, ["\u8868.txt", "\u30bd\\A.TXT"], "utf-8", [], None),
            (latin, ["caf\u00e9.txt"], "cp1252", ["--codepage", "1251"], not_found),
            (japanese, ["\u8868.txt", "\u30bd\\A.TXT"], "cp932", ["--codepage", "932"], None),
            (japanese, ["\u8868.txt", "\u30bd\\A.TXT"], "cp932", [], not_found),
        ]
        for files, sources, encoding, options, finding in cases:
            lines = "".join(f"{source}, copied{n}.txt\r\n" for n, source in enumerate(sources))
            script = f"<copy files>\r\n{lines}<end>\r\n".encode(encoding)
            shutil.rmtree(self.scratch / "dist", ignore_errors=True)
            self.folder("dist", {**files, "install.script": script})
            code, out, err = self.pack("--stub", STUB, *options, "-o", "setup.exe", "dist")
            if finding:
                self.assertEqual(code, 1, (sources, encoding, options))
                self.assertIn(finding, out)
            else:
                self.assertEqual((code, err), (0, ""), (sources, encoding, options, out))
                self.assertNotIn("install.script:", out)
            (self.scratch / "setup.exe").unlink(missing_ok=True)

    @unittest.skipIf(MODE == "native", "the stub runs under Wine only as the installer of the wine mode")
    def test_the_setup_copies_members_named_in_its_legacy_code_page_and_in_any_script(self):
        """A script in code page 1252 (Wine's here) names its file as ever; a member whose name
        has no form there installs all the same, named by a UTF-8 script."""
        target = "OrvoPackCli-names"
        script = (f"<create directory -NoAsk>\r\nC:\\{target}\r\n<copy files>\r\n"
                  "Caf\u00e9 \u20ac.txt, Caf\u00e9 \u20ac.txt\r\n<end>\r\n").encode("cp1252")
        omega = (f"<set target root directory>\r\nC:\\{target}\r\n<copy files>\r\n"
                 "\u03a9mega.txt, \u03a9mega.txt\r\n<end>\r\n").encode()
        self.folder("dist", {"install.script": script, "omega.script": omega,
                             "Caf\u00e9 \u20ac.txt": b"du caf\xe9", "\u03a9mega.txt": b"omega"})
        self.assertEqual(self.pack("--stub", STUB, "-o", "setup.exe", "dist")[0], 0)
        drive_c = Path(TOOL[1]) / "drive_c"
        shutil.rmtree(drive_c / target, ignore_errors=True)
        self.addCleanup(shutil.rmtree, drive_c / target, ignore_errors=True)
        for extra in ([], ["omega.script"]):
            ran = subprocess.run([TOOL[0], TOOL[1], str(self.scratch / "setup.exe"), *extra, "/unattended"],
                                 capture_output=True, timeout=120)
            self.assertEqual(ran.returncode, 0, ran.stderr)
        self.assertEqual({p.name: p.read_bytes() for p in (drive_c / target).iterdir()},
                         {"Caf\u00e9 \u20ac.txt": b"du caf\xe9", "\u03a9mega.txt": b"omega"})

    def test_the_short_script_name_serves_when_the_long_one_is_missing(self):
        self.folder("dist", {"INSTALL.SCR": FAULTY_SCRIPT.encode(), "readme.txt": b"x"})
        code, out, _ = self.pack("--stub", STUB, "-o", "setup.exe", "dist")
        self.assertEqual(code, 1)
        self.assertIn("INSTALL.SCR:1:", out)

    def test_usage_and_file_errors_end_with_code_2_and_write_nothing(self):
        self.folder("dist", {"install.script": SCRIPT.encode(), "disk1/readme.txt": b"x"})
        self.folder("no-script", {"readme.txt": b"x"})
        self.folder("twins", {"install.script": SCRIPT.encode(), "disk1/readme.txt": b"x",
                              "disk1/README.TXT": b"y"})
        self.folder("twins-beyond-ascii", {"install.script": SCRIPT.encode(), "disk1/readme.txt": b"x",
                                           "CAF\u00c9.txt": b"x", "Caf\u00e9.txt": b"y"})
        self.folder("file-and-folder", {"install.script": SCRIPT.encode(), "disk1/readme.txt": b"x",
                                        "DOCS": b"x", "docs/manual.txt": b"y"})
        (self.scratch / "not-an-exe").write_bytes(b"MZ" + bytes(200))
        usage = "usage: orvo-pack"
        cases = [
            ([], usage),
            (["dist"], usage),
            (["-o", "setup.exe"], usage),
            (["-o", "setup.exe", "dist", "dist"], usage),
            (["--fast", "-o", "setup.exe", "dist"], usage),
            (["-o", "setup.exe", "--stub"], usage),
            (["--stub", STUB, "-o", "setup.exe", "missing"], "missing is no folder"),
            (["--stub", STUB, "-o", "setup.exe", "no-script"], "neither install.script nor install.scr"),
            (["--stub", STUB, "-o", "dist/setup.exe", "dist"], "the setup would pack itself"),
            (["--stub", STUB, "-o", "setup.exe", "twins"], "but for letter case"),
            (["--stub", STUB, "-o", "setup.exe", "twins-beyond-ascii"], "but for letter case"),
            (["--stub", STUB, "-o", "setup.exe", "file-and-folder"], "DOCS is a file, and docs/manual.txt needs a folder"),
            (["--codepage", "1252x", "-o", "setup.exe", "dist"], usage),
            (["--codepage", "70000", "-o", "setup.exe", "dist"], usage),
            (["--stub", STUB, "--codepage", "12345", "-o", "setup.exe", "dist"], "code page 12345 is unknown"),
            (["--stub", "not-an-exe", "-o", "setup.exe", "dist"], "is no Windows exe"),
            (["--stub", "missing.exe", "-o", "setup.exe", "dist"], "cannot open the stub"),
            (["--stub", STUB, "-o", "no-folder/setup.exe", "dist"], "cannot create"),
        ]
        before = sorted(p.relative_to(self.scratch) for p in self.scratch.rglob("*"))
        for arguments, message in cases:
            code, _, err = self.pack(*arguments)
            self.assertEqual(code, 2, arguments)
            self.assertIn(message, err, arguments)
            self.assertEqual(sorted(p.relative_to(self.scratch) for p in self.scratch.rglob("*")), before, arguments)

    @unittest.skipIf(MODE == "wine", "Wine shows a Linux link as the file it leads to")
    def test_links_are_followed_inside_the_folder_only(self):
        outside = self.scratch / "outside.txt"
        outside.write_bytes(b"not ours")
        root = self.folder("dist", {"install.script": SCRIPT.encode(), "disk1/readme.txt": b"read me"})
        (root / "copy.txt").symlink_to("disk1/readme.txt")
        self.assertEqual(self.pack("--stub", STUB, "-o", "setup.exe", "dist")[0], 0)
        given = subprocess.run(["unzip", "-p", self.scratch / "setup.exe", "copy.txt"], capture_output=True).stdout
        self.assertEqual(given, b"read me")
        for link, target, message in [("out.txt", outside, "outside the folder"),
                                      ("gone.txt", root / "missing.txt", "leads nowhere"),
                                      ("disk1/loop", root / "disk1", "a folder that holds it")]:
            (root / link).symlink_to(target)
            code, _, err = self.pack("--stub", STUB, "-o", "bad.exe", "dist")
            self.assertEqual(code, 2, link)
            self.assertIn(message, err, link)
            self.assertFalse((self.scratch / "bad.exe").exists(), link)
            (root / link).unlink()
        fifo = root / "pipe"
        os.mkfifo(fifo)
        code, _, err = self.pack("--stub", STUB, "-o", "bad.exe", "dist")
        self.assertEqual((code, "pipe is neither a file nor a folder" in err), (2, True), err)

    def test_a_large_file_passes_through_memory_in_pieces(self):
        size = 96 << 20
        root = self.folder("dist", {"install.script": SCRIPT.encode(), "disk1/readme.txt": b"x"})
        # Random bytes: deflated first, then stored when deflate makes them no smaller. Written
        # in pieces: the child's peak counts the pages it shares with this process at its start.
        pieces = random.Random(3)
        with open(root / "large.bin", "wb") as large:
            for _ in range(size >> 20):
                large.write(pieces.randbytes(1 << 20))
        command = [str(PACKER)] if MODE == "native" else [TOOL[0], TOOL[1], str(PACKER)]
        packing = subprocess.Popen([*command, "--stub", STUB, "-o", "setup.exe", "dist"], cwd=self.scratch,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(packing.pid, 0)
        packing.returncode = os.waitstatus_to_exitcode(status)
        self.assertEqual(packing.returncode, 0)
        if MODE == "native":  # under Wine the peak is the loader's as much as ours
            self.assertLess(usage.ru_maxrss * 1024, size, "the file was held in memory")
        with open(self.scratch / "setup.exe", "rb") as setup:
            setup.seek(-32, os.SEEK_END)
            self.assertIsNotNone(COMMENT.search(setup.read()), "the comment is not the setup's end")
        with zipfile.ZipFile(self.scratch / "setup.exe") as archive:
            info = archive.getinfo("large.bin")
            self.assertEqual((info.compress_type, info.file_size), (zipfile.ZIP_STORED, size))
            self.assertEqual(info.CRC, zlib.crc32((root / "large.bin").read_bytes()))
            self.assertIsNone(archive.testzip())


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
