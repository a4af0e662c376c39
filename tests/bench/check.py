#!/usr/bin/env python3
"""Runs the script benchmark and holds its figures to their bounds.

Bounds: loading and running a script grows linearly with its lines (ten times the lines
take at most twelve times as long), and costs at most three times reading the same file
line by line with the standard library.

A busy machine only ever makes a run slower, so every figure is the minimum over many short
repetitions (a quiet moment is enough for one of them), interleaved at random so that a
busy spell does not fall on one size only, and measured in processor time, which waiting
for the processor does not inflate. When a bound is missed, the whole measurement is taken
again (a machine that has just woken up, or is busy for a while, is slow for a whole
measurement) and each figure keeps its minimum over all measurements so far; a figure that
is really out of bounds misses it every time, and the check fails.

Usage: check.py <benchmark binary> [--repetitions N]
"""

import argparse
import json
import subprocess
import sys

SIZES = (10_000, 100_000, 1_000_000)
MAX_GROWTH = 12.0     # time(10 n) / time(n)
MAX_OVER_BASELINE = 3.0
ATTEMPTS = 3


def measure(binary, repetitions):
    """Minimum processor time in ms of each benchmark, by name ("LoadAndRun/10000")."""
    output = subprocess.run(
        [binary, f"--benchmark_repetitions={repetitions}", "--benchmark_enable_random_interleaving=true",
         "--benchmark_min_time=0.02", "--benchmark_format=json"],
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
    return best


def misses(best):
    """Prints the figures; returns the bounds they miss."""
    missed = []
    print(f"{'lines':>9} {'load+run ms':>12} {'baseline ms':>12} {'ratio':>6} {'growth':>7}")
    previous = None
    for size in SIZES:
        engine, baseline = best[f"LoadAndRun/{size}"], best[f"ReadLinesBaseline/{size}"]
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
        for name, time in measure(args.binary, args.repetitions).items():
            best[name] = min(best.get(name, time), time)
        missed = misses(best)
        if not missed:
            print("benchmark bounds kept")
            return 0
        print(f"attempt {attempt}: " + "; ".join(missed))
    print("benchmark bounds missed")
    return 1


if __name__ == "__main__":
    sys.exit(main())
