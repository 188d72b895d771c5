#!/usr/bin/env bash
# Another project builds with Quadrelo's number and matrix libraries by
# adding this checkout as a folder of its own build (tests/embed): natively,
# and as WebAssembly with em++ where it is installed. Its configuring says
# that the tests, benchmarks, fuzz targets and layer checks are left out;
# the include check runs from this checkout; its program prints what the
# libraries read and lay out; natively, the install puts the program and its
# manual page in place. The builds are kept in FOLDER, so a second run only
# rebuilds what changed.
# Usage: embed_test.sh native|web FOLDER
set -u
mode=${1:?native or web} folder=${2:?a folder for the builds}
here=$(cd "$(dirname "$0")" && pwd)
tree=$(cd "$here/../.." && pwd)
build=$folder/$mode
source "$here/../e2e/lib.sh" "$build/embed_demo"

configure=(cmake)
run=()
if [ "$mode" = web ]; then
    require_programs em++ emcmake node
    export NODE_PATH=/usr/share/nodejs
    configure=(emcmake cmake)
    # Node's own fetch would trip the loader of this em++, which reads the
    # WebAssembly from a file.
    run=(node --no-experimental-fetch)
    BIN=$BIN.js
fi

"${configure[@]}" -S "$here" -B "$build" -DQUADRELO_TREE="$tree" >"$WORK/configure" 2>&1 \
    || { cat "$WORK/configure"; fail "configuring the outside project"; finish; }
grep '^-- embedded Quadrelo:' "$WORK/configure"
expect_eq "$(sed -n 's/^-- embedded Quadrelo: //p' "$WORK/configure")" \
    "tests OFF, benchmarks OFF, fuzz targets OFF, layer checks OFF" "what the embedded build leaves out"

# The program alone and the include check under em++, whose page would take
# minutes to link; natively everything the outside project's build makes.
targets=()
[ "$mode" = web ] && targets=(--target embed_demo quadrelo_includes)
nice -n 10 cmake --build "$build" -j"${JOBS:-2}" "${targets[@]}" >"$WORK/build" 2>&1 \
    || { tail -40 "$WORK/build"; fail "building the outside project"; finish; }
grep -q 'Checking that no library includes a header from above it' "$WORK/build" \
    || fail "the include check did not run"

printed=$("${run[@]}" "$BIN") || fail "the outside project's program ended with status $?"
printf '%s\n' "$printed"
expect_eq "$printed" "$(printf '%s\n' '0.1 reads as 1.0000000000000001E-001' 'spiral row 1:  1  2  3' \
    'spiral row 2:  8  9  4' 'spiral row 3:  7  6  5')" "what the outside project's program printed"

if [ "$mode" = native ]; then
    rm -rf "$build/stage"
    cmake --install "$build" --prefix "$build/stage" >"$WORK/install" 2>&1 \
        || { cat "$WORK/install"; fail "installing the outside project"; }
    for file in bin/quadrelo share/man/man1/quadrelo.1; do
        [ -f "$build/stage/$file" ] || fail "the install left out $file"
    done
fi
finish
