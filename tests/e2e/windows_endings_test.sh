#!/usr/bin/env bash
# quadrelo.exe under Wine, the ways out other than the farewell: the failure
# report on a number that cannot be read (status 217, the report on standard
# error), and Ctrl+C at the menu and in the middle of a typed number, which
# ends the program as the console's own handling does (STATUS_CONTROL_C_EXIT,
# of which the shell sees the low byte, 58) with no farewell. Each time the
# pane is the shell's again afterwards.
source "$(dirname "$0")/windows_lib.sh"
require_wine

start_windows_program 80 25
open_size_prompt
keys -l zz
keys Enter
wait_for_exit || fail "the failure did not end the program"
expect_eq "$(exit_status)" "$kFailure" "failure status"
grep -q "^EInOutError: Invalid input" "$WORK/stderr" || fail "the failure report on standard error"
grep -q "SETMATRIXSIZE" "$WORK/stderr" || fail "the report names the routine"
expect_pane_usable

for where in menu typing; do
    start_windows_program 80 25
    if [ "$where" = typing ]; then
        open_size_prompt "$where"
        keys -l 12
        wait_for_text "12" || fail "$where: typed digits"
    fi
    keys C-c
    wait_for_exit || { fail "Ctrl+C ($where) did not end the program"; continue; }
    expect_eq "$(exit_status)" 58 "Ctrl+C ($where): status"
    pane_text | grep -q "Nazdar" && fail "Ctrl+C ($where): no farewell"
    expect_eq "$(cat "$WORK/stderr")" "" "Ctrl+C ($where): nothing on standard error"
    expect_pane_usable
done
finish
