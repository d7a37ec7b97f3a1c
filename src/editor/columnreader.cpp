/*
 * Puts a parsed script body at a right column's caret, all inside one change batch held over the
 * insertion.
 */
#include "editor/columnreader.h"

#include "editor/qzwg.h"
#include "script/scriptreader.h"

namespace scriptglobals {

void renderdocument(const QList<scriptformat::BodyItem> &body, qzwg *field)
{
    const qzwg::ChangeBatch batch(field);
    field->EditAtCaret([&](QTextCursor &cursor) { renderdocument(body, cursor); });
}

} // namespace scriptglobals
