"""The sleep command: how long the user waits between clicking Next and the next message."""

import time

from e2e_case import Scenario
from e2e_figures import record
from e2e_world import wait_for

# The parameter of each sleep and the pause it asks for, in seconds. A pause is never shorter;
# it may be longer by the click's way through the program (about 100 ms) and a loaded machine,
# but not by whole seconds (a pause taken as seconds, a wait that never ends).
CASES = [
    ("1000", 1.0),
    ("150", 0.2),     # rounded up to whole steps of 100 ms
    ("0", 0.0),
    ("-5", 0.0),
    ("a while", 0.0),
    ("$5", 0.1),      # hexadecimal: 5 ms, one step of 100 ms
]
SLACK_SECONDS = 2.5


class Sleep(Scenario):
    def test_pauses(self):
        lines = []
        for n, (parameter, _) in enumerate(CASES):
            lines += ["<wait button>", f"&Case{n}", "<sleep>", parameter, "<set message>", f"after case {n}"]
        run = self.run_script(lines + ["<wait button>", "&Done", "<end>"])
        run.click("FirstButton")
        for n, (parameter, pause) in enumerate(CASES):
            run.wait_step(f"&Case{n}")
            run.click("ButtonScript")
            clicked = time.monotonic()
            if not wait_for(lambda: run.memo_lines("Memo1") == [f"after case {n}"], 10, interval=0.01):
                self.fail(f"case {n} never ended")
            elapsed = time.monotonic() - clicked
            record(f"sleep {parameter!r}: click to the next message", elapsed * 1000,
                   "the pause asked for", pause * 1000, "ms")
            with self.subTest(sleep=parameter):
                self.assertGreaterEqual(elapsed, pause * 0.9)
                self.assertLessEqual(elapsed, pause + SLACK_SECONDS)
        run.wait_step("&Done")
        run.click("ButtonScript")
        self.assertEnds(run)
