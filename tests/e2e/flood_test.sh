#!/usr/bin/env bash
# 10,000 characters pasted at a number prompt: the line keeps its first 254,
# and the program takes the next line as usual.
source "$(dirname "$0")/lib.sh"
start_program 80 25
open_size_prompt
printf '7%.0s' $(seq 1 10000) >"$WORK/paste"
tm load-buffer -b flood "$WORK/paste"
tm paste-buffer -b flood -t "$PANE"
sevens_shown() { [ "$(pane_text | tr -cd 7 | wc -c)" -eq "$1" ]; }
wait_until 200 sevens_shown 254 || fail "254 sevens expected on the screen"
wait_for_settled || fail "the screen did not settle after the flood"
expect_eq "$(pane_text | tr -cd 7 | wc -c)" "254" "sevens on the screen once the flood is read"
# Escape empties the line (the rows above keep their sevens on the screen:
# a backspace never moves up a row), so the size typed next is 5.
keys Escape
wait_for_settled || fail "the screen did not settle after Escape"
keys -l 5
keys Enter
wait_for_text "Velkost matice:  5" || fail "the size after the flood"
keys x
wait_for_exit || fail "no exit"
expect_eq "$(exit_status)" "$kFarewell" "exit status"
expect_terminal_restored
finish
