#!/usr/bin/env bash
# Printing end to end on a real X server: type a short script with a V/O
# event, print it with Ctrl+P through the print dialog to its PDF file, then
# again with Print Compressed from the File menu, and read both files back.
set -euo pipefail
source "$TARVO_SOURCE_DIR/scripts/drive.sh"
trap drive_stop EXIT
output="$TARVO_BUILD_DIR/tests/output"
mkdir -p "$output"

# The PDF file the dialog suggests: the untitled script's name in the default
# script folder, or in the home folder.
printed() {
    find "$DRIVE_TMP/home" -name "Untitled 1.pdf" | head -n 1
}

printedready() {
    local pdf
    pdf=$(printed)
    [ -n "$pdf" ] && pdfinfo "$pdf" >/dev/null
}

# Prints through the dialog the keys open; Return prints to the suggested file.
print_with() {
    local dialog
    find "$DRIVE_TMP/home" -name "Untitled 1.pdf" -delete
    dialog=$(drive_opens "$window" "$@") || return 1
    [ "$(xdotool getwindowname "$dialog")" = Print ] || drive_fail "no print dialog" || return 1
    drive_settle "$dialog" && drive_snap "$dialog" "$output/tst_printscript-dialog.png"
    drive_keys "$dialog" Return || return 1
    drive_until "the printed file" printedready
}

# The distance from the top of one word's line to the next's.
gap() {
    pdftotext -bbox "$1" - | awk -v a="$2" -v b="$3" '
        index($0, ">" a "<") { split($0, f, "\""); ya = f[4] }
        index($0, ">" b "<") { split($0, f, "\""); yb = f[4] }
        END { printf "%d\n", yb - ya + 0.5 }'
}

drive_start "$TARVO_PROGRAM"
window=$(drive_window "Untitled 1") || fail "no document window"
drive_type "$window" "Good evening." || fail "cannot type into the document window"
drive_keys "$window" Return
drive_click_picture "$window" "$TARVO_SOURCE_DIR/resources/ivo.pct" || fail "no V/O button"
drive_type "$window" "Pictures from the scene."
drive_keys "$window" Return Return
drive_type "$window" "Weather next."
drive_settle "$window" && drive_snap "$window" "$output/tst_printscript-window.png"

print_with ctrl+p || fail "Ctrl+P printed nothing"
mv "$(printed)" "$DRIVE_TMP/normal.pdf"
# File menu from the bottom: Quit, Preferences, Print, Print Compressed.
drive_focus "$window"
print_with alt+f Up Up Up Up Return || fail "Print Compressed printed nothing"
mv "$(printed)" "$DRIVE_TMP/compressed.pdf"

for pdf in normal compressed; do
    file=$DRIVE_TMP/$pdf.pdf
    text=$(pdftotext -layout "$file" -)
    for words in "Untitled 1" "Words:" "Good evening." "Pictures from the scene." \
        "Weather next." "PAGE 1" "###### DONE ######"; do
        [[ "$text" == *"$words"* ]] || fail "the $pdf print lacks '$words': $text"
    done
    [ "$(pdfinfo "$file" | awk '/^Pages:/ { print $2 }')" = 1 ] || fail "the $pdf print is not one page"
    # The V/O tag's picture on the right and its event box on the left are
    # drawn on the page, their labels as text, not copied as pixels.
    [ "$(grep -o "V/O" <<<"$text" | wc -l)" -ge 2 ] || fail "the $pdf print lacks the V/O pictures"
    [ "$(pdfimages -list "$file" | tail -n +3 | wc -l)" = 0 ] || fail "the $pdf print has bitmaps"
    cp "$file" "$output/tst_printscript-$pdf.pdf"
    pdftoppm -png -r 60 "$file" "$output/tst_printscript-$pdf"
done
# A blank line lies between the two lines: two line steps.
normal=$(gap "$DRIVE_TMP/normal.pdf" Pictures Weather)
compressed=$(gap "$DRIVE_TMP/compressed.pdf" Pictures Weather)
[ "$normal" -ge $((2 * compressed - 2)) ] && [ "$normal" -le $((2 * compressed + 2)) ] ||
    fail "double spacing is not twice single spacing: $normal and $compressed"
echo "printed: line steps $normal and $compressed"
