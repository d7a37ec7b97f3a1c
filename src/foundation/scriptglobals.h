#pragma once

#include <QDateTime>
#include <QString>

// The defaults the whole program shares, read from the preferences file, and
// the levelled debug log. Folders are absolute paths; an empty path means no
// folder.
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
    // The prompter's speed lists (PromptGlobals::mymoves and mydelays).
    QString mymoves;
    QString mydelays;

    // Every value as loadprefs leaves it when the file holds none of their
    // keys. Tests start from here.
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

inline int debuglevl = 0;   // debug log threshold; 0 writes nothing
inline QDateTime consoledt; // time of the last debug-log line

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

// Fills the defaults from "TarvoScript.ini".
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
