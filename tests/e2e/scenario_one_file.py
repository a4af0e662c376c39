"""The one-file setup: orvo-pack.exe turns the demo's folder into one exe, which installs from
itself, unattended and in its window, from a folder that holds nothing else; signed, it still
installs; damaged, it is refused before anything changes; a disk folder beside it still serves."""

import hashlib
import re
import shutil
import subprocess
import tempfile
from pathlib import Path

from e2e_case import Scenario
from e2e_installer import c_path
from e2e_world import SHELL_FOLDERS, WINE
import scenario_example
import scenario_unattended
from shipping import ship_installation

DAMAGED = "The setup file is damaged."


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

    def demo_setup(self, run, source=scenario_example.EXAMPLES):
        """Packs the demo, shipped as a distributor ships it, into setup.exe in the run's folder,
        which then holds the setup and nothing else."""
        with tempfile.TemporaryDirectory(dir=run.scratch) as shipped:
            ship_installation(source, shipped)
            packed = self.pack(shipped, run.folder / "setup.exe")
            self.assertEqual(packed.returncode, 0, packed.stdout + packed.stderr)
        run.exe.unlink()
        run.exe = run.folder / "setup.exe"
        run.driver("program", run.exe.name)  # its windows are the setup's
        return run.exe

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

    def assertUninstallerIsTheStubAlone(self, setup):
        """The uninstaller is the setup's bytes up to its archive, which begins right after them;
        its quiet removal works."""
        uninstaller = (self.target / "uninstall.exe").read_bytes()
        packed = setup.read_bytes()
        self.assertEqual(packed[:len(uninstaller)], uninstaller)
        self.assertEqual(packed[len(uninstaller):len(uninstaller) + 4], b"PK\x03\x04")
        removal = self.wine(str(self.target / "uninstall.exe"), "/uninstall", "/unattended")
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
