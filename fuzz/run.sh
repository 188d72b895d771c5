#!/usr/bin/env bash
# Runs every fuzz target for SECONDS, each with its own corpus that grows from
# run to run under fuzz-corpus/NAME. Prints, per target, the inputs executed,
# the corpus size and the findings (crash, leak, timeout and out-of-memory
# inputs, kept under fuzz-corpus/findings/NAME). Fails if any target found one.
# Usage: bash fuzz/run.sh BUILD_DIR SECONDS
set -uo pipefail

BUILD=${1:?usage: run.sh BUILD_DIR SECONDS}
SECONDS_EACH=${2:?usage: run.sh BUILD_DIR SECONDS}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
CORPORA="$ROOT/fuzz-corpus"
failed=0

printf '%-20s %12s %8s %9s\n' target executions corpus findings
for source in "$ROOT"/fuzz/*.cpp; do
    name=$(basename "$source" .cpp)
    binary="$BUILD/$name"
    if [ ! -x "$binary" ]; then
        echo "$name: not built in $BUILD" >&2
        failed=1
        continue
    fi
    corpus="$CORPORA/$name"
    findings="$CORPORA/findings/$name"
    log="$CORPORA/logs/$name.log"
    mkdir -p "$corpus" "$findings" "$CORPORA/logs"
    before=$(find "$findings" -type f | wc -l)

    ASAN_OPTIONS=detect_leaks=1 "$binary" "$corpus" \
        -max_total_time="$SECONDS_EACH" -print_final_stats=1 \
        -rss_limit_mb=2048 -timeout=10 -artifact_prefix="$findings/" >"$log" 2>&1
    status=$?

    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    size=$(find "$corpus" -type f | wc -l)
    found=$(( $(find "$findings" -type f | wc -l) - before ))
    if [ "$status" -ne 0 ] && [ "$found" -eq 0 ]; then found=1; fi
    printf '%-20s %12s %8s %9s\n' "$name" "${executions:-?}" "$size" "$found"
    if [ "$found" -ne 0 ]; then
        failed=1
        echo "--- $name failed (status $status); log $log:" >&2
        grep -E 'ERROR|runtime error|==[0-9]+==|^[a-z ]+: |Test unit written' "$log" | head -20 >&2
    fi
done
exit "$failed"
