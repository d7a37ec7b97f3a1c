#pragma once

class XmlNode;
class qzwg;

namespace scriptglobals {

// Puts the body of a parsed script at the caret of a right column, item by
// item: text runs as text in the default font and size, tag records through
// doinsertr. What opening a file and renderfrombuffer do once the text has
// parsed.
void renderdocument(const XmlNode &root, qzwg *field);

} // namespace scriptglobals
