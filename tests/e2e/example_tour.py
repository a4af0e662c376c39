#!/usr/bin/env python3
"""Runs the demo installation in examples/ under Wine, in a scratch copy.

With a display ($DISPLAY set) it opens the real window for you to click through. Without one
it starts Xvfb, clicks through the script as a user who accepts every proposal would, and
saves a screenshot of each step.

    example_tour.py BUILD_DIR EXAMPLES_DIR
"""

import os
import shutil
import subprocess
import sys
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

from e2e_case import config  # noqa: E402
from e2e_driver import DriverFailure  # noqa: E402
from e2e_installer import Installer  # noqa: E402
from shipping import ship_installation  # noqa: E402
from e2e_world import World, wait_for, wine_command  # noqa: E402

MAX_STEPS = 50


SAMPLE = "samples.dat"  # not in the demo: the tour adds a large one, so that the copy's progress shows
SAMPLE_SIZE = 384 * 1024 * 1024


def make_sample(installation):
    """Adds a large sample file of random bytes to disk 2 of the demo (this copy of it) and a
    line to its script that copies it with the templates."""
    with open(Path(installation) / "disk2" / SAMPLE, "wb") as out:
        for _ in range(SAMPLE_SIZE // (1024 * 1024)):
            out.write(os.urandom(1024 * 1024))
    script = Path(installation) / "install.script"
    last_of_disk2 = b"checklist.txt, Checklist.txt\r\n"
    text = script.read_bytes()
    if last_of_disk2 not in text:
        raise RuntimeError(f"the demo's script no longer copies {last_of_disk2!r}: place the sample anew")
    script.write_bytes(text.replace(last_of_disk2, last_of_disk2 + f"{SAMPLE}, Samples.dat\r\n".encode()))


def click_through(run, copied_slowly=None):
    """Answers each message box with OK and presses the Next button in front, until the end.
    While the file named copied_slowly is copied, a screenshot of the copy's progress."""
    for step in range(1, MAX_STEPS + 1):
        if run.exit_code(0.5) is not None:
            return
        try:
            run.message(timeout_ms=0)
            run.shot(f"message-{step}")
            run.answer("OK")
            continue
        except DriverFailure:
            pass
        time.sleep(0.5)  # let the screen settle, as a reader would
        button = "FirstButton" if run.in_front() == "about" else "ButtonScript"
        run.shot(button.lower())
        if run.visible(button):
            run.click(button, settle=0)
        if copied_slowly and wait_for(lambda: copying(run) == copied_slowly, 2):
            run.shot("copy-progress")
            copied_slowly = None
    raise RuntimeError(f"the installation did not end within {MAX_STEPS} steps")


def copying(run):
    """The name of the file being copied, while the progress shows."""
    try:
        return run.text("CopyFileName") if run.visible("CopyProgressBar") else None
    except DriverFailure:
        return None


def tour(build_dir, examples):
    world = World(build_dir)
    try:
        run = Installer(world, config(build_dir), "example")
        try:
            run.copy_in(examples)
            make_sample(run.folder)
            run.start().main_window()
            time.sleep(0.5)
            click_through(run, copied_slowly=SAMPLE)
            print(f"The installation ended with code {run.exit_code()}. Screenshots of every step:")
            for shot in sorted(run.artefacts.glob("*.png")):
                print(f"  {shot}")
            print(f"Installed into {world.prefix.drive_c()}")
        finally:
            run.close()
        install_one_file(world, build_dir, examples)
    finally:
        world.stop()


ONE_FILE_TARGET = "C:\\Orvo Notes (one file)"


def install_one_file(world, build_dir, examples):
    """Packs the demo into one setup file with orvo-pack and installs it from that file alone,
    unattended, into a directory of its own."""
    programs = config(build_dir)
    folder = build_dir / "example-one-file"
    shutil.rmtree(folder, ignore_errors=True)
    ship_installation(examples, folder / "shipped")
    (folder / "setup").mkdir()
    setup = folder / "setup" / "setup.exe"
    pack = wine_command(programs.pack, "--stub", programs.exe, "-o", setup, folder / "shipped")
    packed = subprocess.run(pack, env=world.prefix.env, capture_output=True, text=True, check=True)
    print()
    print(packed.stdout.strip())
    log = world.prefix.drive_c() / "orvo-one-file.log"
    installed = subprocess.run(wine_command(setup, "/unattended", f"/dir={ONE_FILE_TARGET}", "/log=C:\\orvo-one-file.log"),
                               env=world.prefix.env, cwd=folder, stdin=subprocess.DEVNULL, timeout=300)
    print(f"{setup} ({setup.stat().st_size:,} bytes) installed the demo from itself into {ONE_FILE_TARGET} "
          f"with exit code {installed.returncode}; its log: {log}")


def open_window(build_dir, examples, exe):
    """Opens the real installer window on the user's display, in a prefix of the build folder."""
    scratch = build_dir / "example-run"
    shutil.rmtree(scratch, ignore_errors=True)
    ship_installation(examples, scratch)
    make_sample(scratch)
    shutil.copy(exe, scratch / "orvo-install.exe")
    env = dict(os.environ, WINEPREFIX=str(build_dir / "example-wineprefix"), WINEDEBUG="-all",
               WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")
    print(f"Running {scratch / 'orvo-install.exe'} (Wine prefix {env['WINEPREFIX']})")
    return subprocess.run(wine_command(scratch / "orvo-install.exe"), cwd=scratch, env=env).returncode


def main():
    build_dir, examples = Path(sys.argv[1]).resolve(), Path(sys.argv[2]).resolve()
    if os.environ.get("DISPLAY"):
        return open_window(build_dir, examples, config(build_dir).exe)
    tour(build_dir, examples)
    return 0


if __name__ == "__main__":
    sys.exit(main())
