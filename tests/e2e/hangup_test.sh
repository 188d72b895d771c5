#!/usr/bin/env bash
# The terminal goes away under the program (the window is closed): the program
# ends at once rather than waiting or spinning on a dead input.
source "$(dirname "$0")/lib.sh"
for where in menu typing; do
    start_program 80 25
    if [ "$where" = typing ]; then
        open_size_prompt
        keys -l 4
    fi
    pid=$(pane_pid)
    tm kill-pane -t "$PANE"
    wait_for_state "$pid" "" || fail "$where: the program did not end after the hang-up"
done
finish
