#!/usr/bin/env bash
# Editing events from their boxes, end to end on a real X server: insert a
# DVE, REMOTE, ANCHOR and FONT event, right-click each box in the left
# column, fill in its dialog from the keyboard, OK, save, and read the file.
# Pictures of each dialog and of the edited boxes go beside the other tests'
# output.
set -euo pipefail
source "$TARVO_SOURCE_DIR/scripts/drive.sh"
trap drive_stop EXIT
out="$TARVO_BUILD_DIR/tests/output"
mkdir -p "$out"

drive_start "$TARVO_PROGRAM"
window=$(drive_window "Untitled 1") || fail "no document window"
drive_type "$window" "Good evening." || fail "cannot type into the document window"
for picture in idve iremote ianchor ifont; do
    # A click at the end of the right column makes it the active column again.
    drive_click "$window" 500 500
    drive_click_picture "$window" "$TARVO_SOURCE_DIR/resources/$picture.pct" ||
        fail "no $picture button"
done
drive_settle "$window"

# Each box has a coloured frame; its left edge, read down the left column,
# gives the boxes' tops in the order of their tags.
shot=$DRIVE_TMP/boxes.png
drive_snap "$window" "$shot"
mapfile -t tops < <(convert "$shot" -crop 1x420+20+125 +repage -colorspace gray -threshold 90% \
    -negate txt:- | awk -v last=-100 -F'[,:]' '/#FFFFFF|white/ { y = $2 + 125; if (y > last + 5) print y; last = y }')
[ "${#tops[@]}" = 4 ] || fail "expected four event boxes, found tops: ${tops[*]:-none}"

# Opens the dialog of the box with the given top, pictures it, then types.
edit() {
    local top=$1 title=$2 name=$3
    shift 3
    xdotool mousemove --window "$window" 150 $((top + 10)) click 3
    local dialog
    dialog=$(drive_window "$title") || fail "right-click on the box at $top opened no '$title'"
    drive_settle "$dialog"
    drive_snap "$dialog" "$out/dialog-$name.png"
    drive_focus "$dialog" || fail "the $title dialog takes no keys"
    local step
    for step in "$@"; do
        case $step in
        key:*) xdotool key --delay 40 ${step#key:} ;;
        *) xdotool type --delay 20 "$step" ;;
        esac
    done
    drive_snap "$dialog" "$out/dialog-$name-filled.png"
    xdotool key Return
    drive_gone "$title" || fail "OK did not close '$title'"
}

edit "${tops[0]}" "DVE Edit" dve "12:30" key:Tab "Rock & Roll <live>"
edit "${tops[1]}" "REMOTE Edit" remote "1:3"
edit "${tops[2]}" "ANCHOR Edit" anchor "0:45" key:Tab "key:Down Down Down" key:Tab "Kim Lee"
edit "${tops[3]}" "FONT Edit" font "0:05" key:Tab key:Down key:Tab "Lower third" key:Tab "Reporter"
drive_settle "$window"
drive_snap "$window" "$out/edited-boxes.png"

drive_keys "$window" ctrl+s || fail "cannot press Ctrl+S"
dialog=$(drive_window "Save your script...") || fail "no save dialog"
drive_type "$dialog" "edited" || fail "cannot type into the save dialog"
drive_keys "$dialog" Return || fail "cannot press Return in the save dialog"
drive_gone "Save your script..." || fail "the save dialog stays open"
drive_keys "$window" ctrl+q || fail "cannot press Ctrl+Q"
drive_exit || fail "Ctrl+Q did not quit"

saved="$DRIVE_TMP/home/Documents/edited.tsc"
[ -f "$saved" ] || fail "no file $saved"
script=$(cat "$saved")
xmllint --noout "$saved" || fail "the file is not well-formed XML"
for record in \
    '<tarvoobj><type>DVE</type><duration>12:30</duration><note>Rock &amp; Roll &lt;live&gt;</note><dvelabel>SNG</dvelabel><dveindex>0</dveindex></tarvoobj>' \
    '<tarvoobj><type>REMOTE</type><duration>1:30</duration><note></note><remotelabel>SNG</remotelabel><remoteindex>0</remoteindex></tarvoobj>' \
    '<tarvoobj><type>ANCHOR</type><duration>0:45</duration><anchorname>Kim Lee</anchorname><note></note><anchorlabel>Weather</anchorlabel><anchorindex>3</anchorindex></tarvoobj>' \
    '<tarvoobj><type>FONT</type><time>0:05</time><template>1</template><field><number>0</number><text>Lower third</text></field><field><number>1</number><text>Reporter</text></field></tarvoobj>'; do
    [[ "$script" == *"$record"* ]] || fail "the file does not hold $record: $script"
done
echo "saved: $script"
