#!/usr/bin/env bash
# Key records end to end: quadrelo_key_records (built beside quadrelo.exe)
# starts the program on a console of its own and writes key records into it;
# see tests/e2e/windows_key_records.cpp. A console of its own is a window of
# Wine's, so this runs on a virtual X display.
source "$(dirname "$0")/windows_lib.sh"
require_wine
require_programs xvfb-run
HELPER="$(dirname "$BIN")/quadrelo_key_records.exe"
[ -f "$HELPER" ] || skip "$HELPER has not been built"

# A Wine prefix of its own, so a Wine server of its own: the default one, kept
# alive a moment by the other Windows tests, holds a desktop without this
# display, on which no console window of its own can open. A server left from
# an earlier run holds a display that is gone, so it is ended first.
export WINEPREFIX
WINEPREFIX="$(cd "$(dirname "$BIN")" && pwd)/wine-display"
wineserver -k >/dev/null 2>&1 || true
WINEDEBUG=-all timeout 300 xvfb-run -a sh -c 'wineboot -i >/dev/null 2>&1; wine "$0" "$1"' "$HELPER" "$BIN" \
    </dev/null >"$WORK/out" 2>&1 || fail "key records: $(cat "$WORK/out")"
wineserver -k >/dev/null 2>&1 || true
finish
