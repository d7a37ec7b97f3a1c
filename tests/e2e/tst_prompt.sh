#!/usr/bin/env bash
# Prompting a typed script on a real X server: the Prompt button opens the
# full-screen "Tarvo Prompt" window, the text scrolls, the space key pauses
# it, Escape closes it and gives the document window the keyboard back, and
# Prompt opens a fresh one. Pictures of the prompter are left in the tests'
# output folder.
set -euo pipefail
source "$TARVO_SOURCE_DIR/scripts/drive.sh"
trap drive_stop EXIT
out="$TARVO_BUILD_DIR/tests/output"
mkdir -p "$out"
# Whether the prompt area (below the bar with its clock) differs between two pictures.
differ() {
    local pixels
    convert "$1" -crop +0+50 +repage "$DRIVE_TMP/area-1.png"
    convert "$2" -crop +0+50 +repage "$DRIVE_TMP/area-2.png"
    pixels=$(compare -metric AE "$DRIVE_TMP/area-1.png" "$DRIVE_TMP/area-2.png" null: 2>&1) || true
    [ "$pixels" != 0 ]
}
# Whether the prompt area shows any words (white on black).
showswords() {
    drive_snap "$prompt" "$1" || return 1
    [ "$(convert "$1" -crop +0+50 +repage -threshold 50% -format '%[fx:maxima]' info:)" = 1 ]
}
# Whether the prompt area moved since the last picture (left in $1).
moved() {
    drive_snap "$prompt" "$2" && differ "$1" "$2"
}
# Whether the bar with the clock (the top 50 pixels) changed since the
# picture in $1; the new picture is left in $2.
ticked() {
    local pixels
    drive_snap "$prompt" "$2" || return 1
    convert "$1" -crop x50+0+0 +repage "$DRIVE_TMP/bar-1.png"
    convert "$2" -crop x50+0+0 +repage "$DRIVE_TMP/bar-2.png"
    pixels=$(compare -metric AE "$DRIVE_TMP/bar-1.png" "$DRIVE_TMP/bar-2.png" null: 2>&1) || true
    [ "$pixels" != 0 ]
}
# Whether the prompt area stands still from one picture to the next.
stands() {
    drive_snap "$prompt" "$2" || return 1
    ! differ "$1" "$2" || { mv "$2" "$1"; return 1; }
}

drive_start "$TARVO_PROGRAM"
window=$(drive_window "Untitled 1") || fail "no document window"
tool() { drive_click_picture "$window" "$TARVO_SOURCE_DIR/resources/$1.pct" || fail "no $1 button"; }
drive_type "$window" "Good evening. Our top story tonight: the river has broken its banks." || fail "cannot type"
tool ivo
drive_type "$window" "Pictures from the town centre this afternoon, where the water rose a metre in an hour." ||
    fail "cannot type"
tool isot
drive_type "$window" "The mayor spoke to reporters. Our reporter joins us live from the bridge." ||
    fail "cannot type"

tool prompticon
prompt=$(drive_window "Tarvo Prompt") || fail "Prompt opened no prompter"
read -r width height <<<"$(xdotool getwindowgeometry "$prompt" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\)/\1 \2/p')"
[ "$width" = 1280 ] && [ "$height" = 1024 ] || fail "the prompter is ${width}x$height, not full screen"

drive_keys "$prompt" 8 || fail "cannot press 8"
drive_until "the words to show" showswords "$out/prompter-scrolling-1.png" ||
    fail "the prompter shows no words"
drive_until "the text to scroll" moved "$out/prompter-scrolling-1.png" "$out/prompter-scrolling-2.png" ||
    fail "the text does not scroll"

drive_keys "$prompt" space || fail "cannot press space"
drive_snap "$prompt" "$out/prompter-paused.png"
drive_until "the text to stop" stands "$out/prompter-paused.png" "$out/prompter-paused-later.png" ||
    fail "the text goes on moving while paused"
# Still once the clock in the bar has moved on: the prompter is drawing,
# and the text stands.
drive_until "the clock to move on" ticked "$out/prompter-paused.png" "$out/prompter-paused-later.png" ||
    fail "the clock does not move while paused"
differ "$out/prompter-paused.png" "$out/prompter-paused-later.png" && fail "the text moves while paused"

drive_keys "$prompt" Escape || fail "cannot press Escape"
drive_gone "Tarvo Prompt" || fail "Escape did not close the prompter"

# The document window takes the keyboard back by itself, although no window
# manager hands it back: its event buttons are usable again without a click.
drive_until "the document window to have the keyboard" drive_haskeyboard "$window" ||
    fail "the document window did not get the keyboard back"
drive_settle "$window"
tool prompticon
prompt=$(drive_window "Tarvo Prompt") || fail "Prompt after Escape opened no prompter"
drive_keys "$prompt" Escape || fail "cannot press Escape"
drive_gone "Tarvo Prompt" || fail "the second prompter did not close"
echo "prompted, paused and closed twice"
