#!/usr/bin/env bash
# Copying in the program and pasting into another program: the other program
# gets the words as plain text, never the script's markup, while the script
# itself travels under the program's own type.
set -euo pipefail
source "$TARVO_SOURCE_DIR/scripts/drive.sh"
trap drive_stop EXIT

line="Good evening & welcome <back>."
drive_start "$TARVO_PROGRAM"
window=$(drive_window "Untitled 1") || fail "no document window"
drive_type "$window" "$line" || fail "cannot type into the document window"
drive_click_picture "$window" "$TARVO_SOURCE_DIR/resources/ivo.pct" || fail "no V/O button"
drive_keys "$window" ctrl+a ctrl+c || fail "cannot select and copy"

clip() { xclip -o -selection clipboard -t "$1"; }
drive_until "the clipboard to hold the copy" clip text/plain >/dev/null || fail "nothing on the clipboard"
targets=$(clip TARGETS)
grep -qx 'application/x-tarvoscript' <<<"$targets" || fail "no script type among: $targets"
words=$(clip text/plain)
# The words as typed, then the line end around the V/O tag; no markup.
[ "$words" = "$line" ] || fail "plain text is '$words'"
[[ "$words" != *"<tarvo"* ]] || fail "plain text holds markup: $words"
script=$(clip application/x-tarvoscript)
[[ "$script" == "<tarvoscript><tarvotext><text>Good evening &amp; welcome &lt;back&gt;."* ]] ||
    fail "the script type does not hold the script: $script"
[[ "$script" == *"<type>V/O</type>"* ]] || fail "the script type lacks the V/O event: $script"

# Pasting back into the program brings the event with it.
drive_keys "$window" ctrl+End ctrl+v || fail "cannot paste"
drive_keys "$window" ctrl+a ctrl+c || fail "cannot copy again"
drive_until "the pasted event" test "$(clip application/x-tarvoscript | grep -o '<type>V/O</type>' | wc -l)" = 2 ||
    fail "the paste did not bring the event: $(clip application/x-tarvoscript)"
[ ! -s "$DRIVE_TMP/program.log" ] || fail "the program printed: $(cat "$DRIVE_TMP/program.log")"
echo "plain text: $words"
