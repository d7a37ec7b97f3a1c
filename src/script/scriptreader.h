#pragma once

#include <QtGlobal>

class QTextCursor;
class XmlNode;

namespace scriptglobals {

// Puts the body of a parsed script at the cursor of a right column's
// document, item by item: text runs as text in the default font and size,
// tag records through doinsertr. Filling leaves no undo history behind.
void renderdocument(const XmlNode &root, QTextCursor &cursor);

// The video time of a parsed script: the seconds of the PKG and SOT events in
// the tag records that renderdocument puts into a column, read from the tree
// rather than from the column.
qint64 videoseconds(const XmlNode &root);

} // namespace scriptglobals
