#!/usr/bin/env bash
# The terminal is resized while a matrix is shown: smaller, it shows the part
# of the window that holds the cursor (here its last rows); larger again, the
# whole window is shown anew. The program goes on answering keys and ends
# normally.
source "$(dirname "$0")/lib.sh"
start_program 80 25
keys h
wait_for_text "16" || fail "the spiral"
shown=$(pane_text)

tm resize-window -t "$PANE" -x 30 -y 8
clipped=$(printf '%s\n' "$shown" | awk '{print} END {for (i = NR; i < 25; i++) print ""}' | tail -8 | cut -c1-30 | sed 's/ *$//')
wait_until 100 pane_is "$clipped"
wait_for_settled || fail "no settled screen at 30 x 8"
expect_eq "$(tm display-message -p -t "$PANE" '#{pane_width}x#{pane_height}')" "30x8" "resized"
expect_eq "$(pane_text | sed 's/ *$//')" "$clipped" "the last 8 rows, cut to 30 columns"
read -r x y <<<"$(cursor_at)"
[ "$x" -lt 30 ] && [ "$y" -lt 8 ] || fail "cursor outside the terminal ($x $y)"

tm resize-window -t "$PANE" -x 100 -y 30
whole_window_shown() { [ "$(pane_text | head -25 | sed 's/ *$//')" = "$(printf '%s\n' "$shown" | sed 's/ *$//')" ]; }
wait_until 100 whole_window_shown
wait_for_settled || fail "no settled screen at 100 x 30"
expect_eq "$(pane_text | head -25 | sed 's/ *$//')" "$(printf '%s\n' "$shown" | sed 's/ *$//')" "the whole window again"

keys Space
keys y
wait_for_text "TRUE" || fail "no answer to keys after the resizes"
keys x
wait_for_exit || fail "no exit"
expect_eq "$(exit_status)" "$kFarewell" "exit status"
expect_terminal_restored
finish
