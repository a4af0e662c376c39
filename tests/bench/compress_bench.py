#!/usr/bin/env python3
"""orvo-compress beside mscompress on a corpus of our own: the release exe, a text file, a
static library of the build and random data. Prints each file's compressed size and
compression speed beside mscompress's from the same run, their ratios, and the aims (size at
most mscompress's on every file and smaller in total, speed at least mscompress's). Every
compressed file is expanded by msexpand and must give the file back.

    compress_bench.py ORVO_COMPRESS [--smoke]

With --smoke one small file, compressed once by each and checked.
"""

import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

REPOSITORY = Path(__file__).resolve().parents[2]
REPEATS = 3


def corpus(scratch, smoke):
    """(name, path) of the files to compress."""
    if smoke:
        readme = (REPOSITORY / "README.md").read_bytes()
        return [("README.md, first 4 KiB", write(scratch / "readme-start", readme[:4096]))]
    exe = next((p for p in [REPOSITORY / "build/win32/src/shell/orvo-install.exe",
                            REPOSITORY / "build/win64/src/shell/orvo-install.exe"] if p.is_file()), None)
    files = [("orvo-install.exe (" + exe.parts[-4] + ")", exe)] if exe else []
    files += [
        ("README.md", REPOSITORY / "README.md"),
        ("liborvo_core.a", REPOSITORY / "build/bench/src/liborvo_core.a"),
        ("random, 512 KiB", write(scratch / "random", random.Random(1).randbytes(512 * 1024))),
    ]
    return files


def write(path, data):
    path.write_bytes(data)
    return path


def timed(command, cwd):
    (cwd / "input_").unlink(missing_ok=True)  # mscompress does not replace a file
    started = time.perf_counter()
    subprocess.run(command, cwd=cwd, check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - started


def measure(tool, plain, scratch, repeats):
    """Median seconds and the compressed bytes of one tool on one file, checked by msexpand."""
    folder = scratch / tool.name
    folder.mkdir(exist_ok=True)
    shutil.copy(plain, folder / "input")
    command = [str(tool), "input"]
    seconds = statistics.median(timed(command, folder) for _ in range(repeats))
    compressed = (folder / "input_").read_bytes()
    expanded = subprocess.run(["msexpand"], input=compressed, capture_output=True, check=True).stdout
    if expanded != plain.read_bytes():
        sys.exit(f"{tool.name}: {plain} does not expand to itself")
    shutil.rmtree(folder)
    return seconds, len(compressed)


def main():
    ours = Path(sys.argv[1]).resolve()
    smoke = "--smoke" in sys.argv[2:]
    theirs = Path(shutil.which("mscompress"))
    repeats = 1 if smoke else REPEATS
    rows = []
    with tempfile.TemporaryDirectory(prefix="orvo-compress-bench-") as name:
        scratch = Path(name)
        for label, plain in corpus(scratch, smoke):
            size = plain.stat().st_size
            their_seconds, their_bytes = measure(theirs, plain, scratch, repeats)
            our_seconds, our_bytes = measure(ours, plain, scratch, repeats)
            rows.append((label, size, our_bytes, their_bytes, size / our_seconds, size / their_seconds))
    print_table(rows, repeats)
    return 0


def print_table(rows, repeats):
    print(f"orvo-compress beside mscompress (compressed bytes; speed in MB/s of the plain file, median of {repeats})")
    width = max(len(row[0]) for row in rows + [("total",)])
    print(f"{'file':<{width}} {'plain':>9} {'orvo':>9} {'mscompress':>10} {'ratio':>6} {'aim':>6}"
          f" {'orvo MB/s':>10} {'ms MB/s':>8} {'ratio':>6} {'aim':>6}")
    for label, size, ours, theirs, our_speed, their_speed in rows:
        print(f"{label:<{width}} {size:>9} {ours:>9} {theirs:>10} {ours / theirs:>6.3f} {'<=1':>6}"
              f" {our_speed / 1e6:>10.2f} {their_speed / 1e6:>8.2f} {our_speed / their_speed:>6.1f} {'>=1':>6}")
    plain = sum(row[1] for row in rows)
    ours = sum(row[2] for row in rows)
    theirs = sum(row[3] for row in rows)
    print(f"{'total':<{width}} {plain:>9} {ours:>9} {theirs:>10} {ours / theirs:>6.3f} {'<1':>6}")


if __name__ == "__main__":
    sys.exit(main())
