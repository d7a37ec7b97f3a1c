#!/usr/bin/env bash
# Started where there is no display, the program cannot show a window: it
# says why on the terminal, although its debug log goes to the system log.
set -uo pipefail
out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$TARVO_PROGRAM" 2>&1 </dev/null)
status=$?
[ "$status" != 0 ] || { echo "FAIL: the program ran without a display" >&2; exit 1; }
grep -q "could not connect to display" <<<"$out" ||
    { echo "FAIL: the terminal was not told why: $out" >&2; exit 1; }
echo "without a display: status $status; $(head -n 1 <<<"$out")"
