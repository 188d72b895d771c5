#!/usr/bin/env bash
# The Windows zip as a user gets it: one folder named for the version,
# holding quadrelo.exe, stripped and linked statically (it loads no DLL but
# Windows' own), and the README and the LICENSE as Windows text files. The
# README quotes what this program's --help prints. Under Wine the program
# tells its version and, in a console, shows its menu and ends with the
# farewell.
source "$(dirname "$0")/lib.sh"
zip=$(artifact 'quadrelo-*-windows-x86_64.zip') || exit
folder=$(basename "$zip" .zip)

expect_eq "$(unzip -Z1 "$zip" | sort)" "$(printf "$folder/%s\n" LICENSE.txt README.txt quadrelo.exe | sort)" \
    "one folder, its files"
unzip -q "$zip" -d "$WORK/unzipped"
files=$WORK/unzipped/$folder
BIN=$files/quadrelo.exe
require_wine
WINEDEBUG=-all wineboot -i >/dev/null 2>&1

version=$(WINEDEBUG=-all wine "$BIN" --version | tr -d '\r')
expect_eq "$folder" "quadrelo-${version#quadrelo }-windows-x86_64" "the folder names the version"
grep -q -F "unzip \`$(basename "$zip")\`" "$TREE/README.md" || fail "README.md unzips another zip"
x86_64-w64-mingw32-objdump --section-headers "$BIN" | grep -q '\.debug' && fail "the program is not stripped"
x86_64-w64-mingw32-objdump --syms "$BIN" | grep -q '^\[' && fail "the program keeps its symbol table"
# The compiler's own runtime DLLs (libstdc++, libgcc, libwinpthread) are
# the ones whose names start with lib; Windows' own do not.
x86_64-w64-mingw32-objdump --private-headers "$BIN" | grep -i 'DLL Name: lib' && fail "the program loads the compiler's DLLs"

# Every line of the text files ends in CR LF.
for text in README.txt LICENSE.txt; do
    expect_eq "$(grep -c $'\r$' "$files/$text")" "$(wc -l <"$files/$text")" "$text: CR LF line ends"
done
tr -d '\r' <"$files/LICENSE.txt" | cmp -s - "$TREE/LICENSE" || fail "LICENSE.txt is not LICENSE"
head -1 "$files/README.txt" | grep -q "^Quadrelo ${version#quadrelo } " || fail "the README's title names the version"
# The quote, its words in their order whatever its indent.
help=$(WINEDEBUG=-all wine "$BIN" --help | tr -d ' \r\n')
[ -n "$help" ] && [[ "$(tr -d ' \r\n' <"$files/README.txt")" == *"$help"* ]] || fail "the README does not quote --help"

start_windows_program 80 25
keys x
expect_pane_usable
expect_eq "$(exit_status)" "$kFarewell" "status after x"
finish
