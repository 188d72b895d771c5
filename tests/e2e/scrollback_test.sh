#!/usr/bin/env bash
# Answers that scroll the window, and a display that scrolls it by many rows,
# move the terminal's rows without a single line reaching its scrollback:
# the history of the pane stays empty, and the screen still shows the window.
source "$(dirname "$0")/lib.sh"
start_program 80 25
history_size() { tm display-message -p -t "$PANE" '#{history_size}'; }
expect_eq "$(history_size)" "0" "history at the start"

keys a
wait_for_text "max 100" || fail "the size prompt"
keys 4 Enter
wait_for_text "Velkost matice:  4" || fail "size 4"
keys b
for i in $(seq 1 16); do
    wait_for_text "$(( (i - 1) / 4 + 1 )),$(( (i - 1) % 4 + 1 )):" || fail "prompt for answer $i"
    keys "$i" Enter
done
keys d
wait_for_text "   13.00    14.00    15.00    16.00" || fail "the display after the answers"
expect_eq "$(history_size)" "0" "history after answers and a display that scrolled"
shows_text "    1.00     2.00     3.00     4.00" || fail "the display's first row"

keys Space
wait_for_text "x) Koniec" || fail "the menu again"
expect_eq "$(pane_text | head -1 | sed 's/ *$//')" "Velkost matice:  4" "the menu from the first row again"
expect_eq "$(history_size)" "0" "history after the menu came back"
keys x
wait_for_exit || fail "no exit"
expect_terminal_restored
finish
