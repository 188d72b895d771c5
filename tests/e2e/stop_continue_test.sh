#!/usr/bin/env bash
# A stop from outside (SIGTSTP) hands the terminal back while the program is
# stopped; SIGCONT takes it again and shows the window anew, and the program
# goes on answering keys.
source "$(dirname "$0")/lib.sh"
start_program 80 25
keys y
wait_for_text "TRUE" || fail "y"
pid=$(pane_pid)
raw=$(tty_settings)
[ "$raw" != "$(cat "$WORK/before")" ] || fail "the program did not take the terminal"

for round in 1 2; do
    kill -TSTP "$pid"
    wait_for_state "$pid" T || fail "round $round: not stopped"
    expect_eq "$(tty_settings)" "$(cat "$WORK/before")" "round $round: stty -g while stopped"
    expect_eq "$(tm display-message -p -t "$PANE" '#{cursor_flag}')" "1" "round $round: cursor visible while stopped"

    # Something else uses the screen meanwhile.
    printf '\033]0;shell\007\033[0m\033[H\033[2Jsomeone else' >"$(pane_tty)"
    wait_for_text "someone else" || fail "round $round: the outside write did not show"

    kill -CONT "$pid"
    wait_for_text "Sustava rovnic: TRUE" || fail "round $round: no repaint after SIGCONT"
    pane_text | grep -q "someone else" && fail "round $round: the old screen was left"
    expect_eq "$(tty_settings)" "$raw" "round $round: raw mode again after SIGCONT"
    expect_eq "$(tm display-message -p -t "$PANE" '#{pane_title}')" "Quadrelo v1.0 by Vornhal" "round $round: the title again"
done

keys y
wait_for_text "FALSE" || fail "no answer to a key after continuing"
keys x
wait_for_exit || fail "no exit"
expect_eq "$(exit_status)" "$kFarewell" "exit status"
expect_terminal_restored
finish
