#!/usr/bin/env bash
# `make bench` runs the benchmarks through scripts/run-benchmarks: with
# stand-in benchmarks, one whose floor check stops it makes the whole run
# fail, and the ones after it still run; all passing, the run passes.
set -euo pipefail

build=$(mktemp -d /tmp/tarvo-bench.XXXXXX)
trap 'rm -rf "$build"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
mkdir -p "$build/bench"
stand_in() { # name, exit status
    printf '#!/bin/sh\necho %s >>"%s/ran"\nexit %s\n' "$1" "$build" "$2" >"$build/bench/$1"
    chmod +x "$build/bench/$1"
}
stand_in bench_a 0
stand_in bench_b 0
"$TARVO_SOURCE_DIR/scripts/run-benchmarks" "$build" >/dev/null 2>&1 || fail "passing benchmarks fail the run"

: >"$build/ran"
stand_in bench_a 134 # qFatal: a floor that does not reach the program's result
status=0
"$TARVO_SOURCE_DIR/scripts/run-benchmarks" "$build" >/dev/null 2>&1 || status=$?
[ "$status" != 0 ] || fail "a failing benchmark leaves the run passing"
[ "$(cat "$build/ran")" = $'bench_a\nbench_b' ] || fail "ran: $(cat "$build/ran")"
echo "a failing benchmark fails the run; the others still run"
