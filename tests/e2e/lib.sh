# Shared helpers for the end-to-end tests: the real program in a real
# terminal (tmux), driven with send-keys and read back with capture-pane.
# Usage: source lib.sh; start_program BINARY [COLS ROWS]
set -u

BIN=${1:?path to the quadrelo binary}
WORK=$(mktemp -d)
SOCKET="quadrelo-e2e-$$"
PANE=main
FAILED=0

# The program's exit statuses, read from the one place that names them, under
# the same names: $kFarewell, $kEndOfInput, $kUsage, $kNoScreen, $kFault and
# $kFailure.
while read -r name value; do
    printf -v "$name" %s "$value"
done < <(sed -n 's/^inline constexpr int \(k[A-Za-z]*\) = \([0-9]*\);.*/\1 \2/p' \
    "$(dirname "${BASH_SOURCE[0]}")/../../src/console/exit_status.hpp")
[ -n "${kFarewell-}" ] && [ -n "${kFailure-}" ] || { echo "FAIL: no exit statuses in exit_status.hpp" >&2; exit 1; }

tm() { tmux -L "$SOCKET" "$@"; }

# Ends the tmux server of the last run and names a new one for the next: a
# server told to end may still be on its way out when the next command
# reaches its socket, and that command then fails with "server exited
# unexpectedly". So no run reuses the socket of the run before.
RUNS=0
new_server() {
    tm kill-server >/dev/null 2>&1
    RUNS=$((RUNS + 1))
    SOCKET="quadrelo-e2e-$$-$RUNS"
}

cleanup() {
    tm kill-server >/dev/null 2>&1
    rm -rf "$WORK"
}
trap cleanup EXIT

# Runs a command as a shell with job control would: in its own process group,
# in the foreground of the terminal, while this parent stays in another group
# of the same session. Without that, the program's group would be orphaned and
# the kernel would discard a stop (SIGTSTP) instead of stopping it. A stop is
# left alone (the test continues the program itself); the exit status is
# reported as a shell does, 128 + the signal for a killing signal.
cat >"$WORK/foreground.pl" <<'PERL'
use strict;
use POSIX qw(:sys_wait_h setpgid tcsetpgrp getpgrp);
open(my $tty, '+<', '/dev/tty') or die "no terminal: $!";
$SIG{TTOU} = 'IGNORE';
my $pid = fork();
die "fork: $!" unless defined $pid;
if ($pid == 0) {
    setpgid(0, 0);
    tcsetpgrp(fileno($tty), $$);
    $SIG{TTOU} = 'DEFAULT';
    exec(@ARGV) or exit 127;
}
setpgid($pid, $pid);
tcsetpgrp(fileno($tty), $pid);
my $status;
for (;;) {
    my $done = waitpid($pid, WUNTRACED);
    # $? reads 0 for a stopped child; the native status tells the truth.
    my $native = ${^CHILD_ERROR_NATIVE};
    if ($done == $pid && !WIFSTOPPED($native)) { $status = $native; last; }
    if ($done < 0) { $status = 255 << 8; last; }
}
tcsetpgrp(fileno($tty), getpgrp());
exit(WIFSIGNALED($status) ? 128 + WTERMSIG($status) : WEXITSTATUS($status));
PERL

# Starts the program in a fresh terminal of COLS x ROWS. The wrapper records
# the terminal settings before and after, the exit status and standard error.
# A third argument names the text to wait for ("" waits for nothing, for
# windows too small to show the menu). Calling it again starts a new run.
start_program() {
    local cols=${1:-80} rows=${2:-25} ready=${3-Velkost matice}
    new_server
    rm -f "$WORK/before" "$WORK/after" "$WORK/status" "$WORK/stderr"
    cat >"$WORK/wrapper.sh" <<WRAP
trap 'true' INT
stty -g >"$WORK/before"
perl "$WORK/foreground.pl" "$BIN" 2>"$WORK/stderr"
echo \$? >"$WORK/status.tmp"
stty -g >"$WORK/after"
mv "$WORK/status.tmp" "$WORK/status"
exec sleep 600
WRAP
    tm -f /dev/null new-session -d -s "$PANE" -x "$cols" -y "$rows" "sh $WORK/wrapper.sh"
    tm set-option -t "$PANE" -g remain-on-exit on >/dev/null 2>&1
    if [ -n "$ready" ]; then
        wait_for_text "$ready" || fail "the menu did not appear"
    else
        wait_for_pid || fail "the program did not start"
    fi
}

# Waits until the program's process exists (it has replaced the runner).
wait_for_pid() { wait_until 100 pid_known; }
pid_known() { [ -n "$(pane_pid)" ]; }

# The terminal device of the pane, and its settings read from outside.
pane_tty() { tm display-message -p -t "$PANE" '#{pane_tty}'; }
tty_settings() { stty -g -F "$(pane_tty)"; }
# The process state letter (S sleeping, R running, T stopped), empty once
# gone; read directly, as ps is too slow to poll with.
process_state() { sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -c1; }
# Waits until process PID is in STATE ("" for gone), at most two seconds.
wait_for_state() { wait_until 40 state_is "$1" "$2"; }
state_is() { [ "$(process_state "$1")" = "$2" ]; }
# Cursor position as "col row", both from 0.
cursor_at() { tm display-message -p -t "$PANE" '#{cursor_x} #{cursor_y}'; }

pane_text() { tm capture-pane -p -t "$PANE"; }
pane_colours() { tm capture-pane -p -e -t "$PANE"; }
keys() { tm send-keys -t "$PANE" "$@"; }
pane_pid() { pgrep -f -n "^$BIN\$" ; }

# Runs a check every 50 ms until it holds, at most TRIES times.
wait_until() {
    local tries=$1 i
    shift
    for i in $(seq 1 "$tries"); do
        "$@" && return 0
        sleep 0.05
    done
    return 1
}

shows_text() { pane_text | grep -qF -- "$1"; }

wait_for_text() {
    wait_until 100 shows_text "$1" && return 0
    echo "--- screen:" >&2
    pane_text >&2
    return 1
}

wait_for_exit() { wait_until 200 test -f "$WORK/status"; }

# From the menu to the first matrix's size prompt (key "a"); LABEL, if
# given, starts the failure message.
open_size_prompt() {
    keys a
    wait_for_text "Zadaj rozmer matice" || fail "${1:+$1: }size prompt"
}

# Waits until the program has drawn everything its last keys asked for: it
# sleeps waiting for input, and the screen and the cursor stay the same over
# three polls in a row. For windows where no text tells that a step is done.
wait_for_settled() {
    local last="" now same=0 i pid
    pid=$(pane_pid)
    for i in $(seq 1 200); do
        now="$(pane_colours; cursor_at)"
        if [ "$now" = "$last" ] && ! state_is "$pid" R; then
            same=$((same + 1))
            [ "$same" -ge 2 ] && return 0
        else
            same=0
            last=$now
        fi
        sleep 0.05
    done
    return 1
}

# Whether the screen, with trailing blanks removed, is exactly $1.
pane_is() { [ "$(pane_text | sed 's/ *$//')" = "$1" ]; }

exit_status() { cat "$WORK/status"; }

fail() {
    echo "FAIL: $*" >&2
    FAILED=1
}

# Ends the test as skipped: status 77, which CTest reports as "Skipped" with
# this line as the reason.
skip() {
    echo "SKIP: $*"
    exit 77
}

# Skips the test unless every named program is installed. type -P finds
# programs only: a function of these scripts with the same name, such as a
# helper named for what it reads, must not pass for the program.
require_programs() {
    local program
    for program in "$@"; do
        type -P "$program" >/dev/null || skip "$program is not installed"
    done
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

# Starts a shell script read from standard input in a fresh terminal of
# COLS x ROWS, for runs that need their own redirections or their own steps
# around the program. The script can write "$WORK/status" when it is done.
start_script() {
    local cols=${1:-80} rows=${2:-25}
    new_server
    rm -f "$WORK/status"
    cat >"$WORK/script.sh"
    tm -f /dev/null new-session -d -s "$PANE" -x "$cols" -y "$rows" "sh $WORK/script.sh"
}

# The number (from 1) of the first screen row that is exactly TEXT, after
# trailing blanks; empty if there is none.
row_of() { pane_text | sed 's/ *$//' | grep -n -x -F -- "$1" | head -1 | cut -d: -f1; }

# Colours read back from tmux, which keeps the colour of every cell written
# but drops erased cells at the end of a row. The background of every cell of
# row N (from 1) as captured, one a line: 40 black, 49 the terminal's own, ...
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

# Row N is 80 cells, every one black: written in full, none erased with the
# terminal's own background.
expect_black_row() {
    local n=$1 what=$2 count others
    count=$(row_backgrounds "$n" | wc -l)
    others=$(row_backgrounds "$n" | grep -vc '^40$')
    [ "$count" -eq 80 ] || fail "$what (row $n): $count of 80 cells written"
    [ "$others" -eq 0 ] || fail "$what (row $n): $others cells not black"
}

# Every row that shows TEXT is 80 black cells.
expect_black_rows() {
    local r
    for r in $(pane_text | grep -nF -- "$1" | cut -d: -f1); do expect_black_row "$r" "$2"; done
}

# Sets the matrix size to 4 and shows the matrix (zeros after start-up).
show_display_at_size_4() {
    keys a
    wait_for_text "max 100" || fail "the size prompt"
    keys 4 Enter
    wait_for_text "Velkost matice:  4" || fail "size 4"
    keys d
    wait_for_text "0.00     0.00     0.00     0.00" || fail "the display"
}
