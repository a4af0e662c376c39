"""The one-file setup: orvo-pack.exe turns the demo's folder into one exe, which installs from
itself, unattended and in its window, from a folder that holds nothing else; signed, it still
installs; damaged, it is refused before anything changes; a disk folder beside it still serves.
The archive answers for sources alone: a script dropped beside the setup is never its script,
a setup installed into its own folder puts every file there, and its uninstaller is the
installer's own program whatever the archive holds."""

import hashlib
import re
import shutil
import subprocess
import tempfile
from pathlib import Path

from e2e_case import Scenario
from e2e_installer import c_path, script_bytes
from e2e_world import SHELL_FOLDERS, WINE
import scenario_example
import scenario_unattended
from shipping import ship_installation

DAMAGED = "The setup file is damaged."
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
        return subprocess.run([WINE, *args], env=self.world.prefix.env, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=300)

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
                    log = (self.world.prefix.drive_c() / "OrvoE2E-one-file.log").read_text("cp1252").splitlines()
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
                self.assertIn(DAMAGED, refused.stderr.decode("cp1252"))
                log = (self.world.prefix.drive_c() / "OrvoE2E-damaged.log").read_text("cp1252")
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
        log = (self.world.prefix.drive_c() / "OrvoE2E-disk2.log").read_text("cp1252")
        self.assertTrue(re.search(r"copied: .*Checklist\.txt", log), log)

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
        report = checked.stdout.decode("cp1252").splitlines()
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
        log = (self.world.prefix.drive_c() / "OrvoE2E-own-folder.log").read_text("cp1252").splitlines()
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
