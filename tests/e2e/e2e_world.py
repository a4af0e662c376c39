"""The world the scenarios run in: a virtual X display and a Wine prefix of their own.

Both are started once for a whole run and ended at its end, every process by its PID
(the wineserver through `wineserver -k`, which ends only this prefix's processes).
"""

import os
import re
import signal
import subprocess
import time
from pathlib import Path

WINE = "/usr/lib/wine/wine64"
WINE32 = "/usr/lib/wine/wine"
SHELL_FOLDERS = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders"
WINESERVER = next(p for p in ("/usr/lib/wine/wineserver64", "/usr/lib/wine/wineserver") if os.path.exists(p))


def is_32_bit_program(path):
    """Whether the file is a 32-bit x86 Windows program (its PE header's machine is i386)."""
    try:
        with open(path, "rb") as exe:
            head = exe.read(4096)
    except OSError:
        return False
    if head[:2] != b"MZ" or len(head) < 64:
        return False
    pe = int.from_bytes(head[60:64], "little")
    return head[pe:pe + 4] == b"PE\0\0" and int.from_bytes(head[pe + 4:pe + 6], "little") == 0x14C


def wine_command(program, *args):
    """The command that runs a Windows program under Wine as the process it starts. wine64 runs a
    32-bit program through start.exe in another process, so that the launched PID would be
    start.exe's: a signal meant for the program would reach the launcher. Wine's 32-bit loader
    runs it in the very process. Wine's own programs ("reg", "cmd") go to wine64."""
    loader = WINE32 if is_32_bit_program(program) else WINE
    return [loader, str(program), *map(str, args)]


def program_image(pid):
    """The file name (without folders) of the program a Wine process runs, from its command
    line, which Wine rewrites to the program's Windows path once it runs; None when it is gone."""
    try:
        first = Path(f"/proc/{pid}/cmdline").read_bytes().split(b"\0")[0].decode("utf-8", "replace")
    except OSError:
        return None
    return first.replace("\\", "/").rsplit("/", 1)[-1]


def program_pid(process, exe, timeout=15):
    """The PID of process, once it runs the program exe; fails when it runs another (a launcher
    such as start.exe), so that nothing slows or kills a process other than the one meant."""
    wanted = Path(exe).name.lower()
    seen = []

    def runs_it():
        seen.append(program_image(process.pid))
        return (seen[-1] or "").lower() == wanted
    if not wait_for(runs_it, timeout):
        raise AssertionError(f"process {process.pid} does not run {wanted}: it runs {seen[-1]!r}")
    return process.pid


def end_process(process, timeout=10):
    """Ends a process we started: politely first, then by force."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


class Display:
    """Xvfb on a display number it picks itself (-displayfd), so parallel runs never clash."""

    def __init__(self):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as numbers:
            number = numbers.readline().strip()
        if not number:
            end_process(self.process)
            raise RuntimeError("Xvfb did not start")
        self.name = ":" + number

    def stop(self):
        end_process(self.process)


class WinePrefix:
    """A Wine prefix under the build folder, made once and kept; one wineserver per run. With
    display None, the prefix, its wineserver and every program in it run without a display."""

    def __init__(self, path, display):
        self.path = Path(path)
        # Of Wine's own messages only those about its setup are kept (a display it cannot open,
        # say): the scenarios keep them beside each program, and tell them when one fails.
        self.env = dict(os.environ, WINEPREFIX=str(self.path), WINEDEBUG="-all,err+winediag",
                        WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")
        self.env.pop("WAYLAND_DISPLAY", None)
        self.env.pop("DISPLAY", None)
        if display:
            self.env["DISPLAY"] = display.name
        self._create_once()
        self.server_log = self.path.with_name(self.path.name + "-server.txt")
        self._start_server()

    def _start_server(self):
        """A persistent wineserver whose messages go to server_log; Wine's background services
        are started at once, so that the first scenario does not wait."""
        with open(self.server_log, "ab") as log:
            self.server = subprocess.Popen([WINESERVER, "-f", "-p"], env=self.env,
                                           stdout=subprocess.DEVNULL, stderr=log)
        self.run(WINE, "wineboot")

    def server_ended(self):
        """The wineserver's exit status when it ended by itself (every program of the prefix
        ended with it), else None."""
        return self.server.poll()

    def restart_server(self):
        """A new persistent wineserver. The programs the old one served (Wine's services among
        them) cannot reach another: they are ended first, by their PIDs."""
        self.run(WINESERVER, "-k")
        for pid in self.processes():
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        self._start_server()

    def run(self, *command, check=False):
        return subprocess.run(command, env=self.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, check=check, timeout=300)

    def _create_once(self):
        ready = self.path / ".orvo-e2e-ready"
        if ready.exists():
            return
        self.path.mkdir(parents=True, exist_ok=True)
        self.run(WINE, "wineboot", "-i")
        # Without a window manager every closing dialog stalls for seconds unless Wine
        # manages its windows itself.
        self.run(WINE, "reg", "add", r"HKCU\Software\Wine\X11 Driver", "/v", "Managed", "/d", "N", "/f", check=True)
        self.run(WINESERVER, "-w")
        ready.touch()

    def drive_c(self):
        return self.path / "drive_c"

    def registry_text(self, key, name):
        """A string value of the prefix's registry, or None when it is missing."""
        query = subprocess.run([WINE, "reg", "query", key, "/v", name], env=self.env, stdin=subprocess.DEVNULL,
                               capture_output=True, text=True, timeout=120).stdout
        found = re.search(rf"^\s*{re.escape(name)}\s+REG_SZ\s+(.*?)\s*$", query, re.MULTILINE)
        return found.group(1) if found else None

    def processes(self):
        """PIDs of the Linux processes running in this prefix (the wineserver included)."""
        found = []
        marker = ("WINEPREFIX=" + str(self.path)).encode()
        for entry in Path("/proc").iterdir():
            if not entry.name.isdigit():
                continue
            try:
                if marker in (entry / "environ").read_bytes().split(b"\0"):
                    found.append(int(entry.name))
            except OSError:
                continue
        return found

    def stop(self):
        self.run(WINESERVER, "-k")
        try:
            self.server.wait(10)
        except subprocess.TimeoutExpired:
            end_process(self.server)


class World:
    """Display and prefix of one run; `stop` ends both, also after a failure."""

    def __init__(self, build_dir):
        self.build_dir = Path(build_dir).resolve()  # Wine takes only an absolute prefix
        self.display = Display()
        try:
            self.prefix = WinePrefix(self.build_dir / "e2e-wineprefix", self.display)
        except BaseException:
            self.display.stop()
            raise

    def stop(self):
        try:
            self.prefix.stop()
        finally:
            self.display.stop()


def wait_for(condition, timeout, interval=0.05):
    """Polls until the condition gives a true value; returns it, or None when the time is up."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value or time.monotonic() >= deadline:
            return value
        time.sleep(interval)
