#!/usr/bin/env bash
# The manners of a command-line program: --help and --version answer on
# standard output and end, any other argument is refused in one line that
# names --help, and keys typed at a terminal with the screen sent into a pipe
# or a file are refused before the terminal is touched.
source "$(dirname "$0")/lib.sh"

# run ARGS...: standard output to $WORK/out, standard error to $WORK/err.
run() {
    "$BIN" "$@" </dev/null >"$WORK/out" 2>"$WORK/err"
    echo $?
}

expect_eq "$(run --help)" "$kFarewell" "--help: status"
head -1 "$WORK/out" | grep -q "^Usage: quadrelo" || fail "--help: usage on standard output"
grep -q "man quadrelo" "$WORK/out" || fail "--help: names the manual page"
expect_eq "$(cat "$WORK/err")" "" "--help: nothing on standard error"

expect_eq "$(run --version)" "$kFarewell" "--version: status"
version=$(cat "$WORK/out")
expect_eq "$(printf '%s\n' "$version" | grep -c '^quadrelo [0-9][0-9.]*$')" "1" "--version: name and version"
# The manual page's header, as the build wrote it beside the program, names
# the same version.
grep -q "^\.TH QUADRELO 1 .* \"Quadrelo ${version#quadrelo }\"" "$(dirname "$BIN")/quadrelo.1" \
    || fail "the manual page's header does not name $version"

for args in "-h" "--verbose" "4" "--help --version"; do
    # shellcheck disable=SC2086 # the words are the arguments
    expect_eq "$(run $args)" "$kUsage" "$args: status"
    expect_eq "$(wc -l <"$WORK/err")" "1" "$args: one line on standard error"
    grep -q -- "--help" "$WORK/err" || fail "$args: the error names --help"
    expect_eq "$(cat "$WORK/out")" "" "$args: nothing on standard output"
done

# Keys from the terminal, the screen into a pipe or a file: one line on
# standard error, nothing sent anywhere, the terminal's settings untouched.
for how in pipe file; do
    case $how in
        pipe) run_line="{ \"$BIN\" 2>\"$WORK/stderr\"; echo \$? >\"$WORK/status.tmp\"; } | cat >\"$WORK/screen\"" ;;
        file) run_line="\"$BIN\" >\"$WORK/screen\" 2>\"$WORK/stderr\"; echo \$? >\"$WORK/status.tmp\"" ;;
    esac
    start_script 80 25 <<SCRIPT
stty -g >"$WORK/before"
$run_line
stty -g >"$WORK/after"
mv "$WORK/status.tmp" "$WORK/status"
exec sleep 600
SCRIPT
    wait_for_exit || { fail "$how: the program did not end"; continue; }
    expect_eq "$(exit_status)" "$kNoScreen" "$how: status"
    expect_eq "$(cat "$WORK/stderr")" "quadrelo: standard output is not a terminal; run it in one" "$how: standard error"
    expect_eq "$(wc -c <"$WORK/screen")" "0" "$how: bytes sent to the $how"
    expect_eq "$(cat "$WORK/after")" "$(cat "$WORK/before")" "$how: stty -g before and after"
    expect_eq "$(pane_text | tr -d ' \n')" "" "$how: nothing drawn on the terminal"
done
finish
