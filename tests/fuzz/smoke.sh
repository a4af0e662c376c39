#!/usr/bin/env bash
# Replays every input that once broke a fuzz target, then fuzzes for a while from a scratch
# copy of its seed corpus (the committed corpus is never written to). The script target's
# seeds, regressions and dictionary lie here; another target's in the folder of its name.
# Usage: smoke.sh <fuzzer binary> [seconds, default 30] [target: script (default) or archive]
set -euo pipefail
fuzzer=$1
seconds=${2:-30}
target=${3:-script}
here=$(cd "$(dirname "$0")" && pwd)
[ "$target" = script ] || here=$here/$target
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export TMPDIR=$scratch  # the target's script file goes too, also after a crash

mapfile -t regressions < <(find "$here/regressions" -type f ! -name '*.md' | sort)
if [ ${#regressions[@]} -gt 0 ]; then
  echo "replaying ${#regressions[@]} regression inputs"
  "$fuzzer" -timeout=10 "${regressions[@]}"
fi

cp -r "$here/corpus" "$scratch/corpus"
# The run fails on a crash, a leak, a hang or a broken promise; the input that did it is
# kept beside the fuzzer, to be added to regressions/ with its fix.
artifacts="$(cd "$(dirname "$fuzzer")" && pwd)/artifacts/"
mkdir -p "$artifacts"
"$fuzzer" -dict="$here/$target.dict" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$artifacts" -print_final_stats=1 "$scratch/corpus"
