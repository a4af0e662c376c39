"""One run of the real orvo-install.exe in a scratch folder, seen and driven as a user would.

An Installer copies the exe, the scenario's script and payload into a scratch folder under
the build folder, starts the exe under Wine, and offers what a user does and sees: the main
window's controls by their names in the layout tables, message boxes, dialogs, screenshots
(build/<preset>/e2e-artifacts/<scenario>/NN-step.png). `close` ends every process it started.
"""

import os
import shutil
import signal
import subprocess
import time
from pathlib import Path

from e2e_driver import ENCODING, Driver, DriverFailure, unescape
from e2e_world import end_process, program_pid, wait_for, wine_command
from shipping import ship_installation

ES_MULTILINE = 0x4
SS_PATHELLIPSIS = 0x8000
SETTLE_SECONDS = 0.2
MESSAGE_BOX = "#32770"

# The main window's controls, told apart by what the script cannot change: their panel,
# their class, fixed captions, and for the rest their place relative to the panel's memo.
def _memo(controls):
    return next(c for c in controls if is_memo(c))


def _button_not(*captions):
    return lambda controls: [c for c in controls if c.cls == "button" and c.text not in captions]


def _button_with(caption):
    return lambda controls: [c for c in controls if c.cls == "button" and c.text == caption]


def _static_with(caption):
    return lambda controls: [c for c in controls if c.cls == "static" and c.text == caption]


def _static_not(*captions):
    return lambda controls: [c for c in controls if c.cls == "static" and c.text not in captions]


def _edit(multiline):
    return lambda controls: [c for c in controls if c.cls == "edit" and is_memo(c) == multiline]


def _static_where(above_memo):
    return lambda controls: [c for c in controls if c.cls == "static" and not c.style & SS_PATHELLIPSIS and
                             (c.rect[1] < _memo(controls).rect[1]) == above_memo]


def _path_label(controls):
    return [c for c in controls if c.cls == "static" and c.style & SS_PATHELLIPSIS]


def _progress_bar(controls):
    return [c for c in controls if c.cls == "msctls_progress32"]


MAIN_CONTROLS = {
    "LabelTitle": ("install", _static_where(above_memo=True)),
    "Memo1": ("install", _edit(multiline=True)),
    "Label1": ("install", _static_where(above_memo=False)),
    "Edit1": ("install", _edit(multiline=False)),
    "ButtonEdit": ("install", _button_with("&More...")),
    "ButtonScript": ("install", _button_not("&Quit", "&More...")),
    "ButtonAbort": ("install", _button_with("&Quit")),
    "CopyProgressBar": ("install", _progress_bar),  # beside the Parts' controls: how far a copy has come
    "CopyFileName": ("install", _path_label),
    "Label2": ("about", _static_with("Orvo-Install")),
    "Label5": ("about", _static_with("Orvo-Install ")),
    "Label3": ("about", _static_with("2.7")),
    "Label4": ("about", _static_not("Orvo-Install", "Orvo-Install ", "2.7")),  # the maker's address
    "MemoTitle": ("about", _edit(multiline=True)),
    "FirstButton": ("about", _button_not()),
}


class Control:
    def __init__(self, line):
        handle, parent, cls, _, style, visible, enabled, rect, text = line.split("\t", 8)
        self.handle, self.parent, self.cls = handle, parent, cls.lower()
        self.style = int(style, 16)
        self.visible, self.enabled = visible == "1", enabled == "1"
        self.rect = tuple(int(n) for n in rect.split())
        self.text = unescape(text)


def is_memo(control):
    return control.cls == "edit" and bool(control.style & ES_MULTILINE)


def script_bytes(lines):
    """A script file's bytes: lines joined by CR LF, 8-bit ANSI."""
    return "".join(line + "\r\n" for line in lines).encode(ENCODING)


class Installer:
    def __init__(self, world, config, name, exe_folder="setup"):
        self.world, self.config, self.name = world, config, name
        self.scratch = world.build_dir / "e2e-scratch" / name
        self.artefacts = world.build_dir / "e2e-artifacts" / name
        for folder in (self.scratch, self.artefacts):
            shutil.rmtree(folder, ignore_errors=True)
            folder.mkdir(parents=True)
        self.folder = self.scratch / exe_folder  # where the exe lies, beside its script
        self.folder.mkdir(parents=True)
        self.exe = self.folder / "orvo-install.exe"
        shutil.copy(config.exe, self.exe)
        self.process = None
        self.driver = Driver(config.driver, world.prefix.env, self.scratch / "driver-wine-messages.txt")
        self.steps = 0
        self.roles = {}

    # --- setting up and starting --------------------------------------------------------------

    def write(self, relative, content):
        """Writes a file beside the exe: bytes, or script lines."""
        path = self.folder / relative
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(content if isinstance(content, bytes) else script_bytes(content))
        return path

    def copy_in(self, folder):
        """Copies a whole installation (script and payload) beside the exe, as it is shipped."""
        ship_installation(folder, self.folder)

    def start(self, *args, stdout=subprocess.DEVNULL, wine_debug=None):
        """Starts the exe from another current directory, so that relative names must be
        taken relative to the exe's directory. stdout=subprocess.PIPE keeps what it writes
        to the console (read it with `output`). Wine's messages are kept (read them with
        `wine_messages`): its own fatal errors, and those of the debug channels wine_debug names."""
        elsewhere = self.scratch / "elsewhere"
        elsewhere.mkdir(exist_ok=True)
        env = dict(self.world.prefix.env, WINEDEBUG=wine_debug) if wine_debug else self.world.prefix.env
        with open(self.scratch / "wine-messages.txt", "wb") as stderr:
            self.process = subprocess.Popen(wine_command(self.exe, *args), cwd=elsewhere, env=env,
                                            stdin=subprocess.DEVNULL, stdout=stdout, stderr=stderr)
        return self

    def wine_messages(self):
        """The lines of Wine's debug messages that the run was started to keep."""
        return (self.scratch / "wine-messages.txt").read_text("latin-1").splitlines()

    def main_window(self, timeout=15):
        """Waits for the main window, makes it the driver's current window and finds its controls."""
        handle = self._use_window(lambda cls, caption: cls != MESSAGE_BOX, timeout, "the main window")
        self.handle = handle
        self.roles = self._find_roles(self.controls())
        return self

    def _find_roles(self, controls):
        by_parent = {}
        for c in controls:
            by_parent.setdefault(c.parent, []).append(c)
        panels = {}
        for panel, children in by_parent.items():
            texts = {(c.cls, c.text) for c in children}
            if ("button", "&More...") in texts:
                panels["install"] = children
            elif ("static", "Orvo-Install") in texts:
                panels["about"] = children
        self.panels = {name: children[0].parent for name, children in panels.items()}
        roles = dict(PanelInstall=self.panels.get("install"), PanelAbout=self.panels.get("about"))
        for role, (panel, choose) in MAIN_CONTROLS.items():
            candidates = choose(panels.get(panel, []))
            if len(candidates) != 1:
                raise DriverFailure(f"{role}: expected one on the {panel} panel, found {len(candidates)}")
            roles[role] = candidates[0].handle
        return roles

    # --- what the user sees ------------------------------------------------------------------

    def controls(self):
        return [Control(line) for line in self.driver("controls").split("\n") if line]

    def ref(self, role):
        return self.roles.get(role, role)

    def text(self, role):
        return self.driver("text", self.ref(role))

    def memo_lines(self, role):
        """A memo's lines as the user reads them (the last line break ends no further line)."""
        text = self.text(role)
        return text[:-2].split("\r\n") if text.endswith("\r\n") else text.split("\r\n")

    def in_front(self):
        """The panel the user sees: the one in front in the middle of the window."""
        handle = self.driver("child-at", 250, 180)
        return next((name for name, panel in self.panels.items() if panel == handle), handle)

    def visible(self, role):
        return self.driver("visible", self.ref(role)) == "1"

    def progress(self, role):
        """A progress bar's position, low and high end."""
        return tuple(int(n) for n in self.driver("progress", self.ref(role)).split())

    def enabled(self, role):
        return self.driver("enabled", self.ref(role)) == "1"

    def readonly(self, role):
        return self.driver("readonly", self.ref(role)) == "1"

    def rect(self, role):
        return tuple(int(n) for n in self.driver("rect", self.ref(role)).split())

    def wait_text(self, role, text, timeout_ms=5000):
        self.driver("wait-text", self.ref(role), text, timeout_ms)

    def wait_visible(self, role, visible=True, timeout_ms=5000):
        self.driver("wait-visible", self.ref(role), "1" if visible else "0", timeout_ms)

    def wait_lines(self, role, lines, timeout=5):
        """Waits until the memo shows exactly these lines; fails with what it shows."""
        if not wait_for(lambda: self.memo_lines(role) == lines, timeout):
            raise DriverFailure(f"{role} shows {self.memo_lines(role)!r}, expected {lines!r}")

    def wait_step(self, caption, timeout_ms=10000):
        """Waits until the script reached a "wait button" whose caption names the step."""
        self.wait_text("ButtonScript", caption, timeout_ms)

    def message(self, timeout_ms=10000):
        return self.driver("messagebox-text", timeout_ms)

    # --- what the user does ------------------------------------------------------------------

    def click(self, role, settle=SETTLE_SECONDS):
        """Clicks like a user who has read the screen: a wait shows its button a moment before it
        starts listening (it lets pending messages run first), and a click in that moment is lost."""
        time.sleep(settle)
        self.driver("click", self.ref(role))

    def type(self, role, text):
        self.driver("type", self.ref(role), text)

    def answer(self, caption, timeout_ms=10000):
        self.driver("answer", caption, timeout_ms)

    def dialog(self, caption, timeout_ms=10000):
        """Makes the top-level window with this caption the driver's current one."""
        return self.driver("wait-window", "*", caption, timeout_ms)

    def dialog_ending(self, ending, timeout=10):
        """Makes the top-level window whose caption ends with this text (any case) current."""
        return self._use_window(lambda cls, caption: caption.lower().endswith(ending.lower()), timeout,
                                f"a window titled ...{ending}")

    def _use_window(self, wanted, timeout, what):
        """Waits for a top-level window of the program that `wanted(class, caption)` accepts and
        makes it the driver's current window."""
        def found():
            for line in self.driver.lines("windows"):
                handle, cls, _, caption = (line.split(" ", 3) + [""])[:4]
                if wanted(cls, caption):
                    return handle
            return None
        handle = wait_for(found, timeout)
        if not handle:
            raise DriverFailure(f"{what} did not appear")
        self.driver("use", handle)
        return handle

    def back_to_main(self):
        self.driver("use", self.handle)

    def shot(self, step):
        """Saves a screenshot of the whole screen as the scenario's next step."""
        self.steps += 1
        target = self.artefacts / f"{self.steps:02d}-{step}.png"
        subprocess.run(["import", "-display", self.world.display.name, "-window", "root", str(target)],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
        return target

    def colour_at(self, shot, x, y):
        """The colour (red, green, blue) of a screenshot at a point of the main window's client area."""
        left, top = (int(n) for n in self.driver("screen-rect").split()[:2])
        at = f"p{{{left + x},{top + y}}}"
        channels = ",".join(f"%[fx:int(255*{at}.{c}+0.5)]" for c in "rgb")
        pixel = subprocess.run(["convert", str(shot), "-format", channels, "info:"],
                               capture_output=True, text=True, check=True).stdout
        return tuple(int(n) for n in pixel.split(","))

    # --- the program's end -------------------------------------------------------------------

    def pid(self):
        """The PID of the running program itself (checked: never a launcher's), for a signal."""
        return program_pid(self.process, self.exe)

    def kill(self):
        """SIGKILL: the program ends at once, wherever it is."""
        os.kill(self.pid(), signal.SIGKILL)
        self.process.wait(10)

    def output(self, timeout=60):
        """The lines the exe wrote to its console, once it ended (started with stdout=PIPE): UTF-8
        through a pipe."""
        out, _ = self.process.communicate(timeout=timeout)
        return out.decode("utf-8").splitlines()

    def exit_code(self, timeout=10):
        """The exe's exit code once it ended, or None when it still runs after the timeout."""
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def close(self):
        self.driver.close()
        if self.process:
            end_process(self.process, timeout=2)


def c_path(prefix, windows_path):
    """The Linux path of a path on the prefix's drive C."""
    parts = windows_path.replace("\\", "/").split("/")
    assert parts[0].lower() == "c:", windows_path
    return Path(prefix.drive_c(), *[p for p in parts[1:] if p])
