#!/usr/bin/env python3
"""Prints figures recorded by the end-to-end scenarios (one JSON row each), each beside its
baseline from the same run and their ratio.

Usage: figures_table.py TITLE FILE
"""

import json
import sys


def main():
    title, path = sys.argv[1], sys.argv[2]
    rows = [json.loads(line) for line in open(path) if line.strip()]
    if not rows:
        sys.exit("no figures were recorded")
    print(title)
    width = max(len(row["figure"]) for row in rows)
    base_width = max(len(row["baseline_name"]) for row in rows)
    print(f"{'figure':<{width}} {'value':>9}  {'baseline':<{base_width}} {'value':>9} {'ratio':>7}  unit")
    for row in rows:
        ratio = f"{row['value'] / row['baseline']:.2f}" if row["baseline"] else "-"
        print(f"{row['figure']:<{width}} {row['value']:>9.2f}  {row['baseline_name']:<{base_width}} "
              f"{row['baseline']:>9.2f} {ratio:>7}  {row['unit']}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
