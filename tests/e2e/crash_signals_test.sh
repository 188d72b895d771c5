#!/usr/bin/env bash
# A fault (abort, bad memory access, bus error, arithmetic fault, illegal
# instruction) hands the terminal back before the program dies of it, with the
# status a shell reports for that signal: the line modes are as they were and
# the cursor is visible again.
source "$(dirname "$0")/lib.sh"
ulimit -c 0  # the faults are sent from outside; no core files

# signal  expected status (128 + its number)
cases=(
    "ABRT   134"
    "SEGV   139"
    "BUS    135"
    "FPE    136"
    "ILL    132"
)
for case in "${cases[@]}"; do
    read -r signal status <<<"$case"
    start_program 80 25
    keys y
    wait_for_text "TRUE" || fail "$signal: y"
    kill -"$signal" "$(pane_pid)"
    wait_for_exit || { fail "$signal did not end the program"; continue; }
    expect_eq "$(exit_status)" "$status" "$signal: status"
    expect_terminal_restored
done
finish
