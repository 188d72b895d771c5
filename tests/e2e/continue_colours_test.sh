#!/usr/bin/env bash
# Handing the terminal back on a stop sends its own colours (SGR 0); after
# the continue the repaint must name the window's colours again, not trust
# what it set before the stop: every cell of a display row and of a menu row
# is black again. (tmux's terminfo entry has no bce, so every cell is written
# and read back with its colour.)
source "$(dirname "$0")/lib.sh"
start_program 80 25
show_display_at_size_4
expect_black_rows "0.00     0.00" "display row before the stop"
pid=$(pane_pid)

kill -TSTP "$pid"
wait_for_state "$pid" T || fail "not stopped"
# Something else clears the screen in the terminal's own colours meanwhile.
printf '\033[0m\033[H\033[2Jsomeone else' >"$(pane_tty)"
wait_for_text "someone else" || fail "the outside write did not show"
kill -CONT "$pid"
wait_for_text "0.00     0.00     0.00     0.00" || fail "no repaint after the continue"
expect_black_rows "0.00     0.00" "display row after the continue"
expect_black_row "$(row_of 'x) Koniec')" "menu row after the continue"
# The first cells drawn after the continue: "Velkost matice: " before the value.
expect_eq "$(row_backgrounds 1 | head -16 | sort -u)" "40" "status line label after the continue"

keys Space
keys x
wait_for_exit || fail "no exit"
expect_terminal_restored
finish
