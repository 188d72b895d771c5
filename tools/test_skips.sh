#!/usr/bin/env bash
# Names each test that CTest skipped, with the reason the test gave (its
# "SKIP: ..." line), and each case a test skipped inside itself (a TAP line
# "ok N - case # SKIP reason", as node's test runner writes), from the JUnit
# file of a run (ctest --output-junit): CTest itself shows a passed test's
# output nowhere. A test that said it skips but ended as run, so that CTest
# counted it as passed, is a fault of the test's: it is named too, and the
# status is 1.
# Usage: test_skips.sh RESULTS.xml
set -u
results=${1:?JUnit file of a ctest run}
[ -f "$results" ] || exit 0
awk '
    function text(s) {
        gsub(/&quot;/, "\"", s); gsub(/&apos;/, "\047", s); gsub(/&lt;/, "<", s)
        gsub(/&gt;/, ">", s); gsub(/&amp;/, "\\&", s)
        return s
    }
    /<testcase / {
        name = $0; sub(/.*<testcase name="/, "", name); sub(/".*/, "", name)
        skipped = ($0 ~ /status="notrun"/); reason = ""
    }
    {
        line = $0; sub(/.*<system-out>/, "", line)
        if (line ~ /^SKIP: / && name != "" && reason == "") reason = text(substr(line, 7))
        if (line ~ /^ *ok [0-9]+ - .* # SKIP /) {
            sub(/^ *ok [0-9]+ - /, "", line); sub(/ # SKIP /, ": ", line)
            print "skipped in " name ": " text(line)
        }
    }
    /<\/testcase>/ {
        if (skipped) print "skipped: " name ": " (reason != "" ? reason : "no reason given")
        else if (reason != "") { print "counted as passed though it skipped: " name ": " reason; bad = 1 }
        name = ""
    }
    END { exit bad }' "$results"
