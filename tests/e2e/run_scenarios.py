#!/usr/bin/env python3
"""Runs the end-to-end scenarios: the real orvo-install.exe under Wine and Xvfb.

    run_scenarios.py BUILD_DIR [-k PATTERN]...

BUILD_DIR is the win64 build folder (ctest passes it); -k runs only the scenarios whose
names contain a pattern. Screenshots of every step land in BUILD_DIR/e2e-artifacts/<scenario>/.
"""

import sys
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

from e2e_case import Scenario, config  # noqa: E402
from e2e_world import World  # noqa: E402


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
        Scenario.world = world
        result = unittest.TextTestRunner(verbosity=2).run(suite)
    finally:
        world.stop()
    print(f"Screenshots: {world.build_dir / 'e2e-artifacts'}")
    return 0 if result.wasSuccessful() and result.testsRun > 0 else 1


if __name__ == "__main__":
    sys.exit(main())
