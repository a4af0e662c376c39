#!/usr/bin/env python3
"""The cost of a run that can be undone, under Wine: "copy files" over older targets in a run that
keeps each replaced file aside until it ends (a second name, deleted at the end) beside the same
copy with no keeping, for 2,000 and for 10,000 files in one directory; and undoing a copy of
2,000 new files beside that copy. Prints the median times and the ratios.

    rollback_bench.py BUILD_DIR [--smoke]
"""

import os
import shutil
import statistics
import sys

from copy_bench import Bench, file_names, main, make_payload

FULL = ((2000, 8 * 1024, 5), (10000, 8 * 1024, 3))  # files, their size, rounds
SMOKE = ((20, 8 * 1024, 1), (70, 8 * 1024, 1))  # the second takes more than one scratch folder
OLD_TIME = 315532800  # 1 January 1980: every source is newer


class RollbackBench(Bench):
    def over_older(self, mode, payload, names):
        """Copies over an older version of every file; the seconds it took."""
        shutil.rmtree(self.target, ignore_errors=True)
        self.target.mkdir(parents=True)
        for name in names:
            (self.target / name).write_bytes(b"the old version")
            os.utime(self.target / name, (OLD_TIME, OLD_TIME))
        return float(self.execute(mode, payload, names, names).split()[-1])

    def undone(self, payload, names):
        """Copies into an empty target and undoes the copy; the seconds of each."""
        shutil.rmtree(self.target, ignore_errors=True)
        self.target.mkdir(parents=True)
        copy, undo = (float(word) for word in self.execute("undo", payload, names, names).split()[-2:])
        if any(self.target.iterdir()):
            raise RuntimeError("undo: files are left in the target")
        return copy, undo

    def measure(self):
        rows = []
        for index, (count, size, rounds) in enumerate(SMOKE if self.smoke else FULL):
            payload = self.scratch / f"small-{count}x{size}"
            make_payload(payload, count, size)
            names = file_names(count)
            samples = {"engine": [], "keeping": [], "copy": [], "undo": []}
            for _ in range(rounds):  # round by round, as the copy benchmark does
                for mode in ("engine", "keeping"):
                    samples[mode].append(self.over_older(mode, payload, names))
                if index == 0:  # the undo of the smaller copy
                    copy, undo = self.undone(payload, names)
                    samples["copy"].append(copy)
                    samples["undo"].append(undo)
            rows.append((count, {kind: statistics.median(times) for kind, times in samples.items() if times}))
        return rows


def print_rows(rows, smoke):
    shown = (lambda ratio: "-") if smoke else (lambda ratio: f"{ratio:.2f}")
    for count, times in rows:
        print(f"Copying {count:,} files of 8 KiB over older versions, median seconds:")
        print(f"  without keeping {times['engine']:.3f}, keeping the old ones until the run ends {times['keeping']:.3f}")
        print(f"  speed with keeping against without: {shown(times['engine'] / times['keeping'])}  (aim >= 0.95)")
    count, times = rows[0]
    print(f"Undoing a copy of {count:,} new files: copy {times['copy']:.3f}, undo {times['undo']:.3f}")
    print(f"  undo time against copy time: {shown(times['undo'] / times['copy'])}")


if __name__ == "__main__":
    sys.exit(main(RollbackBench, print_rows))
