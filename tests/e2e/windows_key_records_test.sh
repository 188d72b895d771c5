#!/usr/bin/env bash
# Key records end to end: quadrelo_key_records (built beside quadrelo.exe)
# starts the program on a console of its own and writes key records into it;
# see tests/e2e/windows_key_records.cpp. A console of its own is a window of
# Wine's, so this runs on a virtual X display.
source "$(dirname "$0")/windows_lib.sh"
require_wine
command -v xvfb-run >/dev/null || { echo "SKIP: xvfb-run is not installed"; finish; exit 0; }
HELPER="$(dirname "$BIN")/quadrelo_key_records.exe"
[ -f "$HELPER" ] || { echo "SKIP: $HELPER has not been built"; finish; exit 0; }

WINEDEBUG=-all timeout 120 xvfb-run -a wine "$HELPER" "$BIN" </dev/null >"$WORK/out" 2>&1 || fail "key records: $(cat "$WORK/out")"
finish
