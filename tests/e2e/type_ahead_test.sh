#!/usr/bin/env bash
# Keys typed ahead are never thrown away. Typed while the program is still
# loading, they are read in order once it runs ("y" switches the mode, "a"
# opens the size prompt, "7" Enter answers it), Enter as Enter although the
# terminal's line mode held it as a line feed. Typed during the farewell
# pause, they stay queued for whatever reads the terminal next.
source "$(dirname "$0")/lib.sh"

start_script <<SCRIPT
while [ ! -f "$WORK/go" ]; do sleep 0.05; done
perl "$WORK/foreground.pl" "$BIN"
echo \$? >"$WORK/status"
# Whatever is queued now, read without waiting for a line end.
stty -icanon min 0 time 5
dd bs=64 count=1 2>/dev/null >"$WORK/queued.tmp"
mv "$WORK/queued.tmp" "$WORK/queued"
exec sleep 600
SCRIPT

# The terminal echoes the keys while nothing has taken it yet: they are queued.
keys y a 7 Enter
wait_for_text "ya7" || fail "keys typed before the start were not queued"
touch "$WORK/go"
wait_for_text "Velkost matice:  7" || fail "a 7 Enter, typed ahead, did not set the size"
wait_for_text "Sustava rovnic: TRUE" || fail "y, typed ahead, did not switch the mode"

keys x
wait_for_text "Nazdar :)" || fail "x"
keys -l abc
wait_for_exit || fail "the program did not end"
expect_eq "$(exit_status)" "$kFarewell" "status after the farewell"
wait_until 100 test -f "$WORK/queued" || fail "nothing read the terminal after the program"
expect_eq "$(cat "$WORK/queued" 2>/dev/null)" "abc" "keys typed during the farewell, left for the shell"
finish
