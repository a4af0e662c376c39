#!/usr/bin/env python3
"""The one-file setup's benchmark: the real installer (win64, under Wine, unattended) installing
a payload from the one file orvo-pack makes of it, beside the same installer installing the same
payload from its folder; and the setup's size beside the stub plus `zip -9 -X -r` of the folder.

    one_file_bench.py BUILD_DIR [--smoke]

BUILD_DIR is the win64 build folder (orvo-install.exe, orvo-pack.exe). With --smoke: small
payloads, one round, every installation checked, no ratio judged. Exit code 1 when an
installation is wrong.
"""

import hashlib
import os
import shutil
import statistics
import subprocess
import sys
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

from copy_bench import (MIB, WINE, base_block, file_bytes, file_names, made_once,  # noqa: E402
                        prefix_running, windows_path)

FULL = {"small": (2000, 8 * 1024, "text"), "large": (4, 64 * MIB, "random")}
SMOKE = {"small": (20, 8 * 1024, "text"), "large": (2, 1 * MIB, "random")}
SOURCES = ("folder", "one file")


def make_installation(folder, count, size, kind):
    """A folder with install.script, which copies every payload file into C:\\OrvoBench, and the
    files: text-like ones that deflate well, or random bytes that do not. Made once, then kept."""
    def make(folder):
        block = base_block(1)
        names = file_names(count)
        for index, name in enumerate(names):
            data = file_bytes(block, size, index) if kind == "text" else os.urandom(size)
            (folder / name).write_bytes(data)
        script = b"<create directory -NoAsk>\r\nC:\\OrvoBench\r\n<copy files>\r\n"
        script += b"".join(f"{name}, {name}\r\n".encode() for name in names)
        (folder / "install.script").write_bytes(script)
    made_once(folder, make)


class Bench:
    def __init__(self, build_dir, smoke):
        self.build_dir = Path(build_dir).resolve()
        self.smoke = smoke
        programs = (self.build_dir / "e2e-programs.txt").read_text().split()
        self.exe, self.pack = Path(programs[0]), Path(programs[4])
        self.scratch = self.build_dir / "bench-one-file"
        self.prefix = self.build_dir / "bench-copy-wineprefix"
        self.env = dict(os.environ, WINEPREFIX=str(self.prefix), WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")
        self.env.pop("DISPLAY", None)  # unattended runs need none
        self.target = self.prefix / "drive_c" / "OrvoBench"

    def wine(self, *args, timeout=1200):
        return subprocess.run([WINE, *map(str, args)], env=self.env, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=timeout)

    def ship(self, installation, name):
        """The folder the installer runs from: the exe beside the payload, or the setup alone."""
        shipped = self.scratch / "shipped" / name
        if name == "folder":
            shutil.rmtree(shipped, ignore_errors=True)
            shutil.copytree(installation, shipped)
            shutil.copy(self.exe, shipped / "orvo-install.exe")
            return shipped / "orvo-install.exe"
        shipped.mkdir(parents=True, exist_ok=True)
        for old in shipped.iterdir():
            old.unlink()
        packed = self.wine(self.pack, "--stub", windows_path(self.exe), "-o", windows_path(shipped / "setup.exe"),
                           windows_path(installation))
        if packed.returncode != 0:
            raise RuntimeError(f"orvo-pack: exit code {packed.returncode}: {packed.stdout + packed.stderr}")
        return shipped / "setup.exe"

    def install(self, exe):
        """Installs into an empty target; the seconds from start to end."""
        shutil.rmtree(self.target, ignore_errors=True)
        start = time.perf_counter()
        done = self.wine(exe, "/unattended")
        seconds = time.perf_counter() - start
        if done.returncode != 0:
            raise RuntimeError(f"{exe.name}: exit code {done.returncode}")
        return seconds

    def start_check(self, exe):
        """The seconds /check takes: reading the script, and for a setup checking its whole
        archive first, which is what a setup adds before its first change."""
        start = time.perf_counter()
        self.wine(exe, "/check")
        return time.perf_counter() - start

    def check(self, installation, names):
        for name in names:
            if digest(self.target / name) != digest(installation / name):
                raise RuntimeError(f"{name} arrived changed")

    def measure(self):
        rows = []
        for label, (count, size, kind) in (SMOKE if self.smoke else FULL).items():
            installation = self.scratch / f"{label}-{count}x{size}-{kind}"
            make_installation(installation, count, size, kind)
            exes = {source: self.ship(installation, source) for source in SOURCES}
            samples = {source: [] for source in SOURCES}
            checks = {source: [] for source in SOURCES}
            # Round by round, each source once: a machine that slows down for a while slows both.
            for repetition in range(1 if self.smoke else 5):
                for source in SOURCES:
                    samples[source].append(self.install(exes[source]))
                    checks[source].append(self.start_check(exes[source]))
                    if repetition == 0:
                        self.check(installation, file_names(count))
            times = {source: statistics.median(samples[source]) for source in SOURCES}
            times.update({f"{source} check": statistics.median(checks[source]) for source in SOURCES})
            rows.append((label, count, size, kind, times, exes["one file"].stat().st_size,
                         zipped_size(installation) + self.exe.stat().st_size))
        return rows


def zipped_size(folder):
    """The size of `zip -9 -X -r` of the installation folder."""
    archive = folder.parent / f"{folder.name}.zip"
    archive.unlink(missing_ok=True)
    subprocess.run(["zip", "-9", "-X", "-r", "-q", str(archive), "."], cwd=folder, check=True)
    size = archive.stat().st_size
    archive.unlink()
    return size


def digest(path):
    return hashlib.sha1(path.read_bytes()).hexdigest()


def print_table(rows, smoke):
    print("Installing unattended under Wine from the one-file setup beside the same from a folder")
    print(f"{'payload':<28}{'folder s':>10}{'one file s':>12}{'speed ratio (aim >= 0.9)':>28}")
    for label, count, size, kind, times, _, _ in rows:
        name = f"{count} x {size // 1024} KiB {kind}"
        ratio = "-" if smoke else f"{times['folder'] / times['one file']:.2f}"
        print(f"{name:<28}{times['folder']:>10.3f}{times['one file']:>12.3f}{ratio:>28}")
    print()
    print("The archive's check at start (/check of the setup less /check of the folder) beside the installation")
    for label, count, size, kind, times, _, _ in rows:
        name = f"{count} x {size // 1024} KiB {kind}"
        cost = times["one file check"] - times["folder check"]
        print(f"{name:<28}{cost:>10.3f} s of {times['one file']:.3f} s ({cost / times['one file']:.0%})")
    print()
    print("The setup's size beside the stub plus zip -9 -X -r of the folder (aim: ratio <= 1.00)")
    for label, count, size, kind, _, setup, zipped in rows:
        name = f"{count} x {size // 1024} KiB {kind}"
        print(f"{name:<28}{setup:>14,} bytes {zipped:>14,} bytes {setup / zipped:>9.4f}")


def main():
    smoke = "--smoke" in sys.argv[2:]
    bench = Bench(sys.argv[1], smoke)
    try:
        with prefix_running(bench.prefix, bench.env):
            rows = bench.measure()
    finally:
        shutil.rmtree(bench.target, ignore_errors=True)
    print_table(rows, smoke)
    return 0


if __name__ == "__main__":
    sys.exit(main())
