#!/usr/bin/env bash
# Opening scripts from a file manager while the program runs: each launch
# with a script hands it to the running program and ends, so one process
# keeps every window, also when the program is busy or the launch names 300
# scripts. A run that was killed leaves its socket behind; the next launch
# takes its place. Nothing reaches the terminal meanwhile.
set -euo pipefail
source "$TARVO_SOURCE_DIR/scripts/drive.sh"
scripts=$(mktemp -d /tmp/tarvo-scripts.XXXXXX)
trap 'drive_stop; rm -rf "$scripts"' EXIT

head='<?xml version="1.0" encoding="UTF-8"?><!DOCTYPE tarvoncsscript><tarvoscript version="1.0">'
for name in first second "third one" busy; do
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

# A busy program (here stopped: it reads nothing from its socket) is waited
# for. The launch's connection waits in the socket's queue, the launch neither
# gives up nor runs on its own, and once the program answers the script opens
# there.
queued() {
    ss -xlH src "$socket" | awk '$3 > 0 { found = 1 } END { exit !found }'
}
kill -STOP "$DRIVE_PID"
drive_env timeout "$DRIVE_TIMEOUT" "$TARVO_PROGRAM" "$scripts/busy.tsc" \
    >"$DRIVE_TMP/busy.log" 2>&1 &
waiting=$!
drive_until "the launch to wait for the busy program" queued ||
    { kill -CONT "$DRIVE_PID"; fail "the launch did not reach the busy program"; }
kill -0 "$waiting" || { kill -CONT "$DRIVE_PID"; fail "the launch did not wait for the busy program"; }
kill -CONT "$DRIVE_PID"
status=0
wait "$waiting" || status=$?
[ "$status" = 0 ] || fail "the launch that waited ended with status $status: $(cat "$DRIVE_TMP/busy.log")"
drive_window "busy.tsc" >/dev/null || fail "the busy program did not open the script"
[ "$(doc_windows)" = 3 ] || fail "expected three document windows, found $(doc_windows)"

# 300 scripts at one launch (a multi-select "Open with") all go over at once.
mkdir "$scripts/many"
for i in $(seq -w 1 300); do
    printf '%s<tarvotext><text>Script %s.</text></tarvotext></tarvoscript>' "$head" "$i" \
        >"$scripts/many/s$i.tsc"
done
status=0
drive_env timeout "$DRIVE_TIMEOUT" "$TARVO_PROGRAM" "$scripts"/many/*.tsc \
    >"$DRIVE_TMP/many.log" 2>&1 || status=$?
[ "$status" = 0 ] || fail "the launch of 300 scripts ended with status $status"
all_open() { [ "$(doc_windows)" = 303 ]; }
drive_until "300 more windows" all_open || fail "expected 303 document windows, found $(doc_windows)"
kill -0 "$DRIVE_PID" || fail "the first program ended"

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
echo "one process, windows: first.tsc, second.tsc, busy.tsc (waited for), 300 more; after a crash: third one.tsc"
