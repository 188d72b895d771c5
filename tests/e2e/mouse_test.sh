#!/usr/bin/env bash
# Mouse tracking left on by another program: clicks reach the program as
# reports, in whichever form the terminal was set to, and are dropped whole.
# Read as keys, the first report below would open the size prompt ("a") and
# the second would start entering a matrix ("b").
source "$(dirname "$0")/lib.sh"

start_script <<SCRIPT
printf '\033[?1000h'
perl "$WORK/foreground.pl" "$BIN"
echo \$? >"$WORK/status"
printf '\033[?1000l'
exec sleep 600
SCRIPT
wait_for_text "x) Koniec" || fail "menu"

# form             bytes
reports=(
    "x10-press-a-1     1b 5b 4d 20 61 21"
    "x10-release       1b 5b 4d 23 61 21"
    "utf8-col130-b     1b 5b 4d 20 c2 a2 62"
    "urxvt             1b 5b 33 32 3b 31 30 3b 35 4d"
    "sgr               1b 5b 3c 30 3b 31 30 3b 35 4d 1b 5b 3c 30 3b 31 30 3b 35 6d"
)
for report in "${reports[@]}"; do
    read -r _ bytes <<<"$report"
    # shellcheck disable=SC2086
    tm send-keys -t "$PANE" -H $bytes
done
keys y
wait_for_text "Sustava rovnic: TRUE" || fail "y after the clicks"
# Nothing but the menu: no prompt opened below it.
expect_eq "$(pane_text | sed '/^ *$/d' | tail -1)" "x) Koniec" "the last line on the screen"
keys x
wait_for_exit || fail "the program did not end"
expect_eq "$(exit_status)" "$kFarewell" "status"
finish
