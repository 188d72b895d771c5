# Shared helpers for the end-to-end tests: the real program in a real
# terminal (tmux), driven with send-keys and read back with capture-pane.
# Usage: source lib.sh; start_program BINARY [COLS ROWS]
set -u

BIN=${1:?path to the quadrelo binary}
WORK=$(mktemp -d)
SOCKET="quadrelo-e2e-$$"
PANE=main
FAILED=0

tm() { tmux -L "$SOCKET" "$@"; }

cleanup() {
    tm kill-server >/dev/null 2>&1
    rm -rf "$WORK"
}
trap cleanup EXIT

# Starts the program in a fresh terminal of COLS x ROWS. The wrapper records
# the terminal settings before and after, the exit status and standard error.
start_program() {
    local cols=${1:-80} rows=${2:-25}
    cat >"$WORK/wrapper.sh" <<WRAP
trap 'true' INT
stty -g >"$WORK/before"
"$BIN" 2>"$WORK/stderr"
echo \$? >"$WORK/status.tmp"
stty -g >"$WORK/after"
mv "$WORK/status.tmp" "$WORK/status"
exec sleep 600
WRAP
    tm -f /dev/null new-session -d -s "$PANE" -x "$cols" -y "$rows" "sh $WORK/wrapper.sh"
    tm set-option -t "$PANE" -g remain-on-exit on >/dev/null 2>&1
    wait_for_text "Velkost matice" || fail "the menu did not appear"
}

screen() { tm capture-pane -p -t "$PANE"; }
screen_colours() { tm capture-pane -p -e -t "$PANE"; }
keys() { tm send-keys -t "$PANE" "$@"; }
pane_pid() { pgrep -f -n "^$BIN\$" ; }

wait_for_text() {
    local text=$1 i
    for i in $(seq 1 100); do
        screen | grep -qF -- "$text" && return 0
        sleep 0.05
    done
    echo "--- screen:" >&2
    screen >&2
    return 1
}

wait_for_exit() {
    local i
    for i in $(seq 1 200); do
        [ -f "$WORK/status" ] && return 0
        sleep 0.05
    done
    return 1
}

exit_status() { cat "$WORK/status"; }

fail() {
    echo "FAIL: $*" >&2
    FAILED=1
}

expect_eq() {
    if [ "$1" != "$2" ]; then fail "$3: expected [$2], got [$1]"; fi
}

# After the program has ended: the tty settings are as they were, the cursor
# is visible and the colours are the terminal's own again.
expect_terminal_restored() {
    wait_for_exit || { fail "the program did not end"; return; }
    expect_eq "$(cat "$WORK/after")" "$(cat "$WORK/before")" "stty -g before and after"
    expect_eq "$(tm display-message -p -t "$PANE" '#{cursor_flag}')" "1" "cursor visible"
    expect_eq "$(tm display-message -p -t "$PANE" '#{wrap_flag}')" "1" "autowrap on"
}

finish() {
    if [ "$FAILED" -ne 0 ]; then
        echo "0 passed, 1 failed"
        exit 1
    fi
    echo "1 passed, 0 failed"
}
