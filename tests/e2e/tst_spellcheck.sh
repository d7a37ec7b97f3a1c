#!/usr/bin/env bash
# Spelling end to end on a real X server with the system's English
# dictionary: type misspelled words around an event tag, open the spelling
# window from the toolbar, take the first guess for each word with "Use this
# word", save, and read the corrected words back from the file.
set -euo pipefail
source "$TARVO_SOURCE_DIR/scripts/drive.sh"
trap drive_stop EXIT
shots=${TARVO_SHOTS:-$TARVO_BUILD_DIR/tests/output/spellcheck}
mkdir -p "$shots"

drive_start "$TARVO_PROGRAM"
window=$(drive_window "Untitled 1") || fail "no document window"
drive_type "$window" "Good evning, the goverment " || fail "cannot type"
drive_click_picture "$window" "$TARVO_SOURCE_DIR/resources/ivo.pct" || fail "no V/O button"
drive_type "$window" "will recieve the wrold." || fail "cannot type after the tag"

drive_click_picture "$window" "$TARVO_SOURCE_DIR/resources/spellingicon.pct" ||
    fail "no SpellCheck button"
drawer=$(drive_window "Spellchecking") || fail "no spelling window"
drive_settle "$drawer" || fail "the spelling window keeps changing"
import -window root "$shots/1-first-word.png"

# "Use this word" stands at 9,256 (181 by 20) in the spelling window.
# Each click moves the window on to the next word (the last to none left):
# the next click waits for that, and for the window to be drawn. The pointer
# rests on the button first, so its hover look is no change.
xdotool mousemove --window "$drawer" 100 266 || fail "cannot point at Use this word"
drive_settle "$drawer" || fail "the spelling window keeps changing"
for word in 1 2 3 4; do
    drive_snap "$drawer" "$DRIVE_TMP/before-click.png" || fail "cannot see the spelling window"
    drive_click "$drawer" 100 266 || fail "cannot click Use this word"
    drive_until "the spelling window to move on from word $word" \
        drive_changed "$drawer" "$DRIVE_TMP/before-click.png" ||
        fail "Use this word leaves the spelling window as it was (word $word)"
    drive_settle "$drawer" || fail "the spelling window keeps changing"
done
import -window root "$shots/2-all-done.png"

# "Done" closes it, and the document window has the keyboard again.
drive_click "$drawer" 240 267 || fail "cannot click Done"
drive_gone "Spellchecking" || fail "Done leaves the spelling window open"
drive_until "the document window to have the keyboard" drive_haskeyboard "$window" ||
    fail "the document window did not get the keyboard back"
# Also when that click is the first in the spelling window: it was still on
# its way to giving that window the keyboard.
drive_click_picture "$window" "$TARVO_SOURCE_DIR/resources/spellingicon.pct" ||
    fail "no SpellCheck button after Done"
drawer=$(drive_window "Spellchecking") || fail "no spelling window the second time"
drive_click "$drawer" 240 267 || fail "cannot click Done the second time"
drive_gone "Spellchecking" || fail "Done leaves the second spelling window open"
drive_until "the document window to have the keyboard" drive_haskeyboard "$window" ||
    fail "the document window did not get the keyboard back after the second Done"

drive_keys "$window" ctrl+s || fail "cannot press Ctrl+S"
dialog=$(drive_window "Save your script...") || fail "no save dialog"
drive_type "$dialog" "spelled" || fail "cannot type into the save dialog"
drive_keys "$dialog" Return || fail "cannot press Return in the save dialog"
drive_gone "Save your script..." || fail "the save dialog stays open"
drive_keys "$window" ctrl+q || fail "cannot press Ctrl+Q"
drive_exit || fail "Ctrl+Q did not quit"

saved="$DRIVE_TMP/home/Documents/spelled.tsc"
[ -f "$saved" ] || fail "no file $saved"
script=$(cat "$saved")
[[ "$script" == *"<text>Good evening, the government </text></tarvotext><tarvoobj><tarvoobj><type>V/O</type>"* ]] ||
    fail "the words before the tag are not corrected, or the tag is lost: $script"
[[ "$script" == *"will receive the world.</text>"* ]] ||
    fail "the words after the tag are not corrected: $script"
echo "saved: $script"
