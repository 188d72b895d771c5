#!/usr/bin/env bash
# windows_zip.sh BUILD DIST HELPER: the Windows release build, written as
# DIST/quadrelo-VERSION-windows-PROCESSOR.zip: one folder of that name
# holding quadrelo.exe, linked statically, and a README and the LICENSE as
# Windows' own text files. The README quotes the program's --help, printed by
# HELPER, the same program built for the machine that packs it.
set -euo pipefail
cd "$(dirname "$0")/.."
source packaging/common.sh
build=$1 dist=$2 helper=$3
read_build "$build"

name=quadrelo-$QUADRELO_VERSION-windows-${QUADRELO_TARGET%%-*}
folder=$build/zip/$name
rm -rf "$build/zip"
mkdir -p "$folder"
cp "$build/stage/usr/bin/quadrelo.exe" "$folder/"
# Lines end in CR LF, Windows' own line end.
crlf() { sed 's/$/\r/'; }
fill packaging/windows/README.txt.in VERSION="$QUADRELO_VERSION" HELP="$("$helper" --help | sed 's/^/    /; s/ *$//')" \
    | crlf >"$folder/README.txt"
crlf <LICENSE >"$folder/LICENSE.txt"
settle "$build/zip"
# -X leaves out the owner and the extra times, -D the folder's own entry;
# the members go in by name.
zip=$(cd "$dist" && pwd)/$name.zip
rm -f "$zip"
(cd "$build/zip" && find "$name" -type f | sort | zip -q -X -D -9 "$zip" -@)
