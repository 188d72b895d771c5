# Shared helpers for the Windows end-to-end tests: quadrelo.exe under Wine in
# a tmux pane (Wine's console turns the pane's keys into key records and
# draws the console's cells onto the pane). Builds on lib.sh.
# Usage: source windows_lib.sh; start_windows_program EXE [COLS ROWS]
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# Skips the whole script where Wine or the program is missing.
require_wine() {
    require_programs wine
    [ -f "$BIN" ] || skip "$BIN has not been built"
}

# Starts the program in a fresh pane of COLS x ROWS and waits for the menu
# (Wine itself takes a few seconds). The wrapper records the tty settings
# before and after, the exit status and standard error, then hands the pane
# to a shell.
start_windows_program() {
    local cols=${1:-80} rows=${2:-25}
    new_server
    rm -f "$WORK/before" "$WORK/after" "$WORK/status" "$WORK/stderr"
    cat >"$WORK/wrapper.sh" <<WRAP
trap 'true' INT
stty -g >"$WORK/before"
WINEDEBUG=-all wine "$BIN" 2>"$WORK/stderr"
echo \$? >"$WORK/status.tmp"
stty -g >"$WORK/after"
mv "$WORK/status.tmp" "$WORK/status"
trap - INT
exec sh
WRAP
    tm -f /dev/null new-session -d -s "$PANE" -x "$cols" -y "$rows" "sh $WORK/wrapper.sh"
    wait_until 400 shows_text "x) Koniec" || { fail "the menu did not appear"; pane_text >&2; }
}

# After the program has ended: the tty modes are as they were, the cursor is
# visible, and the pane belongs to a shell that echoes what is typed.
expect_pane_usable() {
    wait_for_exit || { fail "the program did not end"; return; }
    expect_eq "$(cat "$WORK/after")" "$(cat "$WORK/before")" "stty -g before and after"
    expect_eq "$(tm display-message -p -t "$PANE" '#{cursor_flag}')" "1" "cursor visible"
    keys -l "echo sh-is-back-\$((6*7))"
    keys Enter
    wait_for_text "sh-is-back-42" || fail "the shell does not answer in the pane"
}
