#!/usr/bin/env bash
# A user's first script, end to end on a real X server: type a line, insert a
# V/O event from the toolbar, save through the save dialog, quit with Ctrl+Q,
# then read the file the program wrote.
set -euo pipefail
source "$TARVO_SOURCE_DIR/scripts/drive.sh"
trap drive_stop EXIT

line="Good evening, this is the news."
drive_start "$TARVO_PROGRAM"
window=$(drive_window "Untitled 1") || fail "no document window"
drive_type "$window" "$line" || fail "cannot type into the document window"
drive_click_picture "$window" "$TARVO_SOURCE_DIR/resources/ivo.pct" || fail "no V/O button"

drive_keys "$window" ctrl+s || fail "cannot press Ctrl+S"
dialog=$(drive_window "Save your script...") || fail "no save dialog"
# The dialog opens in the Documents folder with the suggested name selected
# in the name field; typing replaces it, and the program adds the extension.
drive_type "$dialog" "evening news" || fail "cannot type into the save dialog"
drive_keys "$dialog" Return || fail "cannot press Return in the save dialog"
drive_gone "Save your script..." || fail "the save dialog stays open"
drive_window "evening news.tsc" >/dev/null || fail "the window is not titled after its file"

drive_keys "$window" ctrl+q || fail "cannot press Ctrl+Q"
drive_exit || fail "Ctrl+Q did not quit"
[ "$DRIVE_STATUS" = 0 ] || fail "the program ended with status $DRIVE_STATUS"

saved="$DRIVE_TMP/home/Documents/evening news.tsc"
[ -f "$saved" ] || fail "no file $saved"
script=$(cat "$saved")
head='<?xml version="1.0" encoding="UTF-8"?><!DOCTYPE tarvoncsscript><tarvoscript version="1.0">'
[[ "$script" == "$head"* ]] || fail "the file does not start with the script head: $script"
[[ "$script" == *"<tarvotext><text>$line</text></tarvotext><tarvoobj><tarvoobj><type>V/O</type>"* ]] ||
    fail "the file does not hold the typed line followed by a V/O event tag: $script"
[[ "$script" == *"</tarvoscript>" ]] || fail "the file does not end with the script's end: $script"
xmllint --noout "$saved" || fail "the file is not well-formed XML"
echo "saved: $script"
