#!/usr/bin/env bash
# Opening scripts from a file manager while the program runs: each launch
# with a script hands it to the running program and ends, so one process
# keeps every window. A run that was killed leaves its socket behind; the
# next launch takes its place. Nothing reaches the terminal meanwhile.
set -euo pipefail
source "$TARVO_SOURCE_DIR/scripts/drive.sh"
scripts=$(mktemp -d /tmp/tarvo-scripts.XXXXXX)
trap 'drive_stop; rm -rf "$scripts"' EXIT

head='<?xml version="1.0" encoding="UTF-8"?><!DOCTYPE tarvoncsscript><tarvoscript version="1.0">'
for name in first second "third one"; do
    printf '%s<tarvotext><text>The %s script.</text></tarvotext></tarvoscript>' "$head" "$name" \
        >"$scripts/$name.tsc"
done
doc_windows() {
    xdotool search --onlyvisible --name '' getwindowname %@ 2>/dev/null | grep -c -E '\.tsc|Untitled' || true
}

drive_start "$TARVO_PROGRAM" "$scripts/first.tsc"
drive_window "first.tsc" >/dev/null || fail "the first launch shows no window"
socket=$DRIVE_TMP/runtime/tarvoscript.socket
[ -S "$socket" ] || fail "no socket in the runtime folder"
[ "$(stat -c %a "$socket")" = 600 ] || fail "the socket is open to others: $(stat -c %a "$socket")"

# A second launch with a script ends at once and leaves the script to the first.
status=0
drive_env timeout "$DRIVE_TIMEOUT" "$TARVO_PROGRAM" "$scripts/second.tsc" \
    >"$DRIVE_TMP/second.log" 2>&1 || status=$?
[ "$status" = 0 ] || fail "the second launch ended with status $status"
[ ! -s "$DRIVE_TMP/second.log" ] || fail "the second launch printed: $(cat "$DRIVE_TMP/second.log")"
drive_window "second.tsc" >/dev/null || fail "the running program did not open the second script"
kill -0 "$DRIVE_PID" || fail "the first program ended"
[ "$(doc_windows)" = 2 ] || fail "expected two document windows, found $(doc_windows)"
mkdir -p "$TARVO_BUILD_DIR/tests/output"
import -window root "$TARVO_BUILD_DIR/tests/output/tst_oneinstance-two-windows.png"

# A launch with no script only brings the program forward.
drive_env timeout "$DRIVE_TIMEOUT" "$TARVO_PROGRAM" >>"$DRIVE_TMP/second.log" 2>&1 ||
    fail "a plain launch did not end"
[ "$(doc_windows)" = 2 ] || fail "a plain launch opened a window: $(doc_windows)"
[ ! -s "$DRIVE_TMP/program.log" ] || fail "the program printed: $(cat "$DRIVE_TMP/program.log")"

# Killed, the program leaves its socket; the next launch runs on its own.
kill -9 "$DRIVE_PID"
wait "$DRIVE_PID" 2>/dev/null || true
[ -S "$socket" ] || fail "the killed program's socket is gone; nothing to replace"
env "${DRIVE_ENV[@]}" "$TARVO_PROGRAM" "$scripts/third one.tsc" </dev/null \
    >"$DRIVE_TMP/program.log" 2>&1 &
DRIVE_PID=$!
drive_window "third one.tsc" >/dev/null || fail "the launch after a crash shows no window"
kill -0 "$DRIVE_PID" || fail "the launch after a crash did not keep running"
[ ! -s "$DRIVE_TMP/program.log" ] || fail "the program printed: $(cat "$DRIVE_TMP/program.log")"
echo "one process, windows: first.tsc, second.tsc; after a crash: third one.tsc"
