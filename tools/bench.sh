#!/usr/bin/env bash
# Prints the table of every benchmark of the project, each figure beside a baseline measured
# in the same run: the script engine, waiting in the real exe under Wine, and whatever else
# tests/bench/bench-*.sh measures; then the size of the 32-bit release exe. Nothing here
# passes or fails on a figure: the tables are read by people (these machines differ by a
# third in speed). Installs what it needs first.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
jobs=$(nproc)
for preset in bench win64 win32; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs" >/dev/null
done

for bench in tests/bench/bench-*.sh; do
    echo
    echo "=== $bench"
    "$bench"
done

echo
echo "=== the 32-bit release exe"
tools/exe-size.sh
