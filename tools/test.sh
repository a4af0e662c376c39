#!/usr/bin/env bash
# Runs every test of the project: native unit tests under sanitizers, the Windows tests and
# the end-to-end scenarios under Wine, the fuzz smoke run, one short run of each benchmark
# (no figure is judged: tools/bench.sh prints them), and the 32-bit release exe: its build,
# size and imported DLLs everywhere, its end-to-end scenarios wherever this machine runs
# 32-bit code. Installs what it needs first.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
jobs=$(nproc)

step() { echo; echo "=== $*"; }

step "native: build and unit tests (AddressSanitizer, UBSan)"
cmake --preset native >/dev/null
cmake --build --preset native -j "$jobs"
ctest --preset native

step "win64: build, Windows tests and end-to-end scenarios under Wine"
cmake --preset win64 >/dev/null
cmake --build --preset win64 -j "$jobs"
ctest --preset win64

step "the distributors' CI recipe of the README: check the demo installation, install it unattended"
tests/cli/ci-recipe.sh build/native/src/check/orvo-check build/win64/src/shell/orvo-install.exe /usr/lib/wine/wine64

step "fuzz: regressions replayed, then 30 s of fuzzing the script engine and 30 s the setup archive (libFuzzer, ASan, UBSan)"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
tests/fuzz/smoke.sh build/fuzz/tests/fuzz/orvo_script_fuzzer 30
tests/fuzz/smoke.sh build/fuzz/tests/fuzz/orvo_archive_fuzzer 30 archive

step "bench: each benchmark runs once on its smallest size (figures: tools/bench.sh)"
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$jobs"
for bench in tests/bench/bench-*.sh; do
    echo "--- $bench --smoke"
    "$bench" --smoke
done

step "win32: the 32-bit release exe"
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$jobs"
tools/exe-size.sh
tools/known-dll-imports.sh build/win32/src/shell/orvo-install.exe build/win32/src/compress/orvo-compress.exe \
    build/win32/src/pack/orvo-pack.exe
tools/test-i686.sh

echo
echo "All tests passed."
