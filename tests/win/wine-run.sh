#!/usr/bin/env bash
# Runs a Windows test program under Wine 64-bit in the build folder's own prefix:
#   wine-run.sh PREFIX PROGRAM.exe [ARGS...]
set -euo pipefail
prefix=$1
shift
"$(dirname "$0")/wine-prefix.sh" ensure "$prefix"
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
exec /usr/lib/wine/wine64 "$@"
