#!/usr/bin/env bash
# Ctrl+C while the menu waits for a key ends the program at once, without the
# farewell, and hands the terminal back.
source "$(dirname "$0")/lib.sh"
start_program 80 25
keys y
wait_for_text "TRUE" || fail "y"
keys C-c
wait_for_exit || fail "Ctrl+C did not end the program"
expect_eq "$(exit_status)" "130" "ended by the interrupt"
screen | grep -q "Nazdar" && fail "no farewell after Ctrl+C"
expect_terminal_restored
finish
