#!/usr/bin/env bash
# Manages the Wine prefix of a test run: "ensure" creates it once (safe when called from
# several tests at a time), "start" keeps one wineserver running for the run, "stop" ends it.
set -euo pipefail
action=$1
prefix=$2
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64
[ -x "$wineserver" ] || wineserver=/usr/lib/wine/wineserver

ensure() {
    mkdir -p "$prefix"
    exec 9>"$prefix.lock"
    flock 9
    if [ ! -f "$prefix/.orvo-ready" ]; then
        "$wine" wineboot -i >/dev/null 2>&1 || true
        # Without a window manager every closing dialog stalls for seconds unless Wine
        # manages its windows itself.
        "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
        "$wineserver" -w
        touch "$prefix/.orvo-ready"
    fi
    # Drive Q: is a scratch folder, for tests that must name a drive root; R: is the same folder
    # under another letter, for tests that name one folder in two ways.
    mkdir -p "$prefix-drive-q"
    ln -sfn "$prefix-drive-q" "$prefix/dosdevices/q:"
    ln -sfn "$prefix-drive-q" "$prefix/dosdevices/r:"
    exec 9>&-  # a wineserver started later must not inherit the lock
}

case "$action" in
    ensure) ensure ;;
    start)
        ensure
        # A server already running for this prefix (left by a run that was cut short) serves too.
        "$wineserver" -p </dev/null >/dev/null 2>&1 || true
        # Start Wine's background services now, detached from our output: started by a test
        # they would keep its output pipe open, and ctest would wait for them.
        "$wine" wineboot </dev/null >/dev/null 2>&1 ;;
    stop) "$wineserver" -k 2>/dev/null || true ;;
    *) echo "usage: $0 ensure|start|stop PREFIX" >&2; exit 2 ;;
esac
