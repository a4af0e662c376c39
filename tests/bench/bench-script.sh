#!/usr/bin/env bash
# The script engine's benchmark (preset bench, built by the caller): its table, or with
# --smoke one run of the smallest size.
set -euo pipefail
exec python3 tests/bench/script_table.py build/bench/tests/bench/orvo_script_benchmark "$@"
