#!/usr/bin/env bash
# The end-to-end tests once more as on a machine without GNU screen, kitty,
# Xvfb or Wine: with those programs hidden from PATH, a test that needs one
# must be skipped, never fail, and a test that says it skips must be counted
# as skipped, never as passed.
# Usage: without_optional_tools.sh BUILD...   (the build folders to test)
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
hidden=" screen kitty Xvfb xvfb-run xdotool wine wine64 wineboot wineserver "

# One folder of links to every program on PATH but the hidden ones.
bin=$(mktemp -d)
trap 'rm -rf "$bin"' EXIT
IFS=: read -ra dirs <<<"$PATH"
for dir in "${dirs[@]}"; do
    for program in "$dir"/*; do
        name=${program##*/}
        [[ -x $program && ! -e $bin/$name && $hidden != *" $name "* ]] || continue
        ln -s "$program" "$bin/$name"
    done
done

status=0
for build in "$@"; do
    [ -d "$build" ] || continue
    echo "$build: the end-to-end tests without${hidden% }"
    results="$(cd "$build" && pwd)/ctest-without-tools.xml"
    PATH=$bin ctest --test-dir "$build" -L e2e -j1 --output-on-failure \
        --test-output-size-passed 1000000 --output-junit "$results" \
        >"$bin.log" 2>&1 || { cat "$bin.log"; status=1; }
    bash "$here/tools/test_skips.sh" "$results" || status=1
    rm -f "$bin.log"
done
[ "$status" -eq 0 ] || echo "FAILED: with those tools hidden, every end-to-end test must pass or be skipped"
exit "$status"
