#!/usr/bin/env bash
# Runs the demo installation (examples/install.script) with the installer under Wine, in a
# scratch copy inside the build folder. With a display ($DISPLAY) the real window opens for
# you; without one, Xvfb is started, the script is clicked through and a screenshot of each
# step is saved (the paths are printed at the end); then the demo is packed into one setup file
# with orvo-pack and installed from that file alone.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake --preset win64 >/dev/null
cmake --build --preset win64 -j "$(nproc)" --target orvo-install orvo-driver orvo-pack
python3 tests/e2e/example_tour.py build/win64 examples
