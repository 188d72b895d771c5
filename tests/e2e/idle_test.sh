#!/usr/bin/env bash
# While the program waits for a key it sleeps: over two idle seconds its
# context switches (voluntary and involuntary) stay at a handful, in the menu,
# in the line editor and in the display's wait.
source "$(dirname "$0")/lib.sh"
start_program 80 25

LIMIT=5

switches() {
    awk '/^(voluntary|nonvoluntary)_ctxt_switches:/ { n += $2 } END { print n + 0 }' "/proc/$1/status"
}

# Counts the switches of the program over two seconds in the state named $1.
expect_idle() {
    local pid before after
    pid=$(pane_pid)
    [ -n "$pid" ] || { fail "$1: the program's process was not found"; return; }
    wait_for_settled || { fail "$1: the screen did not settle"; return; }
    before=$(switches "$pid")
    sleep 2  # the idle time measured, not a wait for the screen
    after=$(switches "$pid")
    echo "idle in $1: $((after - before)) context switches in 2 s (limit $LIMIT)"
    [ "$((after - before))" -le "$LIMIT" ] || fail "$1: $((after - before)) context switches in two idle seconds"
}

expect_idle "the menu"

open_size_prompt
keys -l 12
expect_idle "the line editor"
keys Enter
wait_for_text "Velkost matice:  12" || fail "size 12"

keys d
wait_for_text "0.00" || fail "display"
expect_idle "the display's wait"

keys C-c
wait_for_exit || fail "Ctrl+C did not end the program"
finish
