"""Names in any script: a user whose download folder, or a product whose files, group,
shortcut and entry are named in Cyrillic, Greek, Chinese or with an emoji outside the BMP,
on a machine whose legacy code page (1252) holds none of them; and the scripts of earlier
versions, in that code page, working as they did."""

import fcntl
import os
import pty
import re
import shutil
import struct
import subprocess
import tempfile
import termios
from pathlib import Path

from e2e_case import Scenario
from e2e_installer import c_path
from e2e_world import SHELL_FOLDERS, WINE, wine_command
from scenario_copy import mscompress
from scenario_program_groups import lnkinfo

WORDS = "\u0414\u0430\u043d\u043d\u044b\u0435 \u03a9\u03bc\u03ad\u03b3\u03b1 \u9b3c"  # "Данные Ωμέγα 鬼"
EMOJI = "\U0001f4dd"  # 📝, outside the BMP
SETUP_FOLDER = f"\u0417\u0430\u0433\u0440\u0443\u0437\u043a\u0438 {WORDS} {EMOJI}"
TARGET = f"C:\\OrvoE2E {WORDS} {EMOJI}"
DATA = f"{WORDS} {EMOJI}.txt"
COMPRESSED = "\u65e5\u672c\u8a9e.txt"  # 日本語.txt, shipped as 日本語.tx_
GROUP = f"OrvoE2E {WORDS} {EMOJI}"
SHORTCUT = f"\u042f\u0440\u043b\u044b\u043a {WORDS}"
ARGUMENTS = f"/\u043e\u0442\u043a\u0440\u044b\u0442\u044c {WORDS}"
PRODUCT = f"OrvoE2E {WORDS}"
PUBLISHER = f"\u0418\u0437\u0434\u0430\u0442\u0435\u043b\u044c {WORDS}"
ESCAPES = re.compile(r"\x1b\[[0-9;?]*[A-Za-z]")


def windows_path(path):
    return "Z:" + str(path).replace("/", "\\")


def script(*lines):
    """A script in UTF-8 with its byte-order mark, as Notepad saves one."""
    return "\ufeff".encode() + "".join(line + "\r\n" for line in lines).encode()


class Names(Scenario):
    def on_terminal(self, *args):
        """What a Wine program writes on a terminal, as UTF-8 text: through a pipe Wine writes
        the console's code page, which holds none of these names."""
        master, slave = pty.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 50, 1000, 0, 0))
        env = dict(self.world.prefix.env, LANG="C.UTF-8")
        process = subprocess.Popen([WINE, *args], env=env, stdin=subprocess.DEVNULL, stdout=slave, stderr=slave)
        os.close(slave)
        output = b""
        try:
            while chunk := os.read(master, 65536):
                output += chunk
        except OSError:  # the terminal closed with the program
            pass
        os.close(master)
        process.wait(120)
        return ESCAPES.sub("", output.decode("utf-8", "replace"))

    def programs(self):
        return c_path(self.world.prefix, self.world.prefix.registry_text(SHELL_FOLDERS, "Programs"))

    def test_a_product_named_in_any_script_installs_from_such_a_folder_and_goes_whole(self):
        target = c_path(self.world.prefix, TARGET)
        group = self.programs() / GROUP
        for folder in (target, group):
            shutil.rmtree(folder, ignore_errors=True)
        run = self.installer(exe_folder=SETUP_FOLDER)
        run.write(DATA, f"{WORDS} {EMOJI}\r\n".encode())
        mscompress(run.folder / "\u65e5\u672c\u8a9e.tx_", "\u9b3c\r\n".encode() * 100)
        run.write("install.script", script(
            "<create directory -NoAsk>", TARGET,
            "<copy files>", f"{DATA}, {DATA}", "\u65e5\u672c\u8a9e.tx_, " + COMPRESSED,
            "<create program group -NoAsk>", GROUP,
            "<create program items>", f'"{DATA}" {ARGUMENTS}, {SHORTCUT}',
            "<create uninstaller>", PRODUCT, "1.0", PUBLISHER,
            "<end>"))
        log = run.scratch / f"\u043b\u043e\u0433 {EMOJI}.txt"
        run.start("/unattended", f"/log={windows_path(log)}")
        self.assertEqual(run.exit_code(60), 0, log.read_text("utf-8", "replace") if log.exists() else "no log")

        self.assertEqual((target / DATA).read_bytes(), f"{WORDS} {EMOJI}\r\n".encode())
        self.assertEqual((target / COMPRESSED).read_bytes(), "\u9b3c\r\n".encode() * 100)
        self.assertIn(f"copied: {windows_path(run.folder)}\\{DATA} -> {TARGET}\\{DATA}",
                      log.read_text("utf-8"))
        shortcut = lnkinfo(group / f"{SHORTCUT}.lnk")
        self.assertEqual(shortcut.get("Description"), SHORTCUT)
        self.assertEqual(shortcut.get("Command line arguments"), ARGUMENTS)
        # lnkinfo shows a character outside the BMP as something else: the rest is exact.
        self.assertTrue(shortcut.get("Working directory", "").startswith(f"C:\\OrvoE2E {WORDS} "), shortcut)
        entries = self.on_terminal("reg", "query", r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall", "/s")
        self.assertIn(PRODUCT, entries)
        self.assertIn(PUBLISHER, entries)
        self.assertIn(PRODUCT, self.on_terminal("uninstaller", "--list"))

        removal = subprocess.run(wine_command(f"{TARGET}\\uninstall.exe", "/uninstall", "/unattended"),
                                 env=self.world.prefix.env, stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
        self.assertEqual(removal.returncode, 0, removal.stderr)
        self.assertFalse(target.exists(), list(target.rglob("*")) if target.exists() else None)
        self.assertFalse(group.exists())
        self.assertNotIn(PRODUCT, self.on_terminal("uninstaller", "--list"))

    def wine(self, *args, env=None):
        """A program under Wine to its end; its output through files (a program of Wine's that
        it starts may hold a pipe open), decoded as UTF-8."""
        with tempfile.TemporaryFile() as out:
            ended = subprocess.run(wine_command(*args), env=env or self.world.prefix.env, stdin=subprocess.DEVNULL,
                                   stdout=out, stderr=subprocess.STDOUT, timeout=300)
            out.seek(0)
            return ended.returncode, out.read().decode("utf-8", "replace")

    def test_a_one_file_setup_of_such_names_installs_where_dir_and_group_say(self):
        target = f"C:\\OrvoE2E-dir {WORDS} {EMOJI}"
        group = f"OrvoE2E-group {WORDS} {EMOJI}"
        for folder in (c_path(self.world.prefix, target), self.programs() / group):
            shutil.rmtree(folder, ignore_errors=True)
            self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        run = self.installer(exe_folder=SETUP_FOLDER)
        dist = run.scratch / f"\u041f\u0440\u043e\u0435\u043a\u0442 {EMOJI}" / "dist"
        dist.mkdir(parents=True)
        (dist / DATA).write_bytes(b"packed")
        (dist / "install.script").write_bytes(script(
            "<create directory>", "C:\\Proposed", "<copy files>", f"{DATA}, {DATA}",
            "<create program group>", "Proposed", "<create program items>", f'"{DATA}", {SHORTCUT}', "<end>"))
        setup = run.folder / f"\u0423\u0441\u0442\u0430\u043d\u043e\u0432\u043a\u0430 {EMOJI}.exe"
        code, said = self.wine(self.config.pack, "--stub", self.config.exe, "-o", str(setup), str(dist))
        self.assertEqual(code, 0, said)
        code, said = self.wine(windows_path(setup), "/unattended", f"/dir={target}", f"/group={group}")
        self.assertEqual(code, 0, said)
        self.assertEqual((c_path(self.world.prefix, target) / DATA).read_bytes(), b"packed")
        self.assertTrue((self.programs() / group / f"{SHORTCUT}.lnk").is_file())

    def test_the_console_shows_every_name_as_it_is(self):
        target = f"C:\\OrvoE2E-dry {WORDS} {EMOJI}"
        run = self.installer(exe_folder=SETUP_FOLDER)
        run.write(DATA, b"x")
        named = f"\u0421\u0446\u0435\u043d\u0430\u0440\u0438\u0439 {EMOJI}.script"  # "Сценарий 📝.script"
        run.write(named, script("<create directory -NoAsk>", target, "<copy files>",
                                f"{DATA}, {DATA}", f"{WORDS}.txt, missing.txt", "<end>"))
        code, checked = self.wine(run.exe, named, "/check")
        self.assertEqual(code, 1, checked)
        self.assertIn(f"{named}:5: copy source not found: {WORDS}.txt", checked)
        code, listed = self.wine(run.exe, named, "/dryrun")
        self.assertEqual(code, 0, listed)
        self.assertIn(f"{target}\\{DATA}", listed)
        self.assertFalse(c_path(self.world.prefix, target).exists())

    def japanese_machine(self):
        """The prefix's environment as a Japanese machine's (legacy code page 932): its locale is
        made below the build folder, where Wine finds it through LOCPATH."""
        locales = self.world.build_dir / "e2e-locales"
        if not (locales / "ja_JP.UTF-8").exists():
            locales.mkdir(exist_ok=True)
            subprocess.run(["localedef", "-i", "ja_JP", "-f", "UTF-8", str(locales / "ja_JP.UTF-8")], check=True,
                           capture_output=True)
        return dict(self.world.prefix.env, LOCPATH=str(locales), LANG="ja_JP.UTF-8", LC_ALL="ja_JP.UTF-8")

    def test_a_script_of_an_earlier_version_in_its_legacy_code_page_installs_as_it_did(self):
        """A cp1252 script on a Western machine, and a cp932 one on a Japanese machine, where the
        second byte of \u8868 is a backslash, which splits no name."""
        cases = [("cp1252", "C:\\OrvoE2E-Caf\u00e9", "caf\u00e9 cr\u00e8me.txt", "Cr\u00e8me \u20ac.txt", None),
                 ("cp932", "C:\\OrvoE2E-932", "\u8868.txt", "\u8868 \u30bd.txt", self.japanese_machine())]
        for encoding, directory, source, copied, env in cases:
            with self.subTest(encoding):
                target = c_path(self.world.prefix, directory)
                shutil.rmtree(target, ignore_errors=True)
                self.addCleanup(shutil.rmtree, target, ignore_errors=True)
                run = self.installer(f"legacy-{encoding}")
                run.write(source, b"x")
                run.write("install.script", "".join(line + "\r\n" for line in [
                    "<create directory -NoAsk>", directory, "<copy files>", f"{source}, {copied}",
                    "<end>"]).encode(encoding))
                code, said = self.wine(run.exe, "/unattended", env=env)
                self.assertEqual(code, 0, said)
                self.assertEqual([p.name for p in target.iterdir()], [copied])

    def test_a_programs_folder_in_a_profile_named_in_any_script_takes_the_group_and_gives_it_back(self):
        profile = f"C:\\OrvoE2E Users\\\u0414\u043c\u0438\u0442\u0440\u0438\u0439 {EMOJI}"  # "Дмитрий 📝"
        saved = self.world.prefix.registry_text(SHELL_FOLDERS, "Programs")
        self.addCleanup(self.world.prefix.run, WINE, "reg", "add", SHELL_FOLDERS, "/v", "Programs", "/d", saved, "/f")
        self.world.prefix.run(WINE, "reg", "add", SHELL_FOLDERS, "/v", "Programs", "/d", f"{profile}\\Programs", "/f",
                              check=True)
        users = c_path(self.world.prefix, "C:\\OrvoE2E Users")
        target = c_path(self.world.prefix, "C:\\OrvoE2E-profile")
        for folder in (users, target):
            shutil.rmtree(folder, ignore_errors=True)
            self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        programs = c_path(self.world.prefix, f"{profile}\\Programs")
        programs.mkdir(parents=True)
        run = self.installer()
        run.write("a.txt", b"x")
        run.write("install.script", script(
            "<create directory -NoAsk>", "C:\\OrvoE2E-profile", "<copy files>", "a.txt, a.txt",
            "<create program group -NoAsk>", GROUP, "<create program items>", f'"a.txt", {SHORTCUT}',
            "<create uninstaller>", PRODUCT, "<end>"))
        run.start("/unattended")
        self.assertEqual(run.exit_code(60), 0)
        self.assertTrue((programs / GROUP / f"{SHORTCUT}.lnk").is_file(), list(programs.rglob("*")))
        code, said = self.wine("C:\\OrvoE2E-profile\\uninstall.exe", "/uninstall", "/unattended")
        self.assertEqual(code, 0, said)
        self.assertEqual(list(programs.iterdir()), [])
