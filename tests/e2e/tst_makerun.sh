#!/usr/bin/env bash
# `make run` as a newcomer types it, on a built tree: the program comes up
# and nothing is printed on the terminal, before or after it quits.
set -euo pipefail
source "$TARVO_SOURCE_DIR/scripts/drive.sh"
trap drive_stop EXIT
fail() {
    echo "FAIL: $*" >&2
    echo "--- make run printed:" >&2
    cat "$DRIVE_TMP/program.log" >&2 || true
    exit 1
}

# A make above this test (make test) must not lend this one its job slots.
unset MAKEFLAGS MFLAGS MAKELEVEL
drive_start make --no-print-directory -C "$TARVO_SOURCE_DIR" run BUILD="$TARVO_BUILD_DIR"
window=$(drive_window "Untitled 1") || fail "make run shows no window"
drive_keys "$window" ctrl+q || fail "cannot press Ctrl+Q"
drive_exit || fail "Ctrl+Q did not end make run"
[ "$DRIVE_STATUS" = 0 ] || fail "make run ended with status $DRIVE_STATUS"
[ ! -s "$DRIVE_TMP/program.log" ] || fail "make run printed something"
echo "make run printed nothing"
