#!/usr/bin/env bash
# orvo-pack (preset bench, built by the caller) beside zip -9: the setup's size and the time to
# pack it, for 2,000 text-like files of 8 KiB and for the demo installation. The stub is the
# release exe (win32), else the win64 build's. With --smoke 20 files, packed once and checked.
set -euo pipefail
python3 tests/bench/pack_bench.py build/bench/src/pack/orvo-pack "$@"
