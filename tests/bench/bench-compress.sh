#!/usr/bin/env bash
# orvo-compress (preset bench, built by the caller) beside mscompress: compressed size and
# speed on the release exe, a text file, a static library and random data, each file checked
# by msexpand. With --smoke one small file, once.
set -euo pipefail
python3 tests/bench/compress_bench.py build/bench/src/compress/orvo-compress "$@"
