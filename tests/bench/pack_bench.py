#!/usr/bin/env python3
"""orvo-pack beside zip -9 -X -r on the same folders: the setup's size beside the stub's plus
zip's archive (their ratio), and the time each takes (median of a few runs, measured in this
run). Every setup is tested by unzip -t.

    pack_bench.py ORVO_PACK [--smoke]

With --smoke 20 small files, packed once and tested.
"""

import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

REPOSITORY = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(REPOSITORY / "tests/win"))
sys.path.insert(0, str(REPOSITORY / "tests/e2e"))
from szdd_sizes import content  # noqa: E402
from shipping import ship_installation  # noqa: E402

REPEATS = 3
SCRIPT = b"<wait openingtext>\r\nWelcome.\r\n<end>\r\n"


def stub():
    for build in ["win32", "win64"]:
        exe = REPOSITORY / f"build/{build}/src/shell/orvo-install.exe"
        if exe.is_file():
            return exe
    sys.exit("no orvo-install.exe: build the win32 or win64 preset first")


def text_files(folder, count):
    """count files of 8 KiB of text-like bytes, each its own, and a script."""
    (folder / "files").mkdir(parents=True)
    for index in range(count):
        (folder / "files" / f"f{index:04d}.txt").write_bytes(content(8 * 1024, index))
    (folder / "install.script").write_bytes(SCRIPT)
    return folder


def timed(command, cwd):
    started = time.perf_counter()
    subprocess.run(command, cwd=cwd, check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - started


def measure(packer, exe, folder, scratch, repeats):
    """(setup bytes, zip bytes, pack seconds, zip seconds) for one folder."""
    setup, archive = scratch / "setup.exe", scratch / "folder.zip"
    pack_seconds = statistics.median(
        timed([packer, "--stub", exe, "-o", setup, folder], scratch) for _ in range(repeats))
    subprocess.run(["unzip", "-tq", setup], check=True, stdout=subprocess.DEVNULL)

    def zip_once():
        archive.unlink(missing_ok=True)
        return timed(["zip", "-9", "-X", "-r", "-q", archive, "."], folder)
    zip_seconds = statistics.median(zip_once() for _ in range(repeats))
    return setup.stat().st_size, archive.stat().st_size, pack_seconds, zip_seconds


def main():
    packer = Path(sys.argv[1]).resolve()
    smoke = "--smoke" in sys.argv[2:]
    repeats = 1 if smoke else REPEATS
    exe = stub()
    rows = []
    with tempfile.TemporaryDirectory(prefix="orvo-pack-bench-") as name:
        scratch = Path(name)
        count = 20 if smoke else 2000
        folders = [(f"{count} files of 8 KiB text", text_files(scratch / "text", count))]
        if not smoke:
            demo = scratch / "demo"
            ship_installation(REPOSITORY / "examples", demo)
            folders.append(("the demo (examples/)", demo))
        for label, folder in folders:
            rows.append((label, *measure(packer, exe, folder, scratch, repeats)))
    print_table(rows, exe, repeats)
    return 0


def print_table(rows, exe, repeats):
    stub_bytes = exe.stat().st_size
    print(f"orvo-pack beside stub + zip -9 -X -r (stub {exe.relative_to(REPOSITORY)}, {stub_bytes} bytes;"
          f" seconds: median of {repeats})")
    width = max(len(row[0]) for row in rows)
    print(f"{'folder':<{width}} {'setup':>10} {'stub+zip':>10} {'ratio':>6} {'pack s':>7} {'zip s':>7} {'ratio':>6}")
    for label, setup, archive, pack_seconds, zip_seconds in rows:
        print(f"{label:<{width}} {setup:>10} {stub_bytes + archive:>10} {setup / (stub_bytes + archive):>6.3f}"
              f" {pack_seconds:>7.2f} {zip_seconds:>7.2f} {pack_seconds / zip_seconds:>6.2f}")


if __name__ == "__main__":
    sys.exit(main())
