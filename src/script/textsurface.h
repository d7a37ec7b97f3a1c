#pragma once

#include <QImage>
#include <QString>
#include <QTextCharFormat>

class QTextCursor;

// What the script model does at a cursor of a script document when it
// inserts: into the right column's document or a left field's.
namespace scriptglobals {

// An insertion into a text surface is in progress. Insertions run to the end
// before anything else happens, so one flag serves every window: the window
// whose column is being inserted into skips its layout pass meanwhile.
inline bool doinginsert = false;

// Replaces the selection with the text; the cursor ends after it.
void puttext(QTextCursor &cursor, const QString &text);
// Replaces the selection with an inline picture whose attribute is the text,
// unchanged. doinginsert is set meanwhile and false afterwards, whatever it
// was before, so what an insertion puts after its picture counts as typing.
void putpictstring(QTextCursor &cursor, const QString &attribute, const QImage &picture);

// The typing style of inserted text: the default font by id, the default
// size, not bold. Merged into a selection, if there is one.
QTextCharFormat shortresetformat();
// The same style in the given font and size: that of a window that keeps the
// font it was opened with.
QTextCharFormat shortresetformat(const QString &font, int size);
// The short reset's style with the font also by name.
QTextCharFormat fullresetformat();
// The short reset at the cursor.
void shortreset(QTextCursor &cursor);
// The full reset at the cursor, and the document's default font and size
// set to the defaults.
void fullreset(QTextCursor &cursor);

} // namespace scriptglobals
