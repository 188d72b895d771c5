#!/usr/bin/env bash
# The PC keyboard's keys in a real kitty, which reports raw key events once
# the program has asked for them, with keys sent as raw X keycodes:
#   - Alt held over keypad 9, 8, then released, is "b" (98): matrix entry;
#   - keypad "/" is typed into a line as "/";
#   - Ctrl+keypad Enter is code 10, which the line editor takes as a character
#     (the cursor goes one row down) instead of ending the line;
#   - right Alt+1 is "1", which selects nothing; left Alt+1 is extended 120,
#     "x", which ends the program with the farewell;
#   - Ctrl+C, which kitty then reports as a key, still interrupts the program;
#   - after every end, the terminal is back to legacy keys: asked for its
#     keyboard flags, it answers 0.
# The same keys through tmux inside kitty, which answers the program's
# question for itself, give today's legacy keys, where neither Alt is told
# from the other and the keypad's keys are the main row's.
# Needs kitty, Xvfb and xdotool; skips without them.
source "$(dirname "$0")/lib.sh"
require_programs kitty Xvfb xdotool perl

# X keycodes with the US keymap.
ALT_L=64 ALT_R=108 CTRL_L=37 KP_8=80 KP_9=81 KP_DIVIDE=106 KP_ENTER=104 RETURN=36 ONE=10 B=56 C=54

XVFB_PID="" KITTY_PID="" VIA=kitty
stop_display() {
    local pid
    for pid in $KITTY_PID $XVFB_PID; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; done
    KITTY_PID="" XVFB_PID=""
}
trap 'stop_display; cleanup' EXIT

# The X server, on a display number it picks itself.
start_display() {
    Xvfb -displayfd 3 -screen 0 1280x800x24 3>"$WORK/display" >/dev/null 2>&1 &
    XVFB_PID=$!
    wait_until 100 test -s "$WORK/display" || { fail "Xvfb did not start"; return 1; }
    export DISPLAY=":$(cat "$WORK/display")"
}

# Asks kitty for its keyboard flags on the terminal named (the shell's own by
# default) and prints them; "none" if nothing answered them before the device
# attributes. The terminal's modes are left as they were.
cat >"$WORK/flags.pl" <<'PERL'
my $device = $ARGV[0] // '/dev/tty';
open(my $tty, '+<', $device) or die;
my $modes = `stty -g <$device`;
chomp $modes;
system("stty raw -echo <$device");
syswrite($tty, "\e[?u\e[c");
my $got = '';
eval {
    local $SIG{ALRM} = sub { die };
    alarm 3;
    while ($got !~ /\e\[\?[0-9;]*c/) { sysread($tty, my $buf, 64) or last; $got .= $buf; }
    alarm 0;
};
system("stty $modes <$device");
print(($got =~ /\e\[\?(\d+)u/) ? "$1\n" : "none\n");
PERL

# Starts kitty running the program, directly or inside tmux (VIA=tmux).
start_in_kitty() {
    local via=$1
    rm -f "$WORK/status" "$WORK/flags" "$WORK/stderr"
    cat >"$WORK/inner.sh" <<INNER
trap 'true' INT
perl "$WORK/foreground.pl" "$BIN" 2>"$WORK/stderr"
echo \$? >"$WORK/status.tmp"
INNER
    local run="sh $WORK/inner.sh"
    VIA=$via
    [ "$via" = tmux ] && run="tmux -L $SOCKET -f /dev/null new-session -s $PANE 'tmux set status off; sh $WORK/inner.sh'"
    cat >"$WORK/outer.sh" <<OUTER
trap 'true' INT
$run
perl "$WORK/flags.pl" >"$WORK/flags"
mv "$WORK/status.tmp" "$WORK/status"
exec sleep 600
OUTER
    LIBGL_ALWAYS_SOFTWARE=1 kitty -c NONE -o allow_remote_control=yes -o initial_window_width=80c \
        -o initial_window_height=25c --listen-on "unix:$WORK/kitty.sock" sh "$WORK/outer.sh" >/dev/null 2>&1 &
    KITTY_PID=$!
    wait_for_kitty_text "Velkost matice" || fail "$via: the menu did not appear"
}

# Each look at kitty's screen starts a remote-control client, which takes
# seconds on a busy machine: the waits are for a time, not a number of looks.
# Through tmux, tmux shows what the program drew, at once; the farewell is
# only there until tmux ends with the program.
kitty_screen() { kitty @ --to "unix:$WORK/kitty.sock" get-text 2>/dev/null; }
kitty_shows() {
    if [ "$VIA" = tmux ]; then shows_text "$1" 2>/dev/null; else kitty_screen | grep -qF -- "$1"; fi
}
wait_for_kitty_text() {
    local end=$((SECONDS + ${2:-20}))
    while [ "$SECONDS" -lt "$end" ]; do
        kitty_shows "$1" && return 0
        sleep 0.1
    done
    return 1
}
wait_for_end() {
    local end=$((SECONDS + 20))
    while [ "$SECONDS" -lt "$end" ]; do
        [ -f "$WORK/status" ] && return 0
        sleep 0.1
    done
    return 1
}

# Presses and releases keys by keycode: "64+81" holds the first over the second.
press() {
    local chord key held
    for chord in "$@"; do
        IFS=+ read -r -a held <<<"$chord"
        for key in "${held[@]}"; do xdotool keydown "$key"; sleep 0.05; done
        for ((key = ${#held[@]} - 1; key >= 0; key--)); do xdotool keyup "${held[key]}"; sleep 0.05; done
    done
}

# Lets the program answer keys that may change nothing.
settle() { sleep 0.5; }

close_kitty() {
    kill "$KITTY_PID" 2>/dev/null && wait "$KITTY_PID" 2>/dev/null
    KITTY_PID=""
}

# After the end: the terminal's keyboard flags, and the exit status.
expect_end() {
    wait_for_end || { fail "$1: the program did not end"; return; }
    expect_eq "$(cat "$WORK/flags")" "0" "$1: kitty's keyboard flags after the end"
    expect_eq "$(cat "$WORK/status")" "$2" "$1: exit status"
}

start_display || { finish; exit 1; }

# Raw key events, straight from kitty.
start_in_kitty kitty
press "$ALT_L+$KP_9+$KP_8"
wait_for_kitty_text "1,1:" || fail "kitty: Alt+keypad 9, 8 did not open matrix entry"
press "$KP_DIVIDE"
wait_for_kitty_text "1,1: /" || fail "kitty: keypad / did not type /"
press "$CTRL_L+$KP_ENTER"
settle
kitty_shows "1,2:" && fail "kitty: Ctrl+keypad Enter ended the line"
press "$RETURN"
expect_end "kitty: the line / and a line feed is no number" "$kFailure"
close_kitty

start_in_kitty kitty
press "$ALT_R+$ONE"
settle
kitty_shows "Nazdar" && fail "kitty: right Alt+1 ended the program"
press "$ALT_L+$ONE"
wait_for_kitty_text "Nazdar :)" || fail "kitty: left Alt+1 showed no farewell"
expect_end "kitty: left Alt+1" "$kFarewell"
close_kitty

start_in_kitty kitty
press "$CTRL_L+$C"
expect_end "kitty: Ctrl+C" 130
close_kitty

# A stop gives kitty back its legacy keys; the continue asks for key events
# again. A termination ends the program with the terminal back.
start_in_kitty kitty
pid=$(pane_pid)
kill -TSTP "$pid"
wait_for_state "$pid" T || fail "kitty: not stopped"
expect_eq "$(perl "$WORK/flags.pl" "$(readlink "/proc/$pid/fd/0")")" "0" "kitty: keyboard flags while stopped"
kill -CONT "$pid"
press "$ALT_L+$KP_9+$KP_8"
wait_for_kitty_text "1,1:" || fail "kitty: no key events after continuing"
kill -TERM "$pid"
expect_end "kitty: SIGTERM" 143
close_kitty

# Legacy keys, through tmux.
start_in_kitty tmux
press "$ALT_L+$KP_9+$KP_8"
settle
kitty_shows "1,1:" && fail "tmux: Alt+keypad 9, 8 opened matrix entry"
press "$B"
press "$KP_DIVIDE"
wait_for_kitty_text "1,1: /" || fail "tmux: keypad / did not type /"
press "$CTRL_L+$KP_ENTER"
expect_end "tmux: Ctrl+keypad Enter ends the line /" "$kFailure"
close_kitty

start_in_kitty tmux
press "$ALT_R+$ONE"
wait_for_kitty_text "Nazdar :)" || fail "tmux: right Alt+1 showed no farewell"
expect_end "tmux: right Alt+1" "$kFarewell"
close_kitty

start_in_kitty tmux
press "$CTRL_L+$C"
expect_end "tmux: Ctrl+C" 130
close_kitty

stop_display
finish
