#!/usr/bin/env bash
# Keys that can never come: standard input from /dev/null, from a pipe whose
# writer has gone, or closed altogether. The program ends promptly with one
# clear line on standard error and the end-of-input status, and does not spin. Run
# with the output on a terminal, it leaves the terminal's colours and cursor
# as they were.
source "$(dirname "$0")/lib.sh"

expected="quadrelo: the keyboard input has ended; quitting"

# Output to a file: the program has no terminal size to go by.
for how in devnull pipe closed; do
    out="$WORK/out-$how" err="$WORK/err-$how"
    start=$(date +%s%N)
    case $how in
        devnull) timeout 5 "$BIN" </dev/null >"$out" 2>"$err" ;;
        pipe) true | timeout 5 "$BIN" >"$out" 2>"$err" ;;
        closed) timeout 5 "$BIN" <&- >"$out" 2>"$err" ;;
    esac
    status=$?
    elapsed=$(( ($(date +%s%N) - start) / 1000000 ))
    expect_eq "$status" "$kEndOfInput" "$how: status"
    expect_eq "$(cat "$err")" "$expected" "$how: standard error"
    [ "$elapsed" -lt 2000 ] || fail "$how: took $elapsed ms"
    grep -q "Velkost matice" "$out" || fail "$how: the menu was not drawn"
done

# Output on a terminal, input from /dev/null.
new_server
tm -f /dev/null new-session -d -s "$PANE" -x 80 -y 25 \
    "sh -c '\"$BIN\" </dev/null 2>\"$WORK/stderr\"; echo \$? >\"$WORK/status\"; printf \\\\nafter; exec sleep 600'"
wait_for_exit || fail "the program did not end"
wait_for_text "after" || fail "the shell did not go on"
expect_eq "$(exit_status)" "$kEndOfInput" "terminal: status"
expect_eq "$(cat "$WORK/stderr")" "$expected" "terminal: standard error"
expect_eq "$(tm display-message -p -t "$PANE" '#{cursor_flag}')" "1" "cursor visible"
# Text the shell prints next has the terminal's own colours: nothing but
# default-colour SGRs before it (the cells after it are the window's own
# blanks, left on the screen).
expect_eq "$(pane_colours | grep after | sed -E $'s/\e\\[(0|39|49)?m//g; s/after(\e\\[[0-9;]*m)*$/after/')" "after" "colours handed back"
finish
