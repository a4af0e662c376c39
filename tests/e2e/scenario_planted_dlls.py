"""DLLs planted beside the programs under the names of system DLLs, as a web page can leave
them in a Downloads folder: Wine told to search the program's directory first for each of
them (`n,b`, as Windows does for a DLL that is not a KnownDLL) loads none of them, and no
DllMain of theirs runs, for an installation that makes a group, a shortcut and an uninstaller
(unattended, and in its window), for the quiet removal by that uninstaller (and its copy under
%TEMP%), and for orvo-compress.exe. A program that imports comctl32 statically shows that the planted DLLs
and the trace would tell."""

import re
import shutil
import struct
import subprocess
from pathlib import Path, PureWindowsPath

from e2e_case import Scenario
from e2e_installer import c_path
from e2e_world import SHELL_FOLDERS, WINE, wait_for, wine_command

SOURCES = Path(__file__).resolve().parent / "planted"
# DLLs that Windows takes from the program's directory when asked for them by name: not
# KnownDLLs, and loaded by the system's DLLs that an installer uses. Left out: those that
# Wine's own builtins load before any code of the program runs (version, imm32), which
# Windows' system DLLs do not.
PLANTED = ("comctl32", "uxtheme", "dwmapi", "propsys", "cryptbase", "profapi", "userenv", "winmm", "msimg32",
           "lz32", "cryptsp", "rsaenh", "sspicli", "secur32", "netapi32", "mpr", "oleacc", "dbghelp", "wintrust",
           "crypt32", "apphelp", "linkinfo", "ntshrui", "textshaping", "windowscodecs", "msasn1", "srvcli",
           "wtsapi32", "winsta", "powrprof", "dwrite", "dxgi", "d3d11")
# Wine 8's uxtheme draws a window's frame through msimg32, which it loads on first use along the
# search path the process started with, past SetDefaultDllDirectories: a run that shows its
# window leaves it out.
DRAWN_BY_WINES_UXTHEME = "msimg32"
MARKER = "planted-dll-ran.txt"
COMPILERS = {0x14C: "i686-w64-mingw32-gcc", 0x8664: "x86_64-w64-mingw32-gcc"}
LOADED = re.compile(r'trace:loaddll:\w+ Loaded L"(.*?)" at \S+: (\w+)')
UNINSTALL = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall"
PRODUCT = "OrvoE2E Planted"


def compiler_for(exe):
    """The MinGW C compiler for the exe's machine, read from its PE header."""
    data = Path(exe).read_bytes()
    header = struct.unpack_from("<I", data, 0x3C)[0]
    return COMPILERS[struct.unpack_from("<H", data, header + 4)[0]]


class PlantedDlls(Scenario):
    def setUp(self):
        self.work = self.world.build_dir / "e2e-scratch" / "planted-dlls" / self.id().rsplit(".", 1)[1]
        shutil.rmtree(self.work, ignore_errors=True)
        self.work.mkdir(parents=True)
        self.compiler = compiler_for(self.config.exe)
        self.dll = self.compile("planted_dll.c", "planted.dll", "-shared")

    def compile(self, source, target, *options):
        """Builds one of the small C programs for the machine of the exe under test."""
        output = self.work / target
        subprocess.run([self.compiler, "-O2", "-s", "-o", str(output), str(SOURCES / source), *options],
                       check=True, timeout=120)
        return output

    def plant(self, folder, names=PLANTED):
        for name in names:
            shutil.copy(self.dll, Path(folder) / f"{name}.dll")

    def traced(self, command, cwd=None, timeout=120):
        """Runs a Wine program with every planted name searched in the program's directory first
        and Wine's trace of each DLL loaded; its exit code. The trace, made anew for each run,
        takes the lines of the program and of every program it starts."""
        env = dict(self.world.prefix.env, WINEDEBUG="+loaddll",
                   WINEDLLOVERRIDES=self.world.prefix.env["WINEDLLOVERRIDES"] + ";" + ",".join(PLANTED) + "=n,b")
        with open(self.work / "trace.txt", "wb") as trace:
            return subprocess.run(wine_command(*command), cwd=cwd or self.work, env=env, stdin=subprocess.DEVNULL,
                                  stdout=subprocess.DEVNULL, stderr=trace, timeout=timeout).returncode

    def loaded(self):
        """The Linux paths of the DLLs the trace shows loaded, with how (native or builtin)."""
        found = []
        for line in (self.work / "trace.txt").read_text("latin-1").splitlines():
            match = LOADED.search(line)
            if match:
                found.append((self.linux_path(match.group(1).replace("\\\\", "\\")), match.group(2)))
        return found

    def linux_path(self, windows_path):
        path = PureWindowsPath(windows_path)
        if path.drive.upper() == "Z:":
            return Path("/", *path.parts[1:])
        return c_path(self.world.prefix, windows_path)

    def taken(self, folder):
        """What the planted DLLs of the folder show: the names of those the trace shows loaded,
        and of those whose DllMain ran (lower case)."""
        marker = Path(folder) / MARKER
        ran = marker.read_text("latin-1").splitlines() if marker.exists() else []
        loaded = [path.name.lower() for path, _ in self.loaded() if path.parent == Path(folder)]
        return [name for name in loaded if name.endswith(".dll")], [PureWindowsPath(path).name.lower() for path in ran]

    def assertNoneTaken(self, folder):
        self.assertTrue(self.loaded(), "the trace shows no DLL loaded at all")
        self.assertEqual(self.taken(folder), ([], []))

    def forget(self, *folders):
        """Removes what an earlier run left: the product's entry and its folders (Linux paths)."""
        subprocess.run([WINE, "reg", "delete", f"{UNINSTALL}\\{PRODUCT}", "/f"], env=self.world.prefix.env,
                       stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
        for folder in folders:
            shutil.rmtree(folder, ignore_errors=True)

    def install(self, planted, *switches):
        """Installs a small product with a group, a shortcut and an uninstaller, with these DLLs
        planted beside the installer; the folder it was installed from."""
        run = self.installer(f"{self.id().rsplit('.', 1)[1]}{''.join(switches).replace('/', '-')}")
        run.write("a.txt", b"the product")
        run.write("install.script", ["<create directory -NoAsk>", f"C:\\{PRODUCT}", "<copy files>", "a.txt, a.txt",
                                     "<create program group -NoAsk>", PRODUCT, "<create program items>",
                                     '"a.txt", Planted a', "<create uninstaller>", PRODUCT, "<end>"])
        self.plant(run.folder, planted)
        self.assertEqual(self.traced([str(run.exe), *switches]), 0)
        return run.folder

    def product(self):
        programs = self.world.prefix.registry_text(SHELL_FOLDERS, "Programs")
        return self.world.prefix.drive_c() / PRODUCT, c_path(self.world.prefix, programs) / PRODUCT

    def test_a_static_import_of_comctl32_takes_the_planted_one(self):
        program = self.compile("static_import_program.c", "static-import.exe", "-mwindows", "-lcomctl32")
        self.plant(self.work)
        self.assertNotEqual(self.traced([str(program)]), 0)  # the planted DLL refused to load
        self.assertEqual(self.taken(self.work), (["comctl32.dll"], ["comctl32.dll"]))

    def test_an_installation_takes_none(self):
        # Unattended, as a deployment tool runs it; and in its window, which loads the DLLs that
        # draw it (uxtheme) too.
        window = tuple(name for name in PLANTED if name != DRAWN_BY_WINES_UXTHEME)
        for switches, planted in ((["/unattended"], PLANTED), ([], window)):
            with self.subTest(switches=switches):
                target, group = self.product()
                self.forget(target, group)
                self.addCleanup(self.forget, target, group)
                setup = self.install(planted, *switches)
                self.assertEqual(sorted(p.name for p in target.iterdir()),
                                 ["a.txt", "uninstall-record.txt", "uninstall.exe"])
                self.assertTrue((group / "Planted a.lnk").exists())
                self.assertNoneTaken(setup)

    def test_the_quiet_removal_takes_none_beside_the_uninstaller(self):
        target, group = self.product()
        self.forget(target, group)
        self.addCleanup(self.forget, target, group)
        self.install((), "/unattended")
        self.plant(target)
        self.assertEqual(self.traced([f"C:\\{PRODUCT}\\uninstall.exe", "/uninstall", "/unattended"]), 0)
        # The copy under %TEMP% removes the uninstaller once the removal has ended.
        self.assertTrue(wait_for(lambda: not (target / "uninstall.exe").exists(), 15), "the copy did not finish")
        self.assertFalse((target / "a.txt").exists())
        self.assertFalse(group.exists())
        self.assertNoneTaken(target)
        copies = [path for path, _ in self.loaded() if path.name.lower() == "uninstall.exe" and path.parent != target]
        self.assertTrue(copies, "the trace does not show the copy under %TEMP%")

    def test_orvo_compress_takes_none(self):
        folder = self.work / "compress"
        folder.mkdir()
        shutil.copy(self.config.compress, folder / "orvo-compress.exe")
        (folder / "notes.txt").write_bytes(b"notes " * 100)
        self.plant(folder)
        self.assertEqual(self.traced([str(folder / "orvo-compress.exe"), "notes.txt"], cwd=folder), 0)
        self.assertTrue((folder / "notes.txt_").exists())
        self.assertNoneTaken(folder)
