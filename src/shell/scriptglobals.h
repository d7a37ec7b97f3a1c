#pragma once

#include "platform/printing.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>

#include <optional>

// The state the whole program shares: defaults from the preferences file,
// flags and counters of the running program, and the tag pictures.
// Folders are absolute paths; an empty path means no folder.
namespace scriptglobals {

inline int wpm = 200;            // current reading speed, words per minute
inline int defwpm = 0;           // default reading speed (DefaultWPM)
inline int debuglevl = 0;        // debug log threshold; 0 writes nothing
inline QString deffont;          // default font name (DefaultFont)
inline int deffontsize = 0;      // default font size in points (DefaultFontSize)
inline QString defclipfolder;    // default clips folder (DefaultClipFolder)
inline QString defscriptfolder;  // default script folder (DefaultScriptFolder)
inline int defscriptdirection = 0; // 0 left to right, 1 right to left; stored only
inline QString spdictionarylist; // "code;name" entries joined by ","
inline QString spprefdict;       // preferred spelling dictionary (spPrefDict)
inline bool doinginsert = false; // an insertion is in progress
inline bool leftactive = false;  // a left field has the focus
inline int curindex = 0;         // index of the left field that last had the focus
inline int utcounter = 0;        // untitled windows opened so far
inline QList<QImage> mytagpics;  // the tag pictures, built at start-up
inline QDateTime consoledt;      // time of the last debug-log line
inline QString lastdirectory;    // where the last script was opened or imported from
// The page setup of every print, made at the first print.
inline std::optional<PrinterSetup> myprintersetup;

// The ranges preference values are read with.
inline constexpr int minfontsize = 6;
inline constexpr int maxfontsize = 96;
inline constexpr int minwpm = 1;
inline constexpr int maxwpm = 1000;

// Fills the defaults (and the prompter's speed lists) from "TarvoScript.ini".
// A value out of its range or form takes its default, and the debug log
// says which.
void loadprefs();
// A number preference within its range, else the default (logged).
int rangedpref(const QString &key, int fallback, int lowest, int highest);

// Writes "<short date> <long time> [TARVO SCRIPT] <message>" to the system
// debug log when level is below debuglevl.
void consoleit(int level, const QString &message);

} // namespace scriptglobals
