#!/usr/bin/env bash
# The distributor's CI recipe of the README, step by step, on the shipped demo installation:
# check the script natively, install it unattended under Wine in a throw-away prefix on a
# machine without a display, as a CI job is, and read the exit code and the log.
#   ci-recipe.sh ORVO_CHECK ORVO_INSTALL_EXE WINE
# WINE is the loader for the exe: wine for the 32-bit release exe, /usr/lib/wine/wine64 for a
# 64-bit build (the only kind a machine that refuses 32-bit code runs).
set -euo pipefail
orvo_check=$1
exe=$2
wine=$3
here=$(cd "$(dirname "$0")" && pwd)
dist=$(mktemp -d)
prefix=$(mktemp -d)
trap 'WINEPREFIX=$prefix wineserver -k 2>/dev/null || true; rm -rf "$dist" "$prefix"' EXIT
python3 -c "import sys; sys.path.insert(0, '$here/../e2e'); from shipping import ship_installation; ship_installation('$here/../../examples', '$dist')"
cp "$exe" "$dist/orvo-install.exe"

# --- the recipe ---
"$orvo_check" "$dist/install.script"
unset DISPLAY
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
status=0
"$wine" "$dist/orvo-install.exe" /unattended '/dir=C:\Orvo CI' '/log=C:\install.log' || status=$?
echo "exit code $status"
grep '^copied: ' "$WINEPREFIX/drive_c/install.log"
# --- end of the recipe ---

[ "$status" -eq 0 ] || { echo "the installation ended with exit code $status"; exit 1; }
[ "$(grep -c '^copied: ' "$WINEPREFIX/drive_c/install.log")" -eq 5 ] || { echo "not every file was copied"; exit 1; }
[ -f "$WINEPREFIX/drive_c/Orvo CI/Templates/Letter.txt" ] || { echo "the files are not in /dir="; exit 1; }
[ "$(tail -1 "$WINEPREFIX/drive_c/install.log" | tr -d '\r')" = "exit code 0" ] || { echo "the log does not end with the exit code"; exit 1; }
echo "the CI recipe works"
