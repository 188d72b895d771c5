#!/usr/bin/env bash
# A number that cannot be read ends the run with the failure report on
# standard error and status 217, with the terminal handed back.
source "$(dirname "$0")/lib.sh"
start_program 80 25
open_size_prompt
keys -l 12abc
keys Enter
wait_for_exit || fail "the program did not end"
expect_eq "$(exit_status)" "$kFailure" "exit status"
report=$(cat "$WORK/stderr")
printf '%s\n' "$report" | sed -n 1p | grep -qE '^An unhandled exception occurred at \$[0-9A-F]{8}:'$'\r''$' || fail "first line form"
expect_eq "$(printf '%s\n' "$report" | sed -n 2p)" $'EInOutError: Invalid input\r' "second line"
printf '%s\n' "$report" | sed -n 3p | grep -qE '^  \$[0-9A-F]{8}  SETMATRIXSIZE,  line [0-9]+ of [a-z_]+\.cpp'$'\r''$' || fail "first stack line names SETMATRIXSIZE: $(printf '%s\n' "$report" | sed -n 3p)"
printf '%s\n' "$report" | sed -n 4p | grep -qE '^  \$[0-9A-F]{8}  MENU,  line [0-9]+ of ' || fail "then MENU"
printf '%s\n' "$report" | sed -n 5p | grep -qE '^  \$[0-9A-F]{8}  main,  line [0-9]+ of ' || fail "then main"
printf '%s\n' "$report" | sed -n 6p | grep -qE '^  \$[0-9A-F]{8}'$'\r''$' || fail "then the start-up code, address only"
expect_eq "$(printf '%s\n' "$report" | sed -n 7p)" $'\r' "an empty line ends the report"
expect_eq "$(printf '%s\n' "$report" | wc -l)" "7" "nothing else on standard error"
expect_terminal_restored
finish
