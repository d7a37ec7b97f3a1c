#pragma once

#include <QString>
#include <QStringList>

// The program's settings as name/value pairs: two parallel lists in memory,
// and on disk a UTF-8 file of alternating name and value lines. Names compare
// without regard to case. Only InitPrefFile and WritePrefsFile touch the disk.
namespace REALEasyPrefs {

// The preferences file, set by InitPrefFile.
extern QString prefFile;
// Element 0 of both lists is never used; the pairs start at index 1.
extern QStringList prefNames;
extern QStringList prefItems;

// Reads the named file in the Preferences folder into the lists, or creates
// it empty. Failures show "Cannot init prefs file" and keep what was read.
void InitPrefFile(const QString &fileName);

QString GetPrefString(const QString &name, const QString &defaultValue);
int GetPrefNumber(const QString &name, int defaultValue);
// A name or value holding a line end would shift every later pair in the
// file, so such a pair is refused (logged) and the lists stay as they were.
void SetPrefString(const QString &name, const QString &value);
void SetPrefNumber(const QString &name, int value);
// An empty folder path stands for no folder and removes the key.
void SetPrefFolderItem(const QString &name, const QString &folder);
QString GetPrefFolderItem(const QString &name, const QString &defaultFolder);
void DeletePref(const QString &name);

// Replaces the file atomically with the pairs in memory. On failure the old
// file stays as it was, error (when given) says why, and the result is false.
bool WritePrefsFile(QString *error = nullptr);

// Back to the state before InitPrefFile (no file, no pairs).
void reset();

} // namespace REALEasyPrefs
