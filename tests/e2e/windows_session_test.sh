#!/usr/bin/env bash
# quadrelo.exe under Wine: start-up to the menu in its colours with the title
# set, the size-4 display, one command of each kind, and the farewell with
# status 0, after which the pane is the shell's again.
source "$(dirname "$0")/windows_lib.sh"
require_wine

start_windows_program 80 25
expect_eq "$(tm display-message -p -t "$PANE" '#{pane_title}')" "Quadrelo v1.0 by Vornhal" "title"
# The status lines: yellow labels, values in blue on light grey.
pane_colours | head -1 | grep -qF $'\e[93m' || fail "yellow status label"
pane_colours | head -1 | grep -qF $'\e[34m' || fail "blue status value"

# The size-4 display: four rows of four zeros, white for zero.
keys d
wait_for_text "    0.00     0.00     0.00     0.00" || fail "size-4 display"
expect_eq "$(pane_text | grep -c -x -F '    0.00     0.00     0.00     0.00')" 4 "rows of zeros"
keys Space

# Entry: size 2, then the elements 1 2 / 3 4.
open_size_prompt
keys -l 2
keys Enter
wait_for_text "Velkost matice:  2" || fail "size 2"
keys b
for v in 1 2 3 4; do
    wait_for_text "$(( (v + 1) / 2 )),$(( (v - 1) % 2 + 1 )):" || fail "prompt for element $v"
    keys -l -- "$v"
    keys Enter
done
wait_for_text "x) Koniec" || fail "back at the menu after entry"
keys d
wait_for_text "    3.00     4.00" || fail "entered matrix"
pane_colours | grep -F "3.00" | grep -qF $'\e[32m' || fail "positive elements in green"
keys Space

# Each command of the rest: its keys, then a text its result shows, then a
# key back to the menu.
check() {
    local want=${!#}
    keys "${@:1:$#-1}"
    wait_for_text "$want" || fail "${*:1:$#-1}: expected [$want]"
    keys Space
    wait_until 100 shows_text "x) Koniec" || fail "${*:1:$#-1}: back at the menu"
}
# Elements typed one a line, each after its prompt.
type_elements() {
    local v
    for v in "$@"; do
        keys -l -- "$v"
        keys Enter
    done
}
check f "    2.00     4.00"   # transposed: 1 3 / 2 4
check g l "    3.00     4.00" # turned left: 3 4 / 1 2
keys e
wait_for_text "Zadaj koeficient nasobenia" || fail "coefficient prompt"
check 2 Enter "    6.00     8.00"  # scaled: 6 8 / 2 4
keys i
wait_for_text "Potrebujem 2. maticu" || fail "second-matrix request"
keys 2
wait_for_text "1,1:" || fail "second matrix prompt"
type_elements 1 1 1
check 1 Enter "    7.00     9.00"   # the sum with ones: 7 9 / 3 5
check j "   16.00    16.00"       # the product with ones: 16 16 / 8 8
keys c
wait_for_text "2) Generovat od    0 po n" || fail "generator choice"
keys 2
wait_for_text 'Zadaj "n".' || fail "generator bound prompt"
check 0 Enter "    0.00     0.00"   # from 0 to 0: zeros
check h "    4.00     3.00"       # the spiral: 1 2 / 4 3
# Solve x + y = 3, x - y = 1 in equation-system mode.
keys y
wait_for_text "Sustava rovnic: TRUE" || fail "equation-system mode"
keys b
wait_for_text "1,1:" || fail "system entry"
type_elements 1 1 3 1 -1 1
wait_until 100 shows_text "x) Koniec" || fail "back at the menu after the system"
keys k
wait_for_text "Korene sustavy rovnic" || fail "roots"
pane_text | grep -q "X1: *2.00" || fail "root X1"
pane_text | grep -q "X2: *1.00" || fail "root X2"
keys Space
wait_until 100 shows_text "x) Koniec" || fail "back at the menu after solving"

# The farewell in yellow, status 0, and the pane the shell's again.
keys x
wait_for_text "Nazdar :)" || fail "farewell"
pane_colours | grep -F "Nazdar :)" | grep -qF $'\e[93m' || fail "farewell in yellow"
expect_pane_usable
expect_eq "$(exit_status)" 0 "exit status"
expect_eq "$(cat "$WORK/stderr")" "" "nothing on standard error"
finish
