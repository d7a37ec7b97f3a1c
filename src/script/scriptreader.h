#pragma once

class QTextCursor;
class XmlNode;

namespace scriptglobals {

// Puts the body of a parsed script at the cursor of a right column's
// document, item by item: text runs as text in the default font and size,
// tag records through doinsertr. Filling leaves no undo history behind.
void renderdocument(const XmlNode &root, QTextCursor &cursor);

} // namespace scriptglobals
