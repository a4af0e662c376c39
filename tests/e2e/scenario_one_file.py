"""The one-file setup: orvo-pack.exe turns the demo's folder into one exe, which installs from
itself, unattended and in its window, from a folder that holds nothing else; signed, it still
installs; damaged, it is refused before anything changes, and a member found damaged while it is
read ends the run undone; a disk folder beside it still serves. The archive answers for sources
alone: a script dropped beside the setup is never its script, a setup installed into its own folder
puts every file there, and its uninstaller is the installer's own program whatever the archive holds."""

import hashlib
import os
import re
import shutil
import struct
import subprocess
import tempfile
import zlib
from pathlib import Path

from e2e_case import Scenario
from e2e_installer import MESSAGE_BOX, c_path, script_bytes
from e2e_world import SHELL_FOLDERS, wait_for, wine_command
import scenario_example
import scenario_unattended
from scenario_copy import undo_question_shown
from scenario_rollback import snapshot
from shipping import ship_installation

DAMAGED = "The setup file is damaged."
DAMAGED_MESSAGE = "The setup file is damaged. Download it again or ask the publisher for a new copy."
COMMENT_PREFIX = b"orvo-setup crc32="


def spoil_member(setup, name, spoil):
    """Rewrites the CRC-32 and size the member declares, alike in its central and local headers,
    with spoil(crc, size) -> (crc, size), and seals the archive again (the CRC-32 in its comment),
    so that only the member's own check can catch it."""
    data = bytearray(setup.read_bytes())
    end = data.rfind(b"PK\x05\x06")
    count, directory = struct.unpack_from("<H", data, end + 10)[0], struct.unpack_from("<I", data, end + 16)[0]
    comment = end + 22
    digits = comment + len(COMMENT_PREFIX)
    assert data[comment:digits] == COMMENT_PREFIX, data[comment:]
    headers, at = {}, directory
    for _ in range(count):
        name_size, extra_size, comment_size = struct.unpack_from("<HHH", data, at + 28)
        headers[data[at + 46:at + 46 + name_size].decode()] = (at, struct.unpack_from("<I", data, at + 42)[0])
        at += 46 + name_size + extra_size + comment_size
    start = min(local for _, local in headers.values())
    assert f"{zlib.crc32(data[start:comment]):08X}".encode() == data[digits:digits + 8], "where the archive starts"
    central, local = headers[name]
    assert struct.unpack_from("<H", data, central + 10)[0] == 8, f"{name} is deflated"
    crc, size = spoil(struct.unpack_from("<I", data, central + 16)[0], struct.unpack_from("<I", data, central + 24)[0])
    for crc_at, size_at in ((central + 16, central + 24), (local + 14, local + 22)):
        struct.pack_into("<I", data, crc_at, crc)
        struct.pack_into("<I", data, size_at, size)
    data[digits:digits + 8] = f"{zlib.crc32(data[start:comment]):08X}".encode()
    setup.write_bytes(bytes(data))

UNINSTALL = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall"


def write_files(folder, files):
    """Writes each file below folder: bytes, or script lines."""
    for relative, content in files.items():
        path = Path(folder) / relative
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(content if isinstance(content, bytes) else script_bytes(content))


def sha1_tree(root):
    """SHA-1 of every file below root, the uninstall record's stamps left out (each run writes
    them), and the uninstaller's bytes too: from a setup it is the setup's stub, checked apart."""
    return {str(p.relative_to(root)): hashlib.sha1(scenario_unattended.Unattended.comparable(p)).hexdigest()
            for p in sorted(root.rglob("*")) if p.is_file() and p.name != "uninstall.exe"}


class OneFile(Scenario):
    def setUp(self):
        self.target = self.world.prefix.drive_c() / "Orvo Notes"
        self.group = c_path(self.world.prefix, self.world.prefix.registry_text(SHELL_FOLDERS, "Programs")) / "Orvo Notes"
        self.forget_installation()
        self.addCleanup(self.forget_installation)

    def forget_installation(self):
        shutil.rmtree(self.target, ignore_errors=True)
        shutil.rmtree(self.group, ignore_errors=True)

    def wine(self, *args):
        """Runs a program under Wine to its end; its output comes back through files, not pipes,
        which a background program of Wine's that it starts (the desktop's) would hold open."""
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            ended = subprocess.run(wine_command(*args), env=self.world.prefix.env, stdin=subprocess.DEVNULL,
                                   stdout=out, stderr=err, timeout=300)
            out.seek(0)
            err.seek(0)
            return subprocess.CompletedProcess(ended.args, ended.returncode, out.read(), err.read())

    def temp_folder(self):
        text = self.wine("cmd", "/c", "echo %TEMP%").stdout.decode().strip()
        return c_path(self.world.prefix, text)

    def pack(self, folder, out, *options):
        """orvo-pack.exe under Wine, with the exe the tests run as its stub; its result."""
        return self.wine(self.config.pack, "--stub", self.config.exe, *options, "-o", str(out), str(folder))

    def setup_of(self, run, fill):
        """Packs the folder that fill(folder) fills into setup.exe in the run's folder, which then
        holds the setup and nothing else."""
        with tempfile.TemporaryDirectory(dir=run.scratch) as folder:
            fill(folder)
            packed = self.pack(folder, run.folder / "setup.exe")
            self.assertEqual(packed.returncode, 0, packed.stdout + packed.stderr)
        run.exe.unlink()
        run.exe = run.folder / "setup.exe"
        run.driver("program", run.exe.name)  # its windows are the setup's
        return run.exe

    def demo_setup(self, run, source=scenario_example.EXAMPLES):
        """The demo, shipped as a distributor ships it, packed into setup.exe in the run's folder."""
        return self.setup_of(run, lambda folder: ship_installation(source, folder))

    def scratch_on_c(self, name):
        """A folder on drive C that the test removes before and after."""
        folder = self.world.prefix.drive_c() / name
        shutil.rmtree(folder, ignore_errors=True)
        self.addCleanup(shutil.rmtree, folder, True)
        return folder

    def install_unattended(self, run, log_name):
        run.start("/unattended", f"/log=C:\\{log_name}")
        return run.exit_code(120)

    def installs_the_demo(self, install):
        """Runs install(), which installs the demo; the readme's viewer it opens is ended after."""
        before = set(self.world.prefix.processes())
        try:
            return install()
        finally:
            scenario_unattended.Unattended.end_readme_viewer(self, before)

    def test_the_packed_demo_installs_from_itself_as_the_folder_does(self):
        scenario_example.Example.associate_text_files(self)
        folder_run = self.installer("one-file-folder")
        folder_run.copy_in(scenario_example.EXAMPLES)
        self.assertEqual(self.installs_the_demo(lambda: self.install_unattended(folder_run, "OrvoE2E-folder.log")), 0)
        from_folder = sha1_tree(self.target)
        self.forget_installation()

        for mode in ("unattended", "window"):
            with self.subTest(mode=mode):
                run = self.installer(f"one-file-{mode}")
                self.demo_setup(run)
                temp_before = {p.name for p in self.temp_folder().iterdir()}
                if mode == "unattended":
                    code = self.installs_the_demo(lambda: self.install_unattended(run, "OrvoE2E-one-file.log"))
                    self.assertEqual(code, 0)
                    log = (self.world.prefix.drive_c() / "OrvoE2E-one-file.log").read_text("utf-8").splitlines()
                    self.assertIn("opened: C:\\Orvo Notes\\Notes\\Welcome.txt (by its association)", log)
                else:
                    self.installs_the_demo(lambda: scenario_example.Example.click_through_demo(run))
                self.assertEqual(sha1_tree(self.target), from_folder)
                self.assertEqual(sorted(p.name for p in run.folder.iterdir()), ["setup.exe"])
                # Nothing unpacked: %TEMP% gains nothing (an installation may clear an earlier
                # removal's ended copy from it).
                self.assertEqual({p.name for p in self.temp_folder().iterdir()} - temp_before, set())
                self.assertUninstallerIsTheStubAlone(run.exe)
                self.forget_installation()

    def assertUninstallerIsTheStubAlone(self, setup, target=None):
        """The uninstaller is the setup's bytes up to its archive, which begins right after them;
        its quiet removal works."""
        target = target or self.target
        uninstaller = (target / "uninstall.exe").read_bytes()
        packed = setup.read_bytes()
        self.assertEqual(packed[:len(uninstaller)], uninstaller)
        self.assertEqual(packed[len(uninstaller):len(uninstaller) + 4], b"PK\x03\x04")
        removal = self.wine(str(target / "uninstall.exe"), "/uninstall", "/unattended")
        self.assertEqual(removal.returncode, 0, removal.stdout + removal.stderr)

    def test_a_signed_setup_verifies_and_installs(self):
        run = self.installer("one-file-signed")
        setup = self.demo_setup(run)
        key, cert = run.scratch / "key.pem", run.scratch / "cert.pem"
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                        "-days", "30", "-subj", "/CN=Orvo E2E"], check=True, capture_output=True)
        signed = run.folder / "signed.exe"
        subprocess.run(["osslsigncode", "sign", "-certs", cert, "-key", key, "-in", setup, "-out", signed],
                       check=True, capture_output=True)
        verified = subprocess.run(["osslsigncode", "verify", "-CAfile", cert, signed], capture_output=True, text=True)
        self.assertIn("Signature verification: ok", verified.stdout)
        setup.unlink()
        run.exe = signed
        run.driver("program", signed.name)
        self.assertEqual(self.installs_the_demo(lambda: self.install_unattended(run, "OrvoE2E-signed.log")), 0)
        self.assertTrue((self.target / "Templates" / "Letter.txt").is_file())

    def test_a_damaged_setup_is_refused_and_changes_nothing(self):
        stub_size = Path(self.config.exe).stat().st_size
        for damage in ("byte flipped", "cut short"):
            with self.subTest(damage=damage):
                run = self.installer(f"one-file-{damage.replace(' ', '-')}")
                setup = self.demo_setup(run)
                data = bytearray(setup.read_bytes())
                if damage == "byte flipped":
                    data[(stub_size + len(data)) // 2] ^= 0x01  # inside the archive
                else:
                    del data[len(data) - 100:]
                setup.write_bytes(bytes(data))
                refused = self.wine(str(setup), "/unattended", "/log=C:\\OrvoE2E-damaged.log")
                self.assertEqual(refused.returncode, 2)
                self.assertIn(DAMAGED, refused.stderr.decode("utf-8"))
                log = (self.world.prefix.drive_c() / "OrvoE2E-damaged.log").read_text("utf-8")
                self.assertIn(DAMAGED, log)
                self.assertFalse(self.target.exists())
                self.assertFalse(self.group.exists())

    def test_a_disk_folder_beside_the_setup_serves_the_files_the_archive_lacks(self):
        run = self.installer("one-file-disk2-beside")
        with tempfile.TemporaryDirectory(dir=run.scratch) as source:
            ship_installation(scenario_example.EXAMPLES, source)
            disk2 = Path(source) / "disk2"
            shutil.copytree(disk2, run.folder / "disk2")
            shutil.rmtree(disk2)
            packed = self.pack(source, run.folder / "setup.exe", "--force")  # the checker misses disk2
            self.assertEqual(packed.returncode, 0, packed.stdout + packed.stderr)
        run.exe.unlink()
        run.exe = run.folder / "setup.exe"
        self.assertEqual(self.installs_the_demo(lambda: self.install_unattended(run, "OrvoE2E-disk2.log")), 0)
        self.assertEqual((self.target / "Templates" / "Checklist.txt").read_bytes(),
                         (scenario_example.EXAMPLES / "disk2" / "checklist.txt").read_bytes())
        log = (self.world.prefix.drive_c() / "OrvoE2E-disk2.log").read_text("utf-8")
        self.assertTrue(re.search(r"copied: .*Checklist\.txt", log), log)

    def earlier_version(self):
        """The target as an earlier version and its user left it: its snapshot."""
        self.forget_installation()
        self.target.mkdir()
        (self.target / "first.txt").write_bytes(b"the first file of the earlier version")
        os.utime(self.target / "first.txt", (315532800, 315532800))  # 1 January 1980
        (self.target / "notes.txt").write_bytes(b"the user's notes")
        return snapshot(self.target)

    def update_setup(self, run):
        """A setup of an update: it makes a subdirectory, copies first.txt over the one an earlier
        version left, then big.txt, 300,000 bytes that orvo-pack deflates."""
        folder = run.scratch / "update"
        folder.mkdir()
        (folder / "first.txt").write_bytes(b"the new first file")
        (folder / "big.txt").write_bytes(b"".join(b"line %d of the big file\r\n" % i for i in range(12000))[:300000])
        (folder / "install.script").write_bytes(script_bytes([
            "<create directory -NoAsk>", "C:\\Orvo Notes", "<create subdirectory>", "Logs",
            "<set target root directory>", "C:\\Orvo Notes",
            "<copy files>", "first.txt,first.txt", "big.txt,big.txt", "<end>"]))
        packed = self.pack(folder, run.folder / "setup.exe")
        self.assertEqual(packed.returncode, 0, packed.stdout + packed.stderr)
        return run.folder / "setup.exe"

    def test_a_member_read_back_damaged_ends_the_run_undone(self):
        """A member whose CRC-32 or size is wrong in both headers, the archive's CRC-32 right: the
        run ends with exit code 2 and the damaged-setup message, and what it changed is put back."""
        damages = {
            "big.txt's CRC-32": ("big.txt", lambda crc, size: (crc ^ 1, size)),
            "big.txt's stream shorter than its size": ("big.txt", lambda crc, size: (crc, size * 2)),
            "the script's CRC-32": ("install.script", lambda crc, size: (crc ^ 1, size)),
        }
        for number, (damage, (member, spoil)) in enumerate(damages.items()):
            with self.subTest(damage=damage):
                before = self.earlier_version()
                run = self.installer(f"one-file-damaged-member-{number}")
                setup = self.update_setup(run)
                spoil_member(setup, member, spoil)
                log_name = f"OrvoE2E-damaged-member-{number}.log"
                ended = self.wine(str(setup), "/unattended", f"/log=C:\\{log_name}")
                log = (self.world.prefix.drive_c() / log_name).read_text("utf-8")
                self.assertEqual(ended.returncode, 2, log)
                self.assertIn(DAMAGED_MESSAGE, ended.stderr.decode("utf-8"))
                self.assertIn("error: " + DAMAGED_MESSAGE, log)
                for misleading in ("Can not create file", "no location holds", "next disk"):
                    self.assertNotIn(misleading, log)
                if member == "big.txt":
                    self.assertIn("undo: restored C:\\Orvo Notes\\first.txt", log)
                self.assertEqual(snapshot(self.target), before, "the earlier version as it was, Logs gone")

    def test_a_member_read_back_damaged_in_a_window_is_told_before_the_question(self):
        before = self.earlier_version()
        run = self.installer("one-file-damaged-member-window")
        setup = self.update_setup(run)
        spoil_member(setup, "big.txt", lambda crc, size: (crc ^ 1, size))
        run.exe.unlink()
        run.exe = setup
        run.driver("program", setup.name)
        run.start().main_window()
        self.assertEqual(run.message(), DAMAGED_MESSAGE)
        run.answer("OK")
        self.assertTrue(undo_question_shown(run))
        run.answer("&Yes")
        self.assertTrue(wait_for(lambda: snapshot(self.target) == before, 10), "the earlier version as it was")
        self.assertStaysOpen(run)
        self.assertNotIn(MESSAGE_BOX, [line.split(" ")[1] for line in run.driver.lines("windows")], "no second box")

    def test_a_member_is_found_by_any_spelling_windows_takes_for_its_name(self):
        """The script names CAF\u00c9.TXT for the member caf\u00e9.txt (letter case beyond ASCII)
        and readme.txt. (a trailing dot, which Windows drops): the setup copies both members,
        not a CAF\u00c9.TXT planted beside it."""
        target = self.world.prefix.drive_c() / "OrvoE2E-spellings"
        shutil.rmtree(target, ignore_errors=True)
        self.addCleanup(shutil.rmtree, target, ignore_errors=True)
        run = self.installer("one-file-spellings")
        script = ("<create directory -NoAsk>\r\nC:\\OrvoE2E-spellings\r\n<copy files>\r\n"
                  "CAF\u00c9.TXT, cafe.txt\r\nreadme.txt., readme.txt\r\n<end>\r\n").encode("cp1252")
        with tempfile.TemporaryDirectory(dir=run.scratch) as source:
            (Path(source) / "install.script").write_bytes(script)
            (Path(source) / "caf\u00e9.txt").write_bytes(b"the member")
            (Path(source) / "readme.txt").write_bytes(b"read me")
            packed = self.pack(source, run.folder / "setup.exe")
            self.assertEqual(packed.returncode, 0, packed.stdout + packed.stderr)
        (run.folder / "CAF\u00c9.TXT").write_bytes(b"planted beside")
        run.exe.unlink()
        run.exe = run.folder / "setup.exe"
        self.assertEqual(self.install_unattended(run, "OrvoE2E-spellings.log"), 0)
        self.assertEqual({p.name: p.read_bytes() for p in target.iterdir()},
                         {"cafe.txt": b"the member", "readme.txt": b"read me"})

    def test_a_script_dropped_beside_a_setup_is_never_its_script(self):
        """A web page drops install.script and a program beside a setup whose script is
        install.scr: the setup runs and checks the script it carries, and the dropped one neither
        runs nor starts the program; a relative script name is looked for in the archive alone."""
        own, dropped = self.scratch_on_c("OrvoE2E Own"), self.scratch_on_c("OrvoE2E Dropped")
        run = self.installer("one-file-dropped-script")
        setup = self.setup_of(run, lambda folder: write_files(folder, {
            "install.scr": ["<create directory -NoAsk>", "C:\\OrvoE2E Own", "<copy files>", "a.txt, a.txt"],
            "a.txt": b"the setup's own"}))
        run.write("install.script", ["<create directory -NoAsk>", "C:\\OrvoE2E Dropped",
                                     "<run programs>", "helper.exe", "<no such command>"])
        shutil.copy(self.config.witness, run.folder / "helper.exe")

        checked = self.wine(str(setup), "/check")
        report = checked.stdout.decode("utf-8").splitlines()
        self.assertEqual(checked.returncode, 0, report)
        self.assertTrue(report and report[-1].endswith("install.scr: no problems found"), report)

        named = self.wine(str(setup), "install.script", "/unattended")
        self.assertEqual(named.returncode, 4, named.stdout + named.stderr)
        self.assertFalse(dropped.exists())

        self.assertEqual(self.wine(str(setup), "/unattended", "/log=C:\\OrvoE2E-dropped.log").returncode, 0)
        self.assertEqual((own / "a.txt").read_bytes(), b"the setup's own")
        self.assertFalse(dropped.exists(), "the dropped script ran")
        self.assertFalse((run.folder / "helper.witness").exists(), "the dropped program ran")

    def test_a_setup_installed_into_its_own_folder_puts_every_file_and_directory_there(self):
        """A setup copied to a folder and installed into that folder: each file and directory of
        the archive's names is made on the disk, none passed over as there already."""
        portable = self.scratch_on_c("OrvoE2E Portable")
        run = self.installer("one-file-own-folder")
        files = {"a.txt": b"a", "sub/b.txt": b"b"}
        setup = self.setup_of(run, lambda folder: write_files(folder, {
            "install.script": ["<create directory>", "C:\\Program Files\\OrvoE2E", "<copy files>", "a.txt, a.txt",
                               "<create subdirectory>", "sub", "<copy files>", "sub\\b.txt, b.txt"], **files}))
        portable.mkdir()
        shutil.copy(setup, portable / "setup.exe")
        installed = self.wine(str(portable / "setup.exe"), "/unattended", "/dir=C:\\OrvoE2E Portable",
                              "/log=C:\\OrvoE2E-own-folder.log")
        log = (self.world.prefix.drive_c() / "OrvoE2E-own-folder.log").read_text("utf-8").splitlines()
        self.assertEqual(installed.returncode, 0, log)
        self.assertTrue((portable / "sub").is_dir())
        for relative, content in files.items():
            self.assertEqual((portable / relative).read_bytes(), content, log)
        self.assertIn("directory created: C:\\OrvoE2E Portable\\sub\\", log)
        self.assertFalse([line for line in log if line.startswith("passed over")], log)

    def test_the_uninstaller_is_the_installers_own_program_whatever_the_archive_holds(self):
        """A folder that holds a setup.exe of its own (another tool's), packed as setup.exe: the
        uninstaller written is the installer's stub, and it removes the product."""
        target = self.scratch_on_c("OrvoE2E Tool")
        self.addCleanup(self.wine, "reg", "delete", f"{UNINSTALL}\\OrvoE2E Tool", "/f")
        run = self.installer("one-file-own-uninstaller")
        setup = self.setup_of(run, lambda folder: write_files(folder, {
            "install.script": ["<create directory -NoAsk>", "C:\\OrvoE2E Tool", "<copy files>", "a.txt, a.txt",
                               "<create uninstaller>", "OrvoE2E Tool"],
            "a.txt": b"a",
            "setup.exe": Path(self.config.witness).read_bytes()}))
        installed = self.wine(str(setup), "/unattended")
        self.assertEqual(installed.returncode, 0, installed.stdout + installed.stderr)
        self.assertUninstallerIsTheStubAlone(setup, target)
        self.assertFalse((target / "a.txt").exists(), "not removed")
        self.assertFalse((target / "uninstall.witness").exists(), "the packed program ran as the uninstaller")
