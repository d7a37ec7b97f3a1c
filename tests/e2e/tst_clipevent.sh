#!/usr/bin/env bash
# A clip event with a real movie, end to end on a real X server: insert a SOT,
# Shift-click its box, choose a movie made here by ffmpeg, step the player,
# set the poster frame, OK, save, quit; open the script again, show the
# thumbnails, then click the box to preview the clip and hear it (on a silent
# sound output of the test's own). Screenshots of each
# step are left in the build's test output.
set -euo pipefail
source "$TARVO_SOURCE_DIR/scripts/drive.sh"
trap drive_stop EXIT
out="$TARVO_BUILD_DIR/tests/output/clipevent"
mkdir -p "$out"

drive_start "$TARVO_PROGRAM"
movie="$DRIVE_TMP/home/evening clip.mov"
ffmpeg -v error -nostdin -y -f lavfi -i testsrc=duration=45:size=160x120:rate=5 \
    -f lavfi -i sine=frequency=440:duration=45 \
    -c:v mjpeg -q:v 5 -c:a pcm_s16le -f mov "$movie" || fail "ffmpeg cannot make the test movie"

window=$(drive_window "Untitled 1") || fail "no document window"
drive_type "$window" "Tonight the news." || fail "cannot type"
drive_click_picture "$window" "$TARVO_SOURCE_DIR/resources/isot.pct" || fail "no SOT button"
drive_settle "$window"

# The SOT box stands at the top of the left column, beside the tag.
drive_focus "$window" || fail "the window takes no keys"
xdotool mousemove --window "$window" 150 175 keydown shift click 1 keyup shift
dialog=$(drive_window "SOT Edit") || fail "Shift-click on the SOT box opens no dialog"
drive_click "$dialog" 59 86 # Choose Video
chooser=$(drive_window "Please select a QuickTime movie or .dv stream file.") ||
    fail "Choose Video opens no file dialog"
drive_type "$chooser" "$movie" || fail "cannot type into the file dialog"
drive_keys "$chooser" Return || fail "cannot press Return in the file dialog"
drive_gone "Please select a QuickTime movie or .dv stream file." || fail "the file dialog stays open"
for _ in 1 2 3 4 5 6 7 8 9 10; do
    drive_click "$dialog" 316 350 # step forward
done
drive_click "$dialog" 101 375 # Set Poster
drive_settle "$dialog"
drive_snap "$dialog" "$out/1-dialog.png"
drive_click "$dialog" 282 381 # OK
drive_gone "SOT Edit" || fail "OK leaves the dialog open"
drive_settle "$window"
drive_snap "$window" "$out/2-window.png"

drive_keys "$window" ctrl+s || fail "cannot press Ctrl+S"
saver=$(drive_window "Save your script...") || fail "no save dialog"
drive_type "$saver" "clip news" || fail "cannot type into the save dialog"
drive_keys "$saver" Return || fail "cannot press Return in the save dialog"
drive_window "clip news.tsc" >/dev/null || fail "the window is not titled after its file"
drive_keys "$window" ctrl+q || fail "cannot press Ctrl+Q"
drive_exit || fail "Ctrl+Q did not quit"

saved="$DRIVE_TMP/home/Documents/clip news.tsc"
script=$(cat "$saved") || fail "no file $saved"
[[ "$script" == *"<name>evening clip.mov</name>"* ]] || fail "the movie's name is not stored: $script"
stored='<duration>0:45</duration><frames>225</frames><seconds>45</seconds><thumbpos>[1-9]</thumbpos><thumbdata>/9j/'
[[ "$script" =~ $stored ]] || fail "length, poster time and thumbnail are not stored: $script"
xmllint --noout "$saved" || fail "the file is not well-formed XML"

# Opened again, in the thumbnail view the box shows the poster frame.
HOME=$DRIVE_TMP/home XDG_CONFIG_HOME=$DRIVE_TMP/config XDG_DATA_HOME=$DRIVE_TMP/data \
    XDG_CACHE_HOME=$DRIVE_TMP/cache XDG_RUNTIME_DIR=$DRIVE_TMP/runtime \
    QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 LANG=C.UTF-8 \
    "$TARVO_PROGRAM" "$saved" </dev/null >>"$DRIVE_TMP/program.log" 2>&1 &
DRIVE_PID=$!
window=$(drive_window "clip news.tsc") || fail "the saved script does not open"
drive_settle "$window"
# Options has no key of its own: open File, then go right to it.
drive_menu "$window" alt+f Right Right Down Return || fail "cannot choose View Thumbs"
# The thumbnail's 160 x 120 area shows the test pattern, not the note icon.
thumbnail() {
    drive_snap "$window" "$out/3-thumbnails.png" || return 1
    colours=$(convert "$out/3-thumbnails.png" -crop 160x120+130+185 +repage -colors 16 -unique-colors txt:- | wc -l)
    [ "$colours" -gt 6 ]
}
drive_until "the box to show its thumbnail" thumbnail || fail "the box shows no thumbnail ($colours colours)"
drive_settle "$window"
drive_snap "$window" "$out/3-thumbnails.png"

# Shift and a click on a clip that has a movie plays it in the preview window.
drive_sound_start || fail "no sound server"
before=$(drive_shown)
drive_focus "$window" || fail "the window takes no keys"
xdotool mousemove --window "$window" 150 175 keydown shift click 1 keyup shift
preview=$(drive_until "the preview window" drive_newwindow "$before" >/dev/null && drive_newwindow "$before") ||
    fail "a click on the SOT box opens no preview"
playing() { [ "$(drive_sound_streams)" = 1 ]; }
drive_until "the preview to play sound" playing || fail "the preview plays no sound"
drive_snap "$preview" "$out/4-preview.png"
echo "screenshots in $out"
