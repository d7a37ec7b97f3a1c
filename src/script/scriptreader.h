#pragma once

#include <QtGlobal>

class XmlNode;
class qzwg;

namespace scriptglobals {

// Puts the body of a parsed script at the caret of a right column, item by
// item: text runs as text in the default font and size, tag records through
// doinsertr. What opening a file and renderfrombuffer do once the text has
// parsed.
void renderdocument(const XmlNode &root, qzwg *field);

// The video time of a parsed script: the seconds of the PKG and SOT events in
// the tag records that renderdocument puts into a column, read from the tree
// rather than from the column.
qint64 videoseconds(const XmlNode &root);

} // namespace scriptglobals
