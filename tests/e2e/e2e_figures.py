"""Figures that scenarios measure on the way, for tools/bench.sh.

The test run only holds a figure to an order-of-magnitude bound (a busy wait, a click taking
seconds); the figure itself, beside its baseline from the same run, is printed by the bench
command. `record` appends one row to the file named by ORVO_FIGURES, when that is set.
"""

import json
import os


def record(figure, value, baseline_name, baseline, unit):
    path = os.environ.get("ORVO_FIGURES")
    if not path:
        return
    with open(path, "a") as rows:
        rows.write(json.dumps({"figure": figure, "value": value, "baseline_name": baseline_name,
                               "baseline": baseline, "unit": unit}) + "\n")


def amount(name, default):
    """A repetition count the bench command may change (ORVO_<NAME>), else the test run's."""
    return int(os.environ.get(f"ORVO_{name.upper()}", default))
