#!/usr/bin/env bash
# The start screen in a real terminal, keys that select nothing, a command
# reached through an extended key, and the exit command.
source "$(dirname "$0")/lib.sh"
start_program 80 25

first=$(pane_text | head -1)
expect_eq "$first" "Velkost matice:  4" "first status line"
colours=$(pane_colours | head -3)
case "$colours" in
    *$'\e[93m'*"Velkost matice: "$'\e[47m \e[34m4'*) ;;
    *) fail "status line colours: $(printf '%q' "$colours")" ;;
esac
case "$colours" in
    *$'\e[31m'*"Sustava rovnic: FALSE"*) ;;
    *) fail "mode line should be red" ;;
esac
expect_eq "$(tm display-message -p -t "$PANE" '#{pane_title}')" "Quadrelo v1.0 by Vornhal" "window title"

# F1 arrives as 0 and ";": neither selects anything.
keys F1
wait_for_settled || fail "no settled screen after F1"
expect_eq "$(pane_text | sed -n 22p)" "" "F1 selects nothing"

# Ctrl+F4 arrives as 0 and "a": the size prompt.
keys C-F4
wait_for_text "Zadaj rozmer matice (max 100)" || fail "Ctrl+F4 should reach the size prompt"
keys -l 7
keys Enter
wait_for_text "Velkost matice:  7" || fail "size 7 in the status line"

start=$(date +%s%N)
keys x
wait_for_text "Nazdar :)" || fail "farewell"
wait_for_exit || fail "no exit"
elapsed=$(( ($(date +%s%N) - start) / 1000000 ))
expect_eq "$(exit_status)" "$kFarewell" "exit status"
[ "$elapsed" -ge 1900 ] && [ "$elapsed" -le 4000 ] || fail "the farewell pause took $elapsed ms"
expect_terminal_restored
finish
