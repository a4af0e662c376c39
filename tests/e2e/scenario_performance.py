"""What waiting costs: processor use while the installer waits for Next, and how soon a click
on Next shows the next command's effect (the next wait's caption on the Next button). The
figures are printed and saved beside the screenshots."""

import os
import statistics
import time

from e2e_case import Scenario

CLICKS = 25
IDLE_SECONDS = 10
MAX_IDLE_CPU_PERCENT = 1.0
MAX_MEDIAN_CLICK_MS = 250


def cpu_seconds(pid):
    """User plus system time the process has used so far."""
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


class Performance(Scenario):
    def test_idle_processor_use_and_click_latency(self):
        lines = ["<wait openingtext>", "Measuring."]
        for n in range(CLICKS + 1):
            lines += ["<wait button>", f"&Click {n}"]
        run = self.run_script(lines + ["<end>"])
        run.wait_lines("MemoTitle", ["Measuring."])
        run.click("FirstButton")
        run.wait_step("&Click 0")
        time.sleep(0.5)

        watched = {"orvo-install.exe": run.process.pid, "wineserver": self.world.prefix.server.pid}
        before = {name: cpu_seconds(pid) for name, pid in watched.items()}
        time.sleep(IDLE_SECONDS)
        idle = {name: 100 * (cpu_seconds(pid) - before[name]) / IDLE_SECONDS for name, pid in watched.items()}

        delays = []
        for _ in range(CLICKS):
            time.sleep(0.2)
            delays.append(int(run.driver("time-click", run.ref("ButtonScript"), run.ref("ButtonScript"), 2000)) / 1000)
        report = (f"idle wait for Next, {IDLE_SECONDS} s: orvo-install.exe {idle['orvo-install.exe']:.2f} % "
                  f"of one core, wineserver {idle['wineserver']:.2f} %\n"
                  f"click on Next until the next command's caption shows, {CLICKS} clicks: median "
                  f"{statistics.median(delays):.0f} ms, max {max(delays):.0f} ms, min {min(delays):.0f} ms\n")
        print("\n" + report, end="")
        (run.artefacts / "figures.txt").write_text(report)

        self.assertLess(idle["orvo-install.exe"], MAX_IDLE_CPU_PERCENT)
        self.assertLess(statistics.median(delays), MAX_MEDIAN_CLICK_MS)
        run.click("ButtonScript")
        self.assertEnds(run)
