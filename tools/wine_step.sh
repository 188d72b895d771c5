#!/usr/bin/env bash
# Runs one step of the Windows tests under Wine (wine PROGRAM..., wineboot):
# quiet when it succeeds; when it fails, it says so with the exit status and
# shows the step's standard error with Wine's own error messages in it, which
# a silenced Wine (WINEDEBUG=-all) would hide, so that the log alone tells
# what went wrong.
# Usage: wine_step.sh COMMAND [ARGUMENT...]
set -u
log=$(mktemp)
trap 'rm -f "$log"' EXIT
WINEDEBUG=fixme-all "$@" 2>"$log"
status=$?
if [ "$status" -ne 0 ]; then
    echo "FAILED: $* exited with status $status; its standard error, Wine's messages included:" >&2
    cat "$log" >&2
    exit "$status"
fi
# Wine's messages of a step that succeeded are noise; the step's own are not.
grep -Ev '^[0-9a-f]{4}:(err|warn|fixme|trace):' "$log" >&2
exit 0
