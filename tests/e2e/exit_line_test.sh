#!/usr/bin/env bash
# Whatever ends the run, the shell goes on at the start of a fresh line: never
# after a half-typed number or a prompt, and without an empty line when the
# cursor already stood at the start of one. A message on standard error about
# the end of the input begins on a line of its own as well.
source "$(dirname "$0")/lib.sh"

# Runs the program, its standard input piped from FEED if one is given, then
# prints "after" where the shell would go on.
start_run() {
    start_script <<SCRIPT
${1-} perl "$WORK/foreground.pl" "$BIN"
echo \$? >"$WORK/status"
printf after
exec sleep 600
SCRIPT
}

# how         the line before "after"       status
cases=(
    "interrupt  12                            130"
    "terminate  x) Koniec                     143"
    "farewell   Nazdar :)                     $kFarewell"
    "input-end  quadrelo: the keyboard input has ended; quitting $kEndOfInput"
)
for case in "${cases[@]}"; do
    read -r how rest <<<"$case"
    status=${rest##* }
    before=$(sed -E 's/ +[0-9]+$//' <<<"$rest")
    case $how in
        interrupt)
            start_run
            wait_for_text "x) Koniec" || fail "$how: menu"
            keys a
            wait_for_text "Zadaj rozmer" || fail "$how: size prompt"
            keys -l 12
            wait_for_text "12" || fail "$how: typed digits"
            keys C-c ;;
        terminate)
            start_run
            wait_for_text "x) Koniec" || fail "$how: menu"
            kill -TERM "$(pane_pid)" ;;
        farewell)
            start_run
            wait_for_text "x) Koniec" || fail "$how: menu"
            keys x ;;
        input-end)
            # The number is half typed when the keys run out.
            start_run "printf a12 |" ;;
    esac
    wait_for_exit || { fail "$how: the program did not end"; continue; }
    wait_for_text "after" || fail "$how: the shell did not go on"
    expect_eq "$(exit_status)" "$status" "$how: status"
    line=$(row_of "$before")
    [ -n "$line" ] || { fail "$how: no row [$before]"; pane_text >&2; continue; }
    expect_eq "$(pane_text | sed -n "$((line + 1))p" | sed 's/ *$//')" "after" "$how: the row after [$before]"
done
finish
