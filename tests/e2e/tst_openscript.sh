#!/usr/bin/env bash
# Opening a saved script with events on a real X server: the window shows
# every event box in the left column beside its tag as soon as it appears,
# before anything is typed, scrolled or resized.
set -euo pipefail
source "$TARVO_SOURCE_DIR/scripts/drive.sh"
trap drive_stop EXIT
out="$TARVO_BUILD_DIR/tests/output"
mkdir -p "$out"

script=$(mktemp -d /tmp/tarvo-open.XXXXXX)
trap 'drive_stop; rm -rf "$script"' EXIT
head='<?xml version="1.0" encoding="UTF-8"?><!DOCTYPE tarvoncsscript><tarvoscript version="1.0">'
vo='<tarvoobj><tarvoobj><type>V/O</type><clip><name>harbour.mov</name><duration>0:12</duration></clip></tarvoobj></tarvoobj>'
sot='<tarvoobj><tarvotext><text>bridge crews</text></tarvotext><tarvoobj><type>SOT</type><clip><name>crews.mov</name><duration>0:20</duration></clip></tarvoobj></tarvoobj>'
font='<tarvoobj><tarvoobj><type>FONT</type><time>0:05</time><template>0</template><field><number>0</number><text>Mayor Ann Lee</text></field></tarvoobj></tarvoobj>'
printf '%s' "$head<tarvotext><text>Good evening.</text></tarvotext>$vo<tarvotext><text>The bridge opened today.</text></tarvotext>$sot<tarvotext><text>The mayor spoke.</text></tarvotext>$font</tarvoscript>" \
    >"$script/evening.tsc"

# Started with the script, as a file manager starts it.
drive_start "$TARVO_PROGRAM" "$script/evening.tsc"
opened=$(drive_window "evening.tsc") || fail "the script did not open"
drive_settle "$opened" || fail "the window does not settle"
drive_snap "$opened" "$out/openscript.png"

# The left column (left of the divider at 298, below the captions): white
# when no box is drawn. Event boxes have coloured labels.
coloured=$(convert "$out/openscript.png" -crop 280x300+10+110 +repage -fuzz 10% -fill white \
    -opaque white -format '%[fx:mean]' info:)
awk -v m="$coloured" 'BEGIN { exit !(m < 0.97) }' ||
    fail "the left column is blank after opening (mean $coloured)"
echo "left column mean brightness $coloured"
