#!/usr/bin/env bash
# Runs every test of the project: native unit tests under sanitizers, the Windows tests and
# the end-to-end scenarios under Wine, the fuzz smoke run, the benchmark check, and the
# 32-bit release build. Installs what it needs first.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
jobs=$(nproc)

step() { echo; echo "=== $*"; }

step "native: build and unit tests (AddressSanitizer, UBSan)"
cmake --preset native >/dev/null
cmake --build --preset native -j "$jobs"
ctest --preset native

step "win64: build, Windows tests under Wine"
cmake --preset win64 >/dev/null
cmake --build --preset win64 -j "$jobs"
ctest --preset win64

step "fuzz: regressions replayed, then 30 s of fuzzing the script engine (libFuzzer, ASan, UBSan)"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
tests/fuzz/smoke.sh build/fuzz/tests/fuzz/orvo_script_fuzzer 30

step "bench: the script engine's cost, linear and within three times plain line reading"
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$jobs"
python3 tests/bench/check.py build/bench/tests/bench/orvo_script_benchmark

step "win32: the 32-bit release exe"
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$jobs"
exe=build/win32/src/shell/orvo-install.exe
i686-w64-mingw32-objdump -f "$exe" | grep -q 'file format pei-i386' || { echo "$exe is not a 32-bit Windows exe"; exit 1; }
size=$(stat -c %s "$exe")
echo "$exe: 32-bit Windows exe, $size bytes"
[ "$size" -le 2000000 ] || { echo "$exe is larger than 2 MB"; exit 1; }

echo
echo "All tests passed."
