#!/usr/bin/env bash
# Every way a signal can end the run hands the terminal back as it was found:
# SIGTERM, SIGHUP and SIGQUIT from outside while the menu waits for a key,
# Ctrl+C there and while a number is half typed (the terminal is then in the
# middle of the line editor's echo), and the faults (abort, bad memory access, bus
# error, arithmetic fault, illegal instruction), at the menu or mid-number,
# after which the program still dies of the signal. The status is the
# signal's, and no farewell shows.
source "$(dirname "$0")/lib.sh"
ulimit -c 0  # the faults are sent from outside; no core files

# signal  where                 expected status
cases=(
    "TERM   menu                143"
    "HUP    menu                129"
    "QUIT   menu                131"
    "INT    menu                130"
    "INT    typing              130"
    "ABRT   menu                134"
    "SEGV   menu                139"
    "BUS    menu                135"
    "FPE    typing              136"
    "ILL    menu                132"
)
for case in "${cases[@]}"; do
    read -r signal where status <<<"$case"
    start_program 80 25
    keys y
    wait_for_text "TRUE" || fail "$signal: y"
    if [ "$where" = typing ]; then
        open_size_prompt "$signal"
        keys -l 12
        wait_for_text "12" || fail "$signal: typed digits"
    fi
    # The interrupt comes from the keyboard, as a user sends it.
    if [ "$signal" = INT ]; then keys C-c; else kill -"$signal" "$(pane_pid)"; fi
    wait_for_exit || { fail "$signal ($where) did not end the program"; continue; }
    expect_eq "$(exit_status)" "$status" "$signal ($where): status"
    pane_text | grep -q "Nazdar" && fail "$signal ($where): no farewell"
    expect_eq "$(cat "$WORK/stderr")" "" "$signal ($where): nothing on standard error"
    expect_terminal_restored
done
finish
