#!/usr/bin/env bash
# The command line as a terminal user meets it. --help and --version answer
# on standard output and end with status 0 before any window, with no
# display at all; an unknown option is refused on standard error with a
# status other than 0; a script whose name starts with "-" opens after
# "--". A script that is not there opens a message that names it, its path
# and the reason, at the launch and when a later launch hands it over.
set -euo pipefail
source "$TARVO_SOURCE_DIR/scripts/drive.sh"
bare=$(mktemp -d /tmp/tarvo-cmdline.XXXXXX)
trap 'drive_stop; rm -rf "$bare"' EXIT
out="$TARVO_BUILD_DIR/tests/output/launch"
mkdir -p "$out" "$bare/config" "$bare/home"

version=$(sed -n 's/^project(TarvoScript VERSION \([0-9.]*\).*/\1/p' "$TARVO_SOURCE_DIR/CMakeLists.txt")
[ -n "$version" ] || fail "no version in CMakeLists.txt"

# No display, no platform chosen, no runtime folder: nothing to show a
# window on, nothing to hand over to.
terminal() {
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u TARVOSCRIPT_DEBUG_STDERR \
        HOME="$bare/home" XDG_CONFIG_HOME="$bare/config" XDG_RUNTIME_DIR= \
        timeout 20 "$TARVO_PROGRAM" "$@" </dev/null >"$bare/stdout" 2>"$bare/stderr" || status=$?
}

for option in --help -h; do
    terminal "$option"
    [ "$status" = 0 ] || fail "$option ended with status $status: $(cat "$bare/stderr")"
    [ ! -s "$bare/stderr" ] || fail "$option wrote to standard error: $(cat "$bare/stderr")"
    head -n 1 "$bare/stdout" | grep -qxF 'Usage: tarvoscript [OPTION]... [--] [SCRIPT]...' ||
        fail "$option printed: $(cat "$bare/stdout")"
    for word in --help --version --debug-stderr '  -- '; do
        grep -qF -- "$word" "$bare/stdout" || fail "$option does not tell of $word"
    done
done
cp "$bare/stdout" "$out/help.txt"

terminal --version
[ "$status" = 0 ] || fail "--version ended with status $status: $(cat "$bare/stderr")"
[ ! -s "$bare/stderr" ] || fail "--version wrote to standard error: $(cat "$bare/stderr")"
[ "$(cat "$bare/stdout")" = "Tarvo Script $version" ] ||
    fail "--version printed: $(cat "$bare/stdout")"

# Help comes first whatever follows, and reads no settings.
terminal --help "$bare/not there.tsc"
[ "$status" = 0 ] && grep -q '^Usage:' "$bare/stdout" || fail "--help with a script did not help"
[ ! -e "$bare/config/TarvoScript.ini" ] || fail "--help made a settings file"

for option in --bogus -x --odd.tsc; do
    terminal "$option"
    [ "$status" != 0 ] || fail "$option was taken"
    [ ! -s "$bare/stdout" ] || fail "$option wrote to standard output: $(cat "$bare/stdout")"
    grep -qxF "tarvoscript: unknown option '$option'" "$bare/stderr" ||
        fail "$option is not named on standard error: $(cat "$bare/stderr")"
    grep -qxF "To open a script of that name: tarvoscript -- $option" "$bare/stderr" ||
        fail "the refusal of $option does not show the way to a script of that name"
    ! grep -q 'display' "$bare/stderr" || fail "$option got as far as the display"
done
echo "refused: status $status; $(head -n 1 "$bare/stderr")"

# A missing script at the launch: a message naming it and the reason, then
# the empty window. The debug log, here on standard error, keeps the text of
# every message shown.
missing=/nonexistent-tarvo/missing.tsc
drive_start "$TARVO_PROGRAM" --debug-stderr "$missing"
box=$(drive_window "Error Reading Script") || fail "the missing script gives no message"
said() {
    grep -F "Message: Error Reading Script: " "$DRIVE_TMP/program.log" | grep -F -- "$1"
}
text=$(said '"missing.tsc"') || fail "no message names missing.tsc"
grep -qF 'Error: Failed to open script file "missing.tsc".' <<<"$text" ||
    fail "the message does not name the file: $text"
grep -qF "\"$missing\": No such file or directory." <<<"$text" ||
    fail "the message does not give the path and the reason: $text"
drive_settle "$box"
drive_snap "$box" "$out/missing.png"
drive_keys "$box" Return || fail "cannot close the message"
drive_window "Untitled 1" >/dev/null || fail "no empty window after the message"

# A later launch hands its missing script over: the running program says so.
handed=/nonexistent-tarvo/handed.tsc
drive_env timeout "$DRIVE_TIMEOUT" "$TARVO_PROGRAM" "$handed" >"$DRIVE_TMP/second.log" 2>&1 ||
    fail "the second launch failed: $(cat "$DRIVE_TMP/second.log")"
[ ! -s "$DRIVE_TMP/second.log" ] || fail "the second launch printed: $(cat "$DRIVE_TMP/second.log")"
box=$(drive_window "Error Reading Script") || fail "the handed-over missing script gives no message"
text=$(said '"handed.tsc"') || fail "no message names handed.tsc"
grep -qF 'Error: Failed to open script file "handed.tsc".' <<<"$text" &&
    grep -qF "\"$handed\": No such file or directory." <<<"$text" ||
    fail "the handed-over message does not name the file and the reason: $text"
drive_settle "$box"
drive_snap "$box" "$out/handed.png"
drive_keys "$box" Return || fail "cannot close the second message"
drive_gone "Error Reading Script" || fail "the message stays"

# A script whose name starts with "-" opens after "--", handed over too.
head='<?xml version="1.0" encoding="UTF-8"?><!DOCTYPE tarvoncsscript><tarvoscript version="1.0">'
printf '%s<tarvotext><text>Odd name.</text></tarvotext></tarvoscript>' "$head" \
    >"$DRIVE_TMP/home/--odd.tsc"
(cd "$DRIVE_TMP/home" && drive_env timeout "$DRIVE_TIMEOUT" "$TARVO_PROGRAM" -- --odd.tsc) \
    >"$DRIVE_TMP/third.log" 2>&1 || fail "the launch with -- failed: $(cat "$DRIVE_TMP/third.log")"
drive_window "--odd.tsc" >/dev/null || fail "-- --odd.tsc did not open the script"
kill -0 "$DRIVE_PID" || fail "the program ended"
echo "help, version, refusal and missing scripts as expected; messages in $out"
