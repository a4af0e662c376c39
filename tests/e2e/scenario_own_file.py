"""The installer's own file: it is read wherever it lies (a folder named in another alphabet, a
path longer than 260 characters), a plain installer that was signed is no damaged setup, a
damaged setup's dry run says so once, and a setup's own /check applies the rules of packing."""

import shutil
import subprocess
import tempfile
from pathlib import Path

from e2e_case import Scenario
from e2e_world import wine_command

DAMAGED = "The setup file is damaged."
UNREADABLE = "cannot read its own file"
TARGET = "OrvoE2E-OwnFile"
SCRIPT = ["<create directory -NoAsk>", f"C:\\{TARGET}", "<copy files>", "a.txt,a.txt", "<end>"]
# A folder whose Windows path, below the scratch folder, passes 260 characters.
LONG_FOLDER = "/".join(["a folder of forty characters, to be deep"] * 6)


class OwnFile(Scenario):
    def setUp(self):
        self.target = self.world.prefix.drive_c() / TARGET
        shutil.rmtree(self.target, ignore_errors=True)
        self.addCleanup(shutil.rmtree, self.target, True)

    def wine(self, *args, cwd=None):
        """Runs a program to its end; what it wrote goes to a file, not a pipe: a service of Wine's
        that it starts (signed code wakes some) would hold a pipe open long after it ended."""
        with tempfile.TemporaryFile() as output:
            done = subprocess.run(wine_command(*args), env=self.world.prefix.env, cwd=cwd, stdin=subprocess.DEVNULL,
                                  stdout=output, stderr=subprocess.STDOUT, timeout=300)
            output.seek(0)
            done.stdout = output.read()
        return done

    def told(self, done):
        return done.stdout.decode("utf-8", "replace")

    def pack(self, run, lines, files):
        """A one-file setup.exe in the run's folder, packed by orvo-pack.exe from a folder of the
        script's lines and the files; the plain exe is taken away."""
        with tempfile.TemporaryDirectory(dir=run.scratch) as folder:
            (Path(folder) / "install.script").write_bytes("".join(f"{l}\r\n" for l in lines).encode("cp1252"))
            for name, content in files.items():
                (Path(folder) / name).write_bytes(content)
            packed = self.wine(self.config.pack, "--stub", self.config.exe, "--force", "-o",
                               run.scratch / "setup.exe", folder)
            self.assertEqual(packed.returncode, 0, self.told(packed))
        run.exe.unlink()
        run.exe = run.folder / "setup.exe"
        (run.scratch / "setup.exe").rename(run.exe)
        return run.exe

    def test_an_installer_reads_its_own_file_wherever_it_lies(self):
        """Opened by its wide name, the exe is read in a folder the ANSI code page cannot spell and
        on a long path: never "damaged", never "cannot read". (Where its script and files are
        looked for by their ANSI names, such places are not served yet.)"""
        for label, folder in (("another alphabet", "Загрузки 鬼"), ("a long path", LONG_FOLDER)):
            for kind in ("plain", "setup"):
                with self.subTest(folder=label, kind=kind):
                    shutil.rmtree(self.target, ignore_errors=True)
                    run = self.installer(f"own-file-{label.replace(' ', '-')}-{kind}", exe_folder=folder)
                    if kind == "plain":
                        run.write("install.script", SCRIPT)
                        run.write("a.txt", b"beside")
                    else:
                        self.pack(run, SCRIPT, {"a.txt": b"packed"})
                    log = self.world.prefix.drive_c() / "OrvoE2E-own-file.log"
                    log.unlink(missing_ok=True)
                    done = self.wine(run.exe, "/unattended", "/log=C:\\OrvoE2E-own-file.log", cwd=run.scratch)
                    told = self.told(done) + log.read_text("cp1252")
                    self.assertNotIn(DAMAGED, told)
                    self.assertNotIn(UNREADABLE, told)
                    if (label, kind) == ("a long path", "setup"):
                        self.assertIn("line 1: <create directory -NoAsk>", told, "the script came from the archive")

    def test_a_setup_named_in_another_alphabet_writes_its_uninstaller(self):
        """The uninstaller is the installer's own bytes, read from the file the setup opened by its
        wide name: a setup named in Cyrillic, which its ANSI name cannot open, still writes it."""
        run = self.installer("own-file-uninstaller-named-in-cyrillic")
        lines = SCRIPT[:-1] + ["<create uninstaller>", "OrvoE2E OwnFile", "<end>"]
        setup = self.pack(run, lines, {"a.txt": b"packed"})
        named = setup.with_name("Установка.exe")
        setup.rename(named)
        self.addCleanup(self.wine, self.target / "uninstall.exe", "/uninstall", "/unattended")
        done = self.wine(named, "/unattended", cwd=run.scratch)
        self.assertEqual(done.returncode, 0, self.told(done))
        uninstaller = (self.target / "uninstall.exe").read_bytes()
        self.assertEqual(named.read_bytes()[len(uninstaller):len(uninstaller) + 4], b"PK\x03\x04",
                         "the uninstaller is the setup's own bytes up to its archive")

    def test_a_signed_plain_installer_is_no_damaged_setup(self):
        """Signing pads the exe with zeros to a multiple of 8 bytes before its certificate table:
        padding, not an archive. (The win64 test build, which carries its symbols, is not a multiple
        of 8 bytes long, so it is padded; the unit tests hold the rule for every length.)"""
        run = self.installer("own-file-signed-plain")
        key, cert = run.scratch / "key.pem", run.scratch / "cert.pem"
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                        "-days", "30", "-subj", "/CN=Orvo E2E"], check=True, capture_output=True)
        signed = run.folder / "signed.exe"
        subprocess.run(["osslsigncode", "sign", "-certs", cert, "-key", key, "-in", run.exe, "-out", signed],
                       check=True, capture_output=True)
        run.write("install.script", SCRIPT)
        run.write("a.txt", b"beside")
        done = self.wine(signed, "/unattended", cwd=run.scratch)
        self.assertEqual(done.returncode, 0, self.told(done))
        self.assertEqual((self.target / "a.txt").read_bytes(), b"beside")

    def test_a_damaged_setups_dry_run_says_so_once(self):
        run = self.installer("own-file-damaged-dry-run")
        setup = self.pack(run, SCRIPT, {"a.txt": b"packed"})
        data = bytearray(setup.read_bytes())
        data[-40] ^= 0x01  # inside the archive's central directory
        setup.write_bytes(bytes(data))
        done = self.wine(setup, "/dryrun", cwd=run.scratch)
        self.assertEqual(done.returncode, 2)
        self.assertEqual(self.told(done).count(DAMAGED), 1, self.told(done))
        self.assertFalse(self.target.exists())

    def test_a_setups_own_check_finds_a_packed_program_that_is_to_run(self):
        """Nothing outside the installer can start an archive member: the setup's /check says so,
        as orvo-pack's check does."""
        run = self.installer("own-file-check-packed-run")
        setup = self.pack(run, SCRIPT[:-1] + ["<run programs>", "tool.exe /first-start", "<end>"],
                          {"a.txt": b"packed", "tool.exe": b"MZ"})
        done = self.wine(setup, "/check", cwd=run.scratch)
        self.assertEqual(done.returncode, 1, self.told(done))
        self.assertIn("tool.exe is packed into the setup file, where nothing can start it", self.told(done))
