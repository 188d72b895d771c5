#!/usr/bin/env bash
# Names each test that CTest skipped, with the reason the test gave (its
# "SKIP: ..." line), from the JUnit file of a run (ctest --output-junit). A
# test that said it skips but ended as run, so that CTest counted it as
# passed, is a fault of the test's: it is named too, and the status is 1.
# Usage: test_skips.sh RESULTS.xml
set -u
results=${1:?JUnit file of a ctest run}
[ -f "$results" ] || exit 0
awk '
    /<testcase / {
        name = $0; sub(/.*<testcase name="/, "", name); sub(/".*/, "", name)
        skipped = ($0 ~ /status="notrun"/); reason = ""
    }
    {
        line = $0; sub(/.*<system-out>/, "", line)
        if (line ~ /^SKIP: / && name != "" && reason == "") reason = substr(line, 7)
    }
    /<\/testcase>/ {
        if (skipped) print "skipped: " name ": " (reason != "" ? reason : "no reason given")
        else if (reason != "") { print "counted as passed though it skipped: " name ": " reason; bad = 1 }
        name = ""
    }
    END { exit bad }' "$results"
