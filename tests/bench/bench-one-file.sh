#!/usr/bin/env bash
# Installing from the one-file setup (orvo-pack) beside installing the same payload from its
# folder, with the real exe under Wine (preset win64, built by the caller): 2,000 files of
# 8 KiB and 4 of 64 MiB of random data; and the setup's size beside the stub plus zip -9 of
# the folder. With --smoke a small run of the same installations, each one checked.
set -euo pipefail
python3 tests/bench/one_file_bench.py build/win64 "$@"
