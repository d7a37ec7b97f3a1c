#include "editor/columnreader.h"

#include "editor/qzwg.h"
#include "script/scriptreader.h"

namespace scriptglobals {

void renderdocument(const XmlNode &root, qzwg *field)
{
    const qzwg::ChangeBatch batch(field);
    field->EditAtCaret([&](QTextCursor &cursor) { renderdocument(root, cursor); });
}

} // namespace scriptglobals
