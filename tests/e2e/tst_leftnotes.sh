#!/usr/bin/env bash
# Notes and an event in a left field, end to end on a real X server: open a
# script, click into the first tag's field, type notes, insert a FONT event
# from the field's Enter list (Ctrl+Return), which goes after the tag's main
# event, save, and open the file again.
# The window hears of each step from the field: the title shows the unsaved
# change, the toolbar offers only what a left field takes, and the fields
# below move down as the first grows.
set -euo pipefail
source "$TARVO_SOURCE_DIR/scripts/drive.sh"
trap drive_stop EXIT
out="$TARVO_BUILD_DIR/tests/output"
mkdir -p "$out"

folder=$(mktemp -d /tmp/tarvo-leftnotes.XXXXXX)
trap 'drive_stop; rm -rf "$folder"' EXIT
cp "$TARVO_SOURCE_DIR/fuzz/corpus/script/every-kind.tsc" "$folder/news.tsc"

# The top of the first clip box (the V/O's red frame) in the left column.
firstclip() {
    convert "$1" -crop 1x400+14+130 +repage txt:- |
        awk -F'[,:]' '/#FF0000/ && !found { print $2 + 130; found = 1 }'
}

drive_start "$TARVO_PROGRAM" "$folder/news.tsc"
window=$(drive_window "news.tsc") || fail "the script did not open"
drive_settle "$window"
drive_snap "$window" "$DRIVE_TMP/before.png"
before=$(firstclip "$DRIVE_TMP/before.png")
[ -n "$before" ] || fail "no clip box in the left column"

# The end of the first field's notes ("open on anchor").
drive_focus "$window" || fail "the window takes no keys"
drive_click "$window" 250 173
drive_type "$window" " then the notes" || fail "cannot type into the left field"
drive_window 'news.tsc\*' >/dev/null || fail "the title does not show the unsaved notes"

list=$(drive_opens "$window" ctrl+Return) || fail "Ctrl+Return opened no list"
drive_settle "$list"
drive_focus "$list" || fail "the list takes no keys"
xdotool key --delay 80 Down Return # CANCEL...., then Font
drive_gone "Insert Event" || fail "the list stays open"
drive_settle "$window"
drive_snap "$window" "$out/leftnotes-font.png"
after=$(firstclip "$out/leftnotes-font.png")
[ -n "$after" ] && [ "$after" -gt "$before" ] ||
    fail "the fields below did not move down for the FONT box ($before, then ${after:-none})"

drive_keys "$window" ctrl+s || fail "cannot press Ctrl+S"
drive_window "news.tsc" >/dev/null || fail "saving left the title marked"
drive_keys "$window" ctrl+q || fail "cannot press Ctrl+Q"
drive_exit || fail "Ctrl+Q did not quit"

# The FONT goes after the tag's main event (the ANCHOR), not before it.
script=$(cat "$folder/news.tsc")
notes='<tarvotext><text>open on anchor then the notes'
font='<tarvoobj><type>FONT</type></tarvoobj>'
[[ "$script" == *"<tarvoobj>$notes"*"<anchorindex>2</anchorindex></tarvoobj>$font</tarvoobj>"* ]] ||
    fail "the first tag does not hold the notes, the ANCHOR and then the FONT event: $script"
xmllint --noout "$folder/news.tsc" || fail "the file is not well-formed XML"

drive_stop
drive_start "$TARVO_PROGRAM" "$folder/news.tsc"
window=$(drive_window "news.tsc") || fail "the saved script did not open"
drive_settle "$window"
drive_snap "$window" "$out/leftnotes-reopened.png"
[ "$(firstclip "$out/leftnotes-reopened.png")" = "$after" ] ||
    fail "the reopened script's left column differs from the saved one's"
echo "saved and reopened: $notes$font"
