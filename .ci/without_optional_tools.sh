#!/usr/bin/env bash
# The end-to-end tests once more as on a machine without GNU screen, kitty,
# Xvfb or Wine: with those programs hidden from PATH, a test that needs one
# must be skipped, never fail, and a test that says it skips must be counted
# as skipped, never as passed.
# Usage: without_optional_tools.sh BUILD...   (the build folders to test)
set -uo pipefail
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
    log="$bin.log"
    PATH=$bin ctest --test-dir "$build" -L e2e -V -j1 >"$log" 2>&1
    ctest_status=$?
    # "N: SKIP: ..." is a test's own word that it skipped; "N/M Test #N: name
    # ... Skipped" is CTest's count.
    report=$(awk '
        /^[0-9]+: SKIP: / { n = $1; sub(/:$/, "", n); said[n] = substr($0, index($0, "SKIP: ") + 6) }
        / Test +#[0-9]+: / {
            n = $0; sub(/.*Test +#/, "", n); sub(/:.*/, "", n)
            name = $0; sub(/.*Test +#[0-9]+: /, "", name); sub(/ .*/, "", name)
            if ($0 ~ /Skipped/) print "skipped: " name ": " said[n]
            else if (n in said) print "counted as passed although it skipped: " name ": " said[n]
        }' "$log")
    echo "$build, with${hidden% }hidden:"
    printf '%s\n' "${report:-no test skipped}" | sed 's/^/  /'
    if [ "$ctest_status" -ne 0 ] || grep -q '^counted as passed' <<<"$report"; then
        echo "  FAILED: every test above must pass or be skipped; CTest said:"
        sed -n '/tests passed, /,$p' "$log" | sed 's/^/  /'
        grep -B2 -A30 'Failed\|\*\*\*' "$log" | head -80 | sed 's/^/  | /'
        status=1
    fi
    rm -f "$log"
done
exit "$status"
