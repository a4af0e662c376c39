"""What waiting costs: processor use while the installer waits for Next, and how soon a click
on Next shows the next command's effect (the next wait's caption on the Next button).

The bounds here catch only faults of another order (a busy wait, a click taking seconds); the
figures beside their baselines are printed by tools/bench.sh."""

import os
import statistics
import subprocess
import sys
import time

from e2e_case import Scenario
from e2e_figures import amount, record

MAX_IDLE_CPU_PERCENT = 30.0      # a busy wait takes a whole core: 100 %
MAX_MEDIAN_CLICK_MS = 1500       # the wait looks at its flag every 100 ms


def cpu_seconds(pid):
    """User plus system time the process has used so far."""
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def busy_wait_percent(seconds):
    """Processor use of a process that spins, measured now: what a busy wait would cost."""
    spinner = subprocess.Popen([sys.executable, "-c", "while True: pass"])
    try:
        time.sleep(0.2)
        before = cpu_seconds(spinner.pid)
        time.sleep(seconds)
        return 100 * (cpu_seconds(spinner.pid) - before) / seconds
    finally:
        spinner.kill()
        spinner.wait()


class Performance(Scenario):
    def test_idle_processor_use_and_click_latency(self):
        clicks = amount("clicks", 25)
        idle_seconds = amount("idle_seconds", 10)
        lines = ["<wait openingtext>", "Measuring."]
        for n in range(clicks + 1):
            lines += ["<wait button>", f"&Click {n}"]
        run = self.run_script(lines + ["<end>"])
        run.wait_lines("MemoTitle", ["Measuring."])
        run.click("FirstButton")
        run.wait_step("&Click 0")
        time.sleep(0.5)

        watched = {"orvo-install.exe": run.pid(), "wineserver": self.world.prefix.server.pid}
        before = {name: cpu_seconds(pid) for name, pid in watched.items()}
        time.sleep(idle_seconds)
        idle = {name: 100 * (cpu_seconds(pid) - before[name]) / idle_seconds for name, pid in watched.items()}

        delays, answers = [], []
        for _ in range(clicks):
            time.sleep(0.2)
            answers.append(int(run.driver("time-answer", run.ref("ButtonScript"))) / 1000)
            delays.append(int(run.driver("time-click", run.ref("ButtonScript"), run.ref("ButtonScript"), 5000)) / 1000)
        busy = busy_wait_percent(1.0)
        report = (f"idle wait for Next, {idle_seconds} s: orvo-install.exe {idle['orvo-install.exe']:.2f} % "
                  f"of one core, wineserver {idle['wineserver']:.2f} %, a busy wait {busy:.0f} %\n"
                  f"click on Next until the next command's caption shows, {clicks} clicks: median "
                  f"{statistics.median(delays):.0f} ms, max {max(delays):.0f} ms, min {min(delays):.0f} ms; "
                  f"a message answered: median {statistics.median(answers):.1f} ms\n")
        print("\n" + report, end="")
        (run.artefacts / "figures.txt").write_text(report)
        record("idle wait for Next: installer's processor use", idle["orvo-install.exe"],
               "a busy wait", busy, "% of a core")
        record("idle wait for Next: wineserver's processor use", idle["wineserver"], "a busy wait", busy, "% of a core")
        record("click on Next until the next caption shows (median)", statistics.median(delays),
               "a message answered (median)", statistics.median(answers), "ms")

        self.assertLess(idle["orvo-install.exe"], MAX_IDLE_CPU_PERCENT)
        self.assertLess(statistics.median(delays), MAX_MEDIAN_CLICK_MS)
        run.click("ButtonScript")
        self.assertEnds(run)
