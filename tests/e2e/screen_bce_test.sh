#!/usr/bin/env bash
# Under GNU screen, which erases with the terminal's own background (its
# default "defbce off", and no bce in the "screen" terminfo entry), every
# cell of a display row and of a menu row must still be black: the padding
# between elements and the blanks to the end of the row included. Read
# through tmux, which keeps the colour of every cell written but drops erased
# cells at the end of a row, so a row of 80 black cells was written in full.
source "$(dirname "$0")/lib.sh"
command -v screen >/dev/null || { echo "SKIP: GNU screen is not installed"; finish; exit 0; }

SCREENDIR="$WORK/screens"
mkdir -m 700 "$SCREENDIR"
export SCREENDIR
SNAME="quadrelo-bce-$$"
printf 'startup_message off\ndefbce off\nterm screen\n' >"$WORK/screenrc"
trap 'command screen -S "$SNAME" -X quit >/dev/null 2>&1; cleanup' EXIT

tm -f /dev/null new-session -d -s "$PANE" -x 80 -y 25 \
    "SCREENDIR=$SCREENDIR screen -c $WORK/screenrc -S $SNAME $BIN"
wait_for_text "Velkost matice" || fail "the menu did not appear under screen"

# The background of every cell of row N (from 1) as captured, one a line:
# 40 black, 49 the terminal's own, ...
row_backgrounds() {
    tm capture-pane -p -e -N -t "$PANE" | perl -CS -ne '
        BEGIN { $bg = 49; $want = shift @ARGV }
        chomp;
        my @cells;
        while (length) {
            if (s/^\e\[([0-9;]*)m//) {
                my @p = split /;/, ($1 eq "" ? "0" : $1);
                while (@p) {
                    my $c = shift @p;
                    if ($c == 0 || $c == 49) { $bg = 49 }
                    elsif (($c >= 40 && $c <= 47) || ($c >= 100 && $c <= 107)) { $bg = $c }
                    elsif ($c == 48 && @p && $p[0] == 5) { shift @p; my $n = shift @p; $bg = $n < 8 ? 40 + $n : $n < 16 ? 92 + $n : "256:$n" }
                    elsif ($c == 38 && @p && $p[0] == 5) { splice @p, 0, 2 }
                }
            } elsif (s/^\e[^m]*m//) {
            } else {
                s/^(.)//s; push @cells, $bg;
            }
        }
        if ($. == $want) { print "$_\n" for @cells; exit }
    ' "$1"
}

# Row N is 80 cells, every one black.
expect_black_row() {
    local n=$1 what=$2 count others
    count=$(row_backgrounds "$n" | wc -l)
    others=$(row_backgrounds "$n" | grep -vc '^40$')
    [ "$count" -eq 80 ] || fail "$what (row $n): $count of 80 cells written"
    [ "$others" -eq 0 ] || fail "$what (row $n): $others cells not black"
}

row_of() { screen | grep -nF -- "$1" | head -1 | cut -d: -f1; }

keys a
wait_for_text "max 100" || fail "the size prompt"
keys 4 Enter
wait_for_text "Velkost matice:  4" || fail "size 4"
keys d
wait_for_text "0.00     0.00     0.00     0.00" || fail "the display"
for r in $(screen | grep -nF "0.00     0.00" | cut -d: -f1); do expect_black_row "$r" "display row"; done
expect_black_row "$(row_of 'x) Koniec')" "menu row"
expect_black_row "$(row_of 'h) Slimak')" "menu row"

keys Space
keys x
wait_until 100 sh -c "! SCREENDIR=$SCREENDIR command screen -ls $SNAME >/dev/null 2>&1" || fail "screen did not end with the program"
finish
