#!/usr/bin/env bash
# What a run that can be undone costs under Wine (preset win64, built by the caller): copying
# 2,000 and 10,000 files over older versions with and without keeping the old ones, and undoing
# a copy of 2,000 new files beside that copy. With --smoke a small run of the same.
set -euo pipefail
python3 tests/bench/rollback_bench.py build/win64 "$@"
