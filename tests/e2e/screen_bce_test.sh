#!/usr/bin/env bash
# Under GNU screen, which erases with the terminal's own background (its
# default "defbce off", and no bce in the "screen" terminfo entry), every
# cell of a display row and of a menu row must still be black: the padding
# between elements and the blanks to the end of the row included. Read
# through tmux, which keeps the colour of every cell written but drops erased
# cells at the end of a row, so a row of 80 black cells was written in full.
source "$(dirname "$0")/lib.sh"
require_programs screen

SCREENDIR="$WORK/screens"
mkdir -m 700 "$SCREENDIR"
export SCREENDIR
SNAME="quadrelo-bce-$$"
printf 'startup_message off\ndefbce off\nterm screen\n' >"$WORK/screenrc"
trap 'command screen -S "$SNAME" -X quit >/dev/null 2>&1; cleanup' EXIT

tm -f /dev/null new-session -d -s "$PANE" -x 80 -y 25 \
    "SCREENDIR=$SCREENDIR screen -c $WORK/screenrc -S $SNAME $BIN"
wait_for_text "Velkost matice" || fail "the menu did not appear under screen"

show_display_at_size_4
expect_black_rows "0.00     0.00" "display row"
expect_black_row "$(row_of 'x) Koniec')" "menu row"
expect_black_row "$(row_of 'h) Slimak')" "menu row"

keys Space
keys x
wait_until 100 sh -c "! SCREENDIR=$SCREENDIR command screen -ls $SNAME >/dev/null 2>&1" || fail "screen did not end with the program"
finish
