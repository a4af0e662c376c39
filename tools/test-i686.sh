#!/usr/bin/env bash
# The end-to-end scenarios and the demo tour against the 32-bit release exe, under Wine's
# 32-bit half (wine32:i386), wherever this machine's kernel runs 32-bit code; elsewhere one
# line says why they were skipped. Needs the native build (the checker), the win64 build (the
# driver) and the win32 build.
set -euo pipefail
cd "$(dirname "$0")/.."
wine32=/usr/lib/wine/wine
if ! reason=$("$wine32" --version 2>&1 >/dev/null); then
    echo "32-bit run skipped: this machine cannot start 32-bit Wine ($wine32: ${reason:-not installed})"
    exit 0
fi

# The scenarios find the programs under test in the build folder they are given; the 32-bit
# runs get a folder of their own, with a Wine prefix made now that wine32 is there.
run_dir=build/win32/e2e
mkdir -p "$run_dir"
# The same helpers as the 64-bit runs (driver, witness), but the programs under test.
{ realpath build/win32/src/shell/orvo-install.exe; sed -n 2,3p build/win64/e2e-programs.txt;
  realpath build/win32/src/compress/orvo-compress.exe; realpath build/win32/src/pack/orvo-pack.exe; } \
    >"$run_dir/e2e-programs.txt"

echo "--- end-to-end scenarios against the i686 exe"
python3 tests/e2e/run_scenarios.py "$run_dir"
echo "--- demo tour against the i686 exe"
python3 tests/e2e/example_tour.py "$run_dir" examples
echo "--- the distributors' CI recipe with the i686 exe, as the README writes it"
tests/cli/ci-recipe.sh build/native/src/check/orvo-check build/win32/src/shell/orvo-install.exe wine
