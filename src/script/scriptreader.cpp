#include "script/scriptreader.h"

#include "platform/xmldom.h"
#include "script/insertion.h"
#include "script/scriptformat.h"
#include "script/textsurface.h"

#include <QScopeGuard>
#include <QTextCursor>
#include <QTextDocument>

namespace scriptglobals {

void renderdocument(const XmlNode &root, QTextCursor &cursor)
{
    // Filling is no editing step: it leaves no history behind, so the first
    // Undo after opening does nothing (step by step it would take the script
    // apart), and thousands of steps would take memory for nothing.
    QTextDocument *document = cursor.document();
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    const auto historyback = qScopeGuard([=] { document->setUndoRedoEnabled(undo); });
    fullreset(cursor);
    for (const scriptformat::BodyItem &item : scriptformat::readbody(root)) {
        shortreset(cursor);
        if (item.kind == scriptformat::BodyItem::Run) {
            if (!item.text.isEmpty())
                puttext(cursor, item.text);
        } else {
            doinsertr(item.type, cursor, item.text);
        }
        shortreset(cursor);
    }
}

qint64 videoseconds(const XmlNode &root)
{
    qint64 sum = 0;
    for (XmlNode child = root.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement() ||
            child.name().compare(scriptformat::runElement, Qt::CaseInsensitive) == 0)
            continue;
        if (insertstag(scriptformat::recordkind(child), child))
            sum += scriptformat::recordseconds(child);
    }
    return sum;
}

} // namespace scriptglobals
