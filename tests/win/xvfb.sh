#!/usr/bin/env bash
# A virtual X display for the GUI tests of a test run:
#   xvfb.sh start STATE          starts Xvfb on a free display, notes display and PID in STATE
#   xvfb.sh stop STATE           ends that Xvfb (by its PID)
#   xvfb.sh run STATE CMD...     runs CMD with DISPLAY set to that display
set -euo pipefail
action=$1
state=$2
shift 2

free_display() {
    for n in $(seq 90 190); do
        if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then echo "$n"; return; fi
    done
    echo "no free X display" >&2
    exit 1
}

case "$action" in
    start)
        display=$(free_display)
        Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
        pid=$!
        for _ in $(seq 50); do
            [ -e "/tmp/.X11-unix/X$display" ] && break
            sleep 0.1
        done
        kill -0 "$pid"
        echo "$display $pid" >"$state" ;;
    stop)
        if [ -f "$state" ]; then
            read -r _ pid <"$state"
            kill "$pid" 2>/dev/null || true
            rm -f "$state"
        fi ;;
    run)
        read -r display _ <"$state"
        DISPLAY=":$display" exec "$@" ;;
    *) echo "usage: $0 start|stop|run STATE [CMD...]" >&2; exit 2 ;;
esac
