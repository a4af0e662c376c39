#!/usr/bin/env python3
"""Runs the script benchmark and holds its figures to their bounds.

Bounds: loading and running a script costs at most three times reading the same file line
by line with the standard library, and grows linearly with its lines (ten times the lines
take at most twelve times as long).

A machine only ever makes a run slower, never faster: every figure is the minimum processor
time over many short repetitions, the engine's interleaved at random with the baseline's,
and the minimum over every measurement made so far. Each size runs in a process of its own,
so the heap that a large script leaves behind does not slow down a small one. When a bound
is missed, every size is measured again in a new process (a virtual machine here can be
slow for a whole process); a figure that is really out of bounds misses it every time, and
the check fails.

Usage: check.py <benchmark binary> [--repetitions N]
"""

import argparse
import json
import subprocess
import sys

SIZES = (10_000, 100_000, 1_000_000)
MAX_GROWTH = 12.0     # time(10 n) / time(n)
MAX_OVER_BASELINE = 3.0
ATTEMPTS = 8


def measure(binary, size, repetitions):
    """(engine ms, baseline ms) for one size: minimum processor times in one process."""
    output = subprocess.run(
        [binary, f"--benchmark_filter=/{size}$", f"--benchmark_repetitions={repetitions}",
         "--benchmark_enable_random_interleaving=true", "--benchmark_min_time=0.02",
         "--benchmark_format=json"],
        check=True, capture_output=True, text=True).stdout
    best = {}
    for run in json.loads(output)["benchmarks"]:
        if run.get("error_occurred"):
            sys.exit(f"{run['name']}: {run.get('error_message')}")
        if run["run_type"] != "iteration":
            continue
        if run["time_unit"] != "ms":
            sys.exit(f"{run['name']}: expected times in ms, got {run['time_unit']}")
        best[run["name"]] = min(best.get(run["name"], float("inf")), run["cpu_time"])
    return best[f"LoadAndRun/{size}"], best[f"ReadLinesBaseline/{size}"]


def misses(best):
    """Prints the fastest figures of each size; returns the bounds they miss."""
    missed = []
    print(f"{'lines':>9} {'load+run ms':>12} {'baseline ms':>12} {'ratio':>6} {'growth':>7}")
    previous = None
    for size in SIZES:
        engine, baseline = best[size]
        ratio = engine / baseline
        growth = engine / previous if previous else None
        shown = f"{growth:.2f}" if growth else "-"
        print(f"{size:>9} {engine:>12.3f} {baseline:>12.3f} {ratio:>6.2f} {shown:>7}")
        if ratio > MAX_OVER_BASELINE:
            missed.append(f"{size} lines: load+run is {ratio:.2f} times the baseline (at most {MAX_OVER_BASELINE})")
        if growth and growth > MAX_GROWTH:
            missed.append(f"{size // 10} -> {size} lines: load+run grew {growth:.2f} times (at most {MAX_GROWTH})")
        previous = engine
    return missed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--repetitions", type=int, default=30)
    args = parser.parse_args()
    best = {}
    for attempt in range(1, ATTEMPTS + 1):
        for size in SIZES:
            engine, baseline = measure(args.binary, size, args.repetitions)
            fastest = best.get(size, (engine, baseline))
            best[size] = (min(engine, fastest[0]), min(baseline, fastest[1]))
        missed = misses(best)
        if not missed:
            print("benchmark bounds kept")
            return 0
        print(f"attempt {attempt}: " + "; ".join(missed))
    print("benchmark bounds missed")
    return 1


if __name__ == "__main__":
    sys.exit(main())
