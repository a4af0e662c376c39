#!/usr/bin/env bash
# The 32-bit release exe (preset win32, built by the caller): checks that it is a 32-bit
# Windows exe within its size budget and prints its size beside the budget. The budget guards
# against the C++ library pulling in what the program never uses (iostreams, the demangler):
# about 215 KiB of installer, plus the dry run (20 KiB), the uninstaller (38 KiB) and the
# copy's progress display, the windowless unattended run, the DLL search limits and the
# uninstaller's own entry, names and record states (about 16 KiB), the one-file setup's archive
# reader, inflater, CRC and name conversion (about 33 KiB; with -Oz and the reader alone the exe
# was 340 KiB), the undoing of a run that does not finish (its plan, keeper and steps: about
# 22 KiB), the review's mends of the one-file setup (its archive read for sources alone, names
# matched as Windows matches them, each member's size and CRC-32, the own file opened by its wide
# name) and folders protected by what they are (about 8 KiB), the review's mends of rollback and
# removal (what the user saved meanwhile is never undone, keeping at any path length and in any
# number, the file calls' long-path form, shared files, entries restored value by value: about
# 14 KiB) and names in any script (script and record decoding, the console in UTF-16, keys and
# lengths counted by characters: about 5 KiB), with room for small changes.
set -euo pipefail
exe=build/win32/src/shell/orvo-install.exe
budget=$((400 * 1024))
i686-w64-mingw32-objdump -f "$exe" | grep -q 'file format pei-i386' || { echo "$exe is not a 32-bit Windows exe"; exit 1; }
size=$(stat -c %s "$exe")
awk -v size="$size" -v budget="$budget" -v exe="$exe" \
    'BEGIN { printf "%s: %d bytes, budget %d bytes (400 KiB), ratio %.2f\n", exe, size, budget, size / budget }'
[ "$size" -le "$budget" ] || { echo "$exe is larger than its budget of 400 KiB"; exit 1; }
