#!/usr/bin/env python3
"""Runs the end-to-end scenarios: the real orvo-install.exe under Wine and Xvfb.

Environment (set by ctest): ORVO_E2E_EXE, ORVO_E2E_DRIVER, ORVO_E2E_BUILD (the build folder).
Arguments: unittest name patterns (-k) to run only some scenarios.
Screenshots of every step land in $ORVO_E2E_BUILD/e2e-artifacts/<scenario>/.
"""

import os
import sys
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

from e2e_case import Scenario, config  # noqa: E402
from e2e_world import World  # noqa: E402


def main():
    Scenario.config = config(os.environ["ORVO_E2E_EXE"], os.environ["ORVO_E2E_DRIVER"])
    loader = unittest.TestLoader()
    patterns = [a for i, a in enumerate(sys.argv[1:]) if i > 0 and sys.argv[i] == "-k"]
    if patterns:
        loader.testNamePatterns = [p if "*" in p else f"*{p}*" for p in patterns]
    suite = loader.discover(str(HERE), pattern="scenario_*.py", top_level_dir=str(HERE))
    world = World(os.environ["ORVO_E2E_BUILD"])
    try:
        Scenario.world = world
        result = unittest.TextTestRunner(verbosity=2).run(suite)
    finally:
        world.stop()
    print(f"Screenshots: {world.build_dir / 'e2e-artifacts'}")
    return 0 if result.wasSuccessful() and result.testsRun > 0 else 1


if __name__ == "__main__":
    sys.exit(main())
