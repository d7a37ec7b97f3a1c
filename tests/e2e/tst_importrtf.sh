#!/usr/bin/env bash
# Importing a story as a newsroom sends it, end to end on a real X server:
# File > Import an RTF file written in a Japanese code page (a Latin font
# with curly quotes, Japanese text, hidden text, Symbol-font letters, a list
# definition, mail bytes after the document), save it through the save
# dialog, and read back that the script holds the text as a word processor
# shows it.
set -euo pipefail
source "$TARVO_SOURCE_DIR/scripts/drive.sh"
trap drive_stop EXIT
shots=${TARVO_SHOTS:-$TARVO_BUILD_DIR/tests/output/importrtf}
mkdir -p "$shots"

drive_start "$TARVO_PROGRAM"
story="$DRIVE_TMP/story.rtf"
cat >"$story" <<'RTF'
{\rtf1\ansi\ansicpg932\deff0{\fonttbl{\f0\froman\fcharset0 Times New Roman;}{\f1\fnil\fcharset128 MS Mincho;}{\f2\froman\fcharset2 Symbol;}}
{\*\listtable{\list{\listlevel{\leveltext\'01\u-3913 ;}}{\listname Bullets;}}}
\f0 \'93This test\'94 J\'e4rvi \'a9\par
\f1 \'82\'a8\'93\'c7\'82\'dd\'82\'ad\'82\'be\'82\'b3\'82\'a2\f0\par
Shown{\v  HIDDEN} text, {\f2 a}+{\f2 b} and {\list x}done.\par
}
TRAILING MAIL BYTES
RTF
window=$(drive_window "Untitled 1") || fail "no document window"
# File: About, New Script, Open, Import.
drive_menu "$window" alt+f Down Down Down Return || fail "cannot choose File > Import"
dialog=$(drive_window "File Import") || fail "no import dialog"
drive_type "$dialog" "$story" || fail "cannot type into the import dialog"
drive_keys "$dialog" Return || fail "cannot press Return in the import dialog"
drive_gone "File Import" || fail "the import dialog stays open"
imported=$(drive_window "story.rtf") || fail "no window titled after the imported file"
drive_settle "$imported" || fail "the imported window keeps changing"
import -window "$imported" "$shots/imported.png"

drive_keys "$imported" ctrl+s || fail "cannot press Ctrl+S"
save=$(drive_window "Save your script...") || fail "no save dialog"
drive_type "$save" "story" || fail "cannot type into the save dialog"
drive_keys "$save" Return || fail "cannot press Return in the save dialog"
drive_gone "Save your script..." || fail "the save dialog stays open"
drive_window "story.tsc" >/dev/null || fail "the window is not titled after its new file"

saved="$DRIVE_TMP/home/Documents/story.tsc"
[ -f "$saved" ] || fail "no file $saved"
script=$(cat "$saved")
expected='<text>“This test” Järvi ©
お読みください
Shown text, α+β and done.
</text>'
[[ "$script" == *"$expected"* ]] || fail "the script does not hold the story as shown: $script"
grep -q "TRAILING\|HIDDEN\|Bullets" "$saved" && fail "the script holds text the writer did not show: $script"
[[ "$(tail -n 1 "$story")" == "TRAILING MAIL BYTES" ]] || fail "the imported file changed"
echo "saved: $script"
