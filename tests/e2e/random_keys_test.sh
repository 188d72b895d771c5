#!/usr/bin/env bash
# Random bytes as keys for 30 seconds. A run may end only by a key the bytes
# held (a rejected number, Ctrl+C, Ctrl+\), and then hands the terminal back;
# a new run takes over. Bytes that would simply end a run at once ("x",
# Ctrl+C, Ctrl+\) are left out, and so is "b", the one command that asks
# for up to 10,000 numbers. At the end the program still answers the menu.
source "$(dirname "$0")/lib.sh"
DURATION=${RANDOM_KEYS_SECONDS:-30}

random_chunk() {
    od -An -tx1 -N96 /dev/urandom | tr -s ' \n' '\n\n' | grep -v -x -e '' -e 78 -e 03 -e 1c -e 62 | head -48
}

runs=1
start_program 80 25
end=$(( $(date +%s) + DURATION ))
while [ "$(date +%s)" -lt "$end" ]; do
    if [ -f "$WORK/status" ]; then
        status=$(exit_status)
        case $status in
            "$kFarewell" | "$kFailure") ;;  # "x" through Alt+1 (extended 120), or a rejected number
            *) fail "run $runs ended with status $status: $(head -2 "$WORK/stderr")" ;;
        esac
        expect_terminal_restored
        [ "$FAILED" -eq 0 ] || break
        runs=$((runs + 1))
        start_program 80 25
    fi
    # shellcheck disable=SC2046
    keys -H $(random_chunk) 2>/dev/null
    sleep 0.02  # a typing pace, not a wait for the screen
done
echo "random keys: $runs runs in ${DURATION} s"

# Bring whatever is waiting back to the menu: "l" answers the rotation's
# question, Escape clears a half-typed line, and a paste of "1" and Enter
# answers numbers (up to a whole 100 x 100 matrix) and key waits. None of
# these does anything at the menu. The menu is waiting when its first line is
# shown and the cursor is on the row below its last command.
printf '1\r%.0s' $(seq 1 500) >"$WORK/ones"
tm load-buffer -b ones "$WORK/ones"
if [ ! -f "$WORK/status" ]; then
    for i in $(seq 1 40); do
        # The gaps keep "l" and Escape apart, so the Escape is read on its
        # own and not as the start of a sequence.
        keys l
        sleep 0.05
        keys Escape
        sleep 0.05
        tm paste-buffer -b ones -t "$PANE"
        wait_for_settled
        [ -f "$WORK/status" ] && break
        if [ "$(pane_text | head -1 | cut -c1-15)" = "Velkost matice:" ] && [ "$(cursor_at)" = "0 20" ]; then
            break
        fi
    done
fi
if [ -f "$WORK/status" ]; then
    case $(exit_status) in "$kFarewell" | "$kFailure") ;; *) fail "the last run ended with status $(exit_status)" ;; esac
else
    mode=$(pane_text | sed -n 3p)
    keys y
    mode_changed() { [ "$(pane_text | sed -n 3p)" != "$mode" ]; }
    wait_until 100 mode_changed || fail "the menu does not answer after the flood: $(pane_text)"
    echo "random keys: the menu answered after the flood"
    keys C-c
fi
expect_terminal_restored
finish
