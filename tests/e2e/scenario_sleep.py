"""The sleep command: how long the user waits between clicking Next and the next message."""

import time

from e2e_case import Scenario
from e2e_world import wait_for

# The parameter of each sleep, and the seconds from the click to the next message: at least
# the pause, at most the pause with room for the click (about 100 ms) and a loaded machine.
CASES = [
    ("1000", 0.9, 2.0),
    ("150", 0.15, 0.9),   # rounded up to 200 ms
    ("0", 0.0, 0.6),
    ("-5", 0.0, 0.6),
    ("a while", 0.0, 0.6),
    ("$5", 0.0, 0.6),     # hexadecimal: 5 ms, one step of 100 ms
]


class Sleep(Scenario):
    def test_pauses(self):
        lines = []
        for n, (parameter, _, _) in enumerate(CASES):
            lines += ["<wait button>", f"&Case{n}", "<sleep>", parameter, "<set message>", f"after case {n}"]
        run = self.run_script(lines + ["<wait button>", "&Done", "<end>"])
        run.click("FirstButton")
        for n, (parameter, at_least, at_most) in enumerate(CASES):
            run.wait_step(f"&Case{n}")
            run.click("ButtonScript")
            clicked = time.monotonic()
            if not wait_for(lambda: run.memo_lines("Memo1") == [f"after case {n}"], 5, interval=0.01):
                self.fail(f"case {n} never ended")
            elapsed = time.monotonic() - clicked
            with self.subTest(sleep=parameter):
                self.assertGreaterEqual(elapsed, at_least)
                self.assertLessEqual(elapsed, at_most)
        run.wait_step("&Done")
        run.click("ButtonScript")
        self.assertEnds(run)
