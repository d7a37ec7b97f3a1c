#pragma once

#include <QString>
#include <QStringList>

class docwin;

// Script files: saving, opening, new documents and importing.
namespace scriptglobals {

inline int utcounter = 0;     // untitled windows opened so far
inline QString lastdirectory; // where the last script was opened or imported from

// The whole file text of the window's right column.
QString rendertobuffer(docwin *window);

// Each returns whether the script was written; on failure the user has been
// told why, the old file is intact and the window keeps its name, its file
// and its changes.
bool savefile(docwin *window);
bool savefileas(docwin *window);
bool writefile(docwin *window);

void newdoc();
// Counts one more untitled window: " 1", " 2", ...
QString getutversion();

void openscript();
// Opens the script in a new window, or brings forward the window that shows it.
void loadscript(const QString &path);
// The same for each script in turn; those that could not be opened are told
// in one box at the end.
void loadscripts(const QStringList &paths);

void openimport();
// A new untitled window holding the plain text of a text or RTF file.
void importscript(const QString &path);

} // namespace scriptglobals
