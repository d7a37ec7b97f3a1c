#pragma once

#include "script/scriptformat.h"

#include <QtGlobal>

class QTextCursor;

namespace scriptglobals {

// Puts the body of a parsed script (scriptformat::readbody) at the cursor of
// a right column's document, item by item: text runs as text in the
// document's font and size, tag records through doinsertr; paragraphs
// longer than TextLimits allows are broken, and their number returned.
// Filling leaves no undo history behind.
int renderdocument(const QList<scriptformat::BodyItem> &body, QTextCursor &cursor);

// The video time of each tag that renderdocument puts into a column, in text
// order: the seconds of its PKG and SOT events, read from the parsed records
// rather than from the column.
QList<qint64> tagseconds(const QList<scriptformat::BodyItem> &body);

} // namespace scriptglobals
