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

// The values the preferences file supplies, and the reading speed that
// starts at the default. Their keys, defaults and ranges are declared once,
// in the preference table behind loadprefs, loadpref and storepref.
struct Defaults {
    Defaults();

    int wpm;                  // current reading speed, words per minute
    int defwpm;               // default reading speed (DefaultWPM)
    QString deffont;          // default font name (DefaultFont)
    int deffontsize;          // default font size in points (DefaultFontSize)
    QString defclipfolder;    // default clips folder (DefaultClipFolder)
    QString defscriptfolder;  // default script folder (DefaultScriptFolder)
    int defscriptdirection;   // 0 left to right, 1 right to left; stored only
    QString spdictionarylist; // "code;name" entries joined by ","
    QString spprefdict;       // preferred spelling dictionary (spPrefDict)

    // Every value, and the prompter's speed lists, as loadprefs leaves them
    // when the file holds none of their keys. Tests start from here.
    void reset();
};

inline Defaults defaults;
inline int &wpm = defaults.wpm;
inline int &defwpm = defaults.defwpm;
inline QString &deffont = defaults.deffont;
inline int &deffontsize = defaults.deffontsize;
inline QString &defclipfolder = defaults.defclipfolder;
inline QString &defscriptfolder = defaults.defscriptfolder;
inline int &defscriptdirection = defaults.defscriptdirection;
inline QString &spdictionarylist = defaults.spdictionarylist;
inline QString &spprefdict = defaults.spprefdict;

inline int debuglevl = 0;        // debug log threshold; 0 writes nothing
inline bool doinginsert = false; // an insertion is in progress
inline bool leftactive = false;  // a left field has the focus
inline int curindex = 0;         // index of the left field that last had the focus
inline int utcounter = 0;        // untitled windows opened so far
inline QList<QImage> mytagpics;  // the tag pictures, built at start-up
inline QDateTime consoledt;      // time of the last debug-log line
inline QString lastdirectory;    // where the last script was opened or imported from
// The page setup of every print, made at the first print.
inline std::optional<PrinterSetup> myprintersetup;

// The preferences, each with one key, default, range and value it fills.
enum class Pref {
    speedmoves,     // PromptGlobals::mymoves
    speeddelays,    // PromptGlobals::mydelays
    font,           // deffont
    fontsize,       // deffontsize
    clipfolder,     // defclipfolder
    scriptfolder,   // defscriptfolder
    direction,      // defscriptdirection
    wpm,            // defwpm
    dictionarylist, // spdictionarylist
    dictionary,     // spprefdict
};

// Fills the defaults (and the prompter's speed lists) from "TarvoScript.ini".
// A value out of its range or form takes its default, and the debug log
// says which.
void loadprefs();
// What a new document window reads again: the two folders (an empty one
// becomes its default folder), the direction and the default reading speed.
void reloadwindowprefs();
// Reads one preference into its value, range-checked as loadprefs does. The
// two speed lists are checked as a pair by loadprefs only.
void loadpref(Pref pref);
// Stores one preference's value under its key (not yet on disk).
void storepref(Pref pref);
// A number preference within its range, else the default (logged).
int rangedpref(const QString &key, int fallback, int lowest, int highest);
// The speed lists the Preferences window's "Default" button sets; their
// delays are slower than the lists a missing key gives.
void resetspeedlists();

// Writes "<short date> <long time> [TARVO SCRIPT] <message>" to the system
// debug log when level is below debuglevl.
void consoleit(int level, const QString &message);

} // namespace scriptglobals
