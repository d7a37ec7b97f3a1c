#pragma once

#include "script/scriptformat.h"

#include <QtGlobal>

class QTextCursor;

namespace scriptglobals {

// Puts the body of a parsed script (scriptformat::readbody) at the cursor of
// a right column's document, item by item: text runs as text in the
// document's font and size, tag records through doinsertr; paragraphs
// longer than TextLimits allows are broken. Filling leaves no undo history
// behind.
void renderdocument(const QList<scriptformat::BodyItem> &body, QTextCursor &cursor);

// The video time of a script's body: the seconds of the PKG and SOT events in
// the tag records that renderdocument puts into a column, read from the
// parsed records rather than from the column.
qint64 videoseconds(const QList<scriptformat::BodyItem> &body);

} // namespace scriptglobals
