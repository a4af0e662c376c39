#!/usr/bin/env bash
# What waiting costs in the real exe under Wine (preset win64, built by the caller): processor
# use while the installer waits for Next, click-to-effect and the sleep command's pauses,
# each beside its baseline from the same run. With --smoke a short run of the same scenarios.
set -euo pipefail
figures=$(mktemp)
trap 'rm -f "$figures"' EXIT
if [ "${1:-}" = "--smoke" ]; then
    export ORVO_CLICKS=3 ORVO_IDLE_SECONDS=1
fi
ORVO_FIGURES=$figures python3 tests/e2e/run_scenarios.py build/win64 -k Performance -k Sleep >"$figures.log" 2>&1 ||
    { cat "$figures.log"; rm -f "$figures.log"; exit 1; }
rm -f "$figures.log"
python3 tests/bench/figures_table.py "Waiting in the real exe under Wine" "$figures"
