#!/usr/bin/env bash
# Terminals from 1 x 1 to 300 x 100: the program sets a size, shows a matrix
# and ends normally in each, with the window's own rules (wrap at the right
# edge, scroll at the bottom) deciding what is left on the screen.
source "$(dirname "$0")/lib.sh"

# cols rows  the row (from 1) where the farewell must end up, 0: not checked
cases=(
    "1   1    0"
    "10  3    2"
    "40  10   9"
    "300 100  0"
)
for case in "${cases[@]}"; do
    read -r cols rows farewell_row <<<"$case"
    # Too small a window shows no text to wait for: each step waits until the
    # program has settled.
    start_program "$cols" "$rows" ""
    wait_for_settled || fail "${cols}x$rows: no settled start screen"
    keys a
    wait_for_settled || fail "${cols}x$rows: no settled size prompt"
    keys -l 9
    keys Enter
    wait_for_settled || fail "${cols}x$rows: no settled menu after the size"
    keys h
    wait_for_settled || fail "${cols}x$rows: no settled spiral"
    [ -n "$(process_state "$(pane_pid)")" ] || fail "${cols}x$rows: the program died showing a matrix"
    read -r x y <<<"$(cursor_at)"
    [ "$x" -lt "$cols" ] && [ "$y" -lt "$rows" ] || fail "${cols}x$rows: cursor outside the terminal ($x $y)"
    keys Space
    keys x
    wait_for_exit || { fail "${cols}x$rows: the program did not end"; continue; }
    expect_eq "$(exit_status)" "$kFarewell" "${cols}x$rows: exit status"
    if [ "$farewell_row" -gt 0 ]; then
        expect_eq "$(pane_text | sed -n "${farewell_row}p")" "Nazdar :)" "${cols}x$rows: the farewell scrolled to the bottom"
    fi
    expect_terminal_restored
done

# At 300 x 100 nothing scrolls: the menu starts on the first row and the
# spiral of 9 ends with its centre, 81.
start_program 300 100
keys a
wait_for_text "Zadaj rozmer" || fail "size prompt"
keys -l 9
keys Enter
wait_for_text "Velkost matice:  9" || fail "size 9"
keys h
wait_for_text "81" || fail "the spiral"
expect_eq "$(pane_text | head -1)" "Velkost matice:  9" "300x100: first row"
keys C-c
expect_terminal_restored
finish
