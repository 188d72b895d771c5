#!/usr/bin/env bash
# A terminal shrunk below the window's start-up size shows the part of the
# window that holds the cursor: the menu's end, the line being typed at a
# prompt, the answer; grown back, it shows the whole window again.
source "$(dirname "$0")/lib.sh"
start_program 80 25
full=$(pane_text)

tm resize-window -t "$PANE" -x 40 -y 8
wait_for_text "x) Koniec" || fail "the menu's end in the small terminal"
read -r x y <<<"$(cursor_at)"
expect_eq "$x $y" "0 7" "the menu's cursor on the small terminal's last row"

keys a
wait_for_text "Zadaj rozmer matice (max 100)" || fail "the size prompt in the small terminal"
keys 5 7
wait_for_text "57" || fail "the line being typed"
read -r x y <<<"$(cursor_at)"
expect_eq "$y" "7" "typing on the last row"
keys BSpace BSpace 7 Enter
wait_for_text "x) Koniec" || fail "the menu after the answer"

keys d
wait_for_text "0.00" || fail "a display in the small terminal"
keys Space

tm resize-window -t "$PANE" -x 80 -y 25
wait_for_text "Velkost matice:  7" || fail "the whole window after growing back"
expect_eq "$(pane_text | sed 's/ *$//' | sed 1d)" "$(printf '%s\n' "$full" | sed 's/ *$//' | sed 1d)" "the whole menu again"

tm resize-window -t "$PANE" -x 30 -y 5
keys x
wait_for_exit || fail "no exit"
expect_eq "$(exit_status)" "$kFarewell" "exit status"
expect_terminal_restored
finish
