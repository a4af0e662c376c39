#!/usr/bin/env python3
"""Runs the end-to-end scenarios: the real orvo-install.exe under Wine and Xvfb.

    run_scenarios.py BUILD_DIR [-k PATTERN]...

BUILD_DIR is the win64 build folder (ctest passes it); -k runs only the scenarios whose
names contain a pattern. Screenshots of every step land in BUILD_DIR/e2e-artifacts/<scenario>/.
"""

import sys
import time
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

from e2e_case import Scenario, config  # noqa: E402
from e2e_world import World  # noqa: E402


class WatchedResult(unittest.TextTestResult):
    """Tells, for a scenario that failed, what Wine wrote of its own during it (a program it could
    not start, say); fails the scenario during which the run's wineserver ended, since every
    program of the prefix ended with it, and starts a new one for the next scenario."""

    world = None

    def startTest(self, test):
        self.started = time.time()
        super().startTest(test)

    def stopTest(self, test):
        status = self.world.prefix.server_ended()
        if status is not None:
            self.addFailure(test, (AssertionError, AssertionError(
                f"the wineserver ended during this scenario (exit status {status}): "
                f"see {self.world.prefix.server_log}"), None))
            self.world.prefix.restart_server()
        super().stopTest(test)

    def addError(self, test, err):
        super().addError(test, err)
        self.tell_wine_messages()

    def addFailure(self, test, err):
        super().addFailure(test, err)
        self.tell_wine_messages()

    def tell_wine_messages(self):
        scratch = self.world.build_dir / "e2e-scratch"
        for path in sorted(scratch.glob("*wine-messages.txt")) + sorted(scratch.glob("*/*wine-messages.txt")):
            if path.stat().st_mtime >= self.started and path.stat().st_size:
                self.stream.writeln(f"Wine's messages in {path}:")
                self.stream.writeln(path.read_text("latin-1")[-2000:])


def main():
    build_dir = sys.argv[1]
    Scenario.config = config(build_dir)
    loader = unittest.TestLoader()
    patterns = [word for flag, word in zip(sys.argv[2:], sys.argv[3:]) if flag == "-k"]
    if patterns:
        loader.testNamePatterns = [p if "*" in p else f"*{p}*" for p in patterns]
    suite = loader.discover(str(HERE), pattern="scenario_*.py", top_level_dir=str(HERE))
    world = World(build_dir)
    try:
        Scenario.world = WatchedResult.world = world
        runner = unittest.TextTestRunner(verbosity=2, resultclass=WatchedResult)
        result = runner.run(suite)
        passed = result.wasSuccessful() and result.testsRun > 0
        if result.testsRun > 0 and not passed:
            passed = passes_once_more(runner, loader, result)
    finally:
        world.stop()
    print(f"Screenshots: {world.build_dir / 'e2e-artifacts'}")
    return 0 if passed else 1


def passes_once_more(runner, loader, result):
    """Runs the scenarios that failed once more. A program under Wine and Xvfb now and then
    ends or misses a moment for reasons of its own, so a scenario that fails once is judged by
    a second run; the failures of both runs stay in the output for people to read."""
    failed = list(dict.fromkeys(getattr(test, "test_case", test).id() for test, _ in result.failures + result.errors))
    print(f"\nFailed on the first run, run once more: {', '.join(failed)}", flush=True)
    again = runner.run(unittest.TestSuite(loader.loadTestsFromName(name) for name in failed))
    verdict = "passed on the second run" if again.wasSuccessful() else "failed again"
    print(f"The scenarios that failed on the first run {verdict}.", flush=True)
    return again.wasSuccessful()


if __name__ == "__main__":
    sys.exit(main())
