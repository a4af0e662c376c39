#!/usr/bin/env bash
# Copying files in the installer under Wine (preset win64, built by the caller) beside a bare
# LZCopy loop, a CopyFileA loop and cp: 2,000 and 10,000 files of 8 KiB and 4 of 64 MiB, plain and
# compressed by mscompress. With --smoke a small run of the same copies, each one checked.
set -euo pipefail
python3 tests/bench/copy_bench.py build/win64 "$@"
