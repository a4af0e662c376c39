#!/usr/bin/env python3
"""The copy benchmark: the installer's "copy files" (its engine, with the real message pumping,
temporary file and time stamp) beside a bare LZCopy loop, a CopyFileA loop (both under Wine)
and cp, over the same lists: many small files and a few large ones, plain and compressed by
mscompress. Prints the median time of each, and each speed beside its baseline.

    copy_bench.py BUILD_DIR [--smoke]

BUILD_DIR is the win64 build folder with orvo-copy-bench.exe. With --smoke: small payloads,
one repetition, every copy checked, no ratio judged. Exit code 1 when a copy is wrong.
"""

import contextlib
import hashlib
import os
import random
import shutil
import statistics
import subprocess
import sys
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
WINE = "/usr/lib/wine/wine64"
PREFIX_TOOL = ROOT / "tests/win/wine-prefix.sh"
MIB = 1024 * 1024

FULL = {"small": (2000, 8 * 1024), "many": (10000, 8 * 1024), "large": (4, 64 * MIB)}
SMOKE = {"small": (20, 8 * 1024), "many": (40, 8 * 1024), "large": (2, 1 * MIB)}
MODES = ["engine", "lzcopy", "copyfile", "cp"]
MODE_NAMES = {"engine": "copy files", "lzcopy": "LZCopy loop", "copyfile": "CopyFileA loop", "cp": "cp",
              "window": "in a window"}


def base_block(seed):
    """One MiB of text that compresses well, with bytes that do not repeat mixed in."""
    rng = random.Random(seed)
    words = [b"setup ", b"install ", b"Orvo ", b"file ", b"copy\r\n", b"    ", b"\0\0\0\0", b"notes "]
    parts, size = [], 0
    while size < MIB:
        part = rng.choice(words) if rng.random() < 0.8 else rng.randbytes(rng.randrange(1, 24))
        parts.append(part)
        size += len(part)
    return b"".join(parts)[:MIB]


def file_bytes(block, size, index):
    """A file's bytes: slices of the block, each file and each MiB told apart by a few bytes."""
    data = bytearray()
    rng = random.Random(index)
    while len(data) < size:
        start = rng.randrange(0, MIB - 4096)
        piece = bytearray(block[start:start + min(MIB - 4096, size - len(data))])
        for _ in range(len(piece) // 4096 + 1):
            piece[rng.randrange(len(piece))] = rng.randrange(256)
        data += piece
    return bytes(data[:size])


@contextlib.contextmanager
def prefix_running(prefix, env):
    """A wineserver for the prefix while the block runs. One left by an interrupted run is ended
    first: it would refuse to start a second one."""
    subprocess.run([str(PREFIX_TOOL), "stop", str(prefix)], env=env)
    subprocess.run([str(PREFIX_TOOL), "start", str(prefix)], env=env, check=True)
    try:
        yield
    finally:
        subprocess.run([str(PREFIX_TOOL), "stop", str(prefix)], env=env)


def made_once(folder, make):
    """Fills the folder with make(folder) the first time, then keeps it (marked by a file
    <folder>.ready beside it, so that the folder holds the payload alone)."""
    ready = folder.parent / f"{folder.name}.ready"
    if ready.exists():
        return
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    make(folder)
    ready.touch()


def make_payload(folder, count, size):
    """Plain files and their mscompress copies, made once per size and kept in the build folder."""
    def make(folder):
        block = base_block(1)
        names = file_names(count)
        for i, name in enumerate(names):
            (folder / name).write_bytes(file_bytes(block, size, i))
        for start in range(0, count, 500):
            subprocess.run(["mscompress", *names[start:start + 500]], cwd=folder, check=True,
                           stdout=subprocess.DEVNULL)
    made_once(folder, make)


def file_names(count):
    return [f"f{i:05d}.bin" if count > 9999 else f"f{i:04d}.bin" for i in range(count)]


def windows_path(path):
    return "Z:" + str(path).replace("/", "\\")


class Bench:
    def __init__(self, build_dir, smoke):
        self.build_dir = Path(build_dir).resolve()
        self.smoke = smoke
        self.scratch = self.build_dir / "bench-copy"
        self.exe = self.build_dir / "tests/bench/copy/orvo-copy-bench.exe"
        self.prefix = self.build_dir / "bench-copy-wineprefix"
        self.env = dict(os.environ, WINEPREFIX=str(self.prefix), WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
        self.env.pop("DISPLAY", None)  # the display of its own is set once it runs
        self.target = self.scratch / "target"

    def run(self, mode, payload, compressed, names):
        """Copies the payload's files into an empty target; the seconds the copy took."""
        shutil.rmtree(self.target, ignore_errors=True)
        self.target.mkdir(parents=True)
        sources = [name + "_" if compressed else name for name in names]
        if mode == "cp":
            start = time.perf_counter()
            subprocess.run(["cp", "--", *[str(payload / s) for s in sources], str(self.target)], check=True)
            return time.perf_counter() - start
        return float(self.execute(mode, payload, sources, names).split()[-1])

    def execute(self, mode, payload, sources, names):
        """Runs the benchmark program over the list into the target as it stands; what it printed."""
        script = self.scratch / "list.script"
        script.write_bytes(b"<copy files>\r\n" + b"".join(f"{s},{n}\r\n".encode() for s, n in zip(sources, names)))
        # Output into a file, not a pipe: a Wine service started by the program would keep a
        # pipe open after the program ended.
        output = self.scratch / "output.txt"
        with open(output, "w") as sink:
            done = subprocess.run([WINE, str(self.exe), mode, windows_path(payload), windows_path(self.target),
                                   windows_path(script)], env=self.env, stdin=subprocess.DEVNULL, stdout=sink,
                                  stderr=subprocess.STDOUT, timeout=1200)
        text = output.read_text()
        if done.returncode != 0:
            raise RuntimeError(f"{mode}: exit code {done.returncode}: {text.strip()}")
        return text

    def check(self, mode, payload, compressed, names):
        """The target holds what the mode should have written: expanded by the engine and LZCopy,
        as stored by CopyFileA and cp."""
        expanded = mode in ("engine", "window", "lzcopy") or not compressed
        for name in names:
            written = (self.target / (name if mode != "cp" else (name + "_" if compressed else name)))
            if mode == "copyfile" and compressed:
                written = self.target / name
            source = payload / (name if expanded else name + "_")
            if digest(written) != digest(source):
                raise RuntimeError(f"{mode}: {written.name} differs from {source.name}")

    def measure(self):
        rows = []
        for kind, (count, size) in (SMOKE if self.smoke else FULL).items():
            payload = self.scratch / f"{kind}-{count}x{size}"
            make_payload(payload, count, size)
            names = file_names(count)
            for compressed in (False, True):
                # The progress a window shows, against the same copy unattended.
                modes = MODES + (["window"] if kind == "small" else [])
                samples = {mode: [] for mode in modes}
                # Round by round, every mode once: a machine that slows down for a while slows
                # them all alike, and the ratios of the medians stay fair.
                # 10,000 files take the longest and vary the least between runs.
                repetitions = 1 if self.smoke else 3 if kind == "many" else 5
                for repetition in range(repetitions):
                    for mode in modes:
                        samples[mode].append(self.run(mode, payload, compressed, names))
                        if repetition == 0:
                            self.check(mode, payload, compressed, names)
                times = {mode: statistics.median(samples[mode]) for mode in modes}
                rows.append((kind, count, size, compressed, times))
        return rows


def digest(path):
    return hashlib.sha1(path.read_bytes()).hexdigest()


def print_table(rows, smoke):
    print("Copying files under Wine: median seconds per payload (MiB/s of expanded bytes in brackets)")
    print(f"{'payload':<28}" + "".join(f"{MODE_NAMES[m]:>22}" for m in MODES))
    for kind, count, size, compressed, times in rows:
        label = f"{count} x {size // 1024} KiB {'SZDD' if compressed else 'plain'}"
        mib = count * size / MIB
        print(f"{label:<28}" + "".join(f"{times[m]:>11.3f} ({mib / times[m]:>7.1f})" for m in MODES if m in times))
    print("(CopyFileA and cp copy SZDD files as they are stored, without expanding them.)")
    print()
    counts = {r[0]: r[1] for r in rows}
    print(f"Growth from {counts['small']:,} to {counts['many']:,} files (time for {counts['many'] / counts['small']:.0f} "
          f"times the files; {counts['many'] / counts['small']:.1f}x is growth in step with them)")
    for compressed in (False, True):
        small = next(r[4] for r in rows if r[0] == "small" and r[3] == compressed)
        many = next(r[4] for r in rows if r[0] == "many" and r[3] == compressed)
        growth = "  ".join(f"{MODE_NAMES[m]} {many[m] / small[m]:.1f}x" for m in ("engine", "lzcopy"))
        print(f"{'SZDD' if compressed else 'plain':<8}{growth}")
    print()
    print("copy files with its progress in a window against the same copy unattended (speed ratio; aim >= 0.95)")
    for kind, count, size, compressed, times in rows:
        if "window" in times:
            label = f"{count} x {size // 1024} KiB {'SZDD' if compressed else 'plain'}"
            shown = "-" if smoke else f"{times['engine'] / times['window']:.2f}"
            print(f"{label:<28} {shown:>6}")
    print()
    print("copy files beside its baseline (speed ratio; aim in brackets)")
    for kind, count, size, compressed, times in rows:
        label = f"{count} x {size // 1024} KiB {'SZDD' if compressed else 'plain'}"
        if kind == "large" and not compressed:
            baseline, aim = "copyfile", ">= 0.9"
        elif kind == "large":
            baseline, aim = "lzcopy", ">= 2"
        else:
            baseline, aim = "lzcopy", ">= 1"
        ratio = times[baseline] / times["engine"]
        shown = "-" if smoke else f"{ratio:.2f}"
        print(f"{label:<28} against {MODE_NAMES[baseline]:<15} {shown:>6}  ({aim})")


def main(bench_class=None, print_rows=None):
    smoke = "--smoke" in sys.argv[2:]
    bench = (bench_class or Bench)(sys.argv[1], smoke)
    if not bench.exe.exists():
        sys.exit(f"{bench.exe} is missing: build the win64 preset first")
    sys.path.insert(0, str(ROOT / "tests/e2e"))
    from e2e_world import Display
    bench.display = Display()  # the window mode's: Wine's desktop is made with the prefix's first process
    bench.env["DISPLAY"] = bench.display.name
    try:
        with prefix_running(bench.prefix, bench.env):
            rows = bench.measure()
    finally:
        bench.display.stop()
        shutil.rmtree(bench.target, ignore_errors=True)
    (print_rows or print_table)(rows, smoke)
    return 0


if __name__ == "__main__":
    sys.exit(main())
