#!/usr/bin/env bash
# Fixtures of the copy tests, made before they run and removed after:
#   copy-fixtures.sh start|stop FOLDER
# FOLDER/szdd holds files of many sizes (from 16 bytes: mscompress writes smaller ones wrongly)
# as <size>.bin with their mscompress copies <size>.bin_. FOLDER/full-disk is a small tmpfs,
# a disk that fills up during a copy; it is left out where mounting is not permitted.
set -euo pipefail
action=$1
folder=$2

start() {
  rm -rf "$folder"
  mkdir -p "$folder/szdd" "$folder/full-disk"
  python3 "$(dirname "$0")/szdd_sizes.py" "$folder/szdd"
  (cd "$folder/szdd" && mscompress ./*.bin)
  if ! mount -t tmpfs -o size=256k orvo-full-disk "$folder/full-disk" 2>/dev/null; then
    rmdir "$folder/full-disk"
    echo "copy fixtures: no tmpfs (mounting needs root); the full-disk test will be skipped" >&2
  fi
}

stop() {
  if mountpoint -q "$folder/full-disk" 2>/dev/null; then umount "$folder/full-disk"; fi
  rm -rf "$folder"
}

"$action"
