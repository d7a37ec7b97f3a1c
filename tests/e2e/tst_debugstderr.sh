#!/usr/bin/env bash
# Where there is no system log to read, --debug-stderr shows the debug log on
# the terminal: here, the preference the program cannot use is named there.
# (tst_makerun shows that without it the terminal stays quiet.)
set -uo pipefail
tmp=$(mktemp -d /tmp/tarvo-stderr.XXXXXX)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$tmp"' EXIT
mkdir -p "$tmp/config" "$tmp/home"
printf 'DefaultWPM\nfast\n' >"$tmp/config/TarvoScript.ini"

env -u TARVOSCRIPT_DEBUG_STDERR HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/config" \
    XDG_RUNTIME_DIR= QT_QPA_PLATFORM=offscreen "$TARVO_PROGRAM" --debug-stderr </dev/null \
    >"$tmp/out.log" 2>&1 &
pid=$!
# Up to 60 s, while the program runs.
for _ in $(seq 600); do
    grep -qF 'DefaultWPM "fast" is not valid' "$tmp/out.log" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
grep -qF 'DefaultWPM "fast" is not valid' "$tmp/out.log" ||
    { echo "FAIL: the line is not on stderr: $(cat "$tmp/out.log")" >&2; exit 1; }
echo "on stderr: $(grep -F 'DefaultWPM' "$tmp/out.log")"
