#!/usr/bin/env python3
"""Prints the script benchmark's table: loading and running scripts of 10^4, 10^5 and 10^6
lines, beside the baseline of reading the same file line by line with the standard library,
and how each figure grows with ten times the lines (1.0 per tenfold is linear: 10.0).

Every figure is the minimum processor time over many short repetitions, the engine's
interleaved at random with the baseline's; each size runs in a process of its own, so the
heap that a large script leaves behind does not slow down a small one.

Usage: script_table.py <benchmark binary> [--smoke]
    --smoke  the smallest size once: proves the benchmark runs, prints no table
"""

import argparse
import json
import subprocess
import sys

SIZES = (10_000, 100_000, 1_000_000)


def measure(binary, size, repetitions, min_time):
    """(engine ms, baseline ms) for one size: minimum processor times in one process."""
    output = subprocess.run(
        [binary, f"--benchmark_filter=/{size}$", f"--benchmark_repetitions={repetitions}",
         "--benchmark_enable_random_interleaving=true", f"--benchmark_min_time={min_time}",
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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--smoke", action="store_true")
    args = parser.parse_args()
    if args.smoke:
        engine, baseline = measure(args.binary, SIZES[0], 1, 0.001)
        print(f"script benchmark runs: {SIZES[0]} lines, load+run {engine:.3f} ms, baseline {baseline:.3f} ms")
        return 0

    print("Script engine: load and run a script, against reading its lines (processor time, fastest of 30)")
    print(f"{'lines':>9} {'load+run ms':>12} {'baseline ms':>12} {'ratio':>6} {'growth':>7}")
    previous = None
    for size in SIZES:
        engine, baseline = measure(args.binary, size, 30, 0.02)
        growth = f"{engine / previous:.2f}" if previous else "-"
        print(f"{size:>9} {engine:>12.3f} {baseline:>12.3f} {engine / baseline:>6.2f} {growth:>7}")
        previous = engine
    return 0


if __name__ == "__main__":
    sys.exit(main())
