#include "script/scriptreader.h"

#include "platform/xmldom.h"
#include "script/insertion.h"
#include "script/scriptdocument.h"
#include "script/scriptformat.h"
#include "script/textlimits.h"
#include "script/textsurface.h"

#include <QScopeGuard>
#include <QTextCursor>
#include <QTextDocument>

namespace scriptglobals {

int renderdocument(const QList<scriptformat::BodyItem> &body, QTextCursor &cursor)
{
    // Filling is no editing step: it leaves no history behind, so the first
    // Undo after opening does nothing (step by step it would take the script
    // apart), and thousands of steps would take memory for nothing.
    QTextDocument *document = cursor.document();
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    // One edit block for the whole fill: Qt then finishes one edit (one
    // change signal, one caret placement) instead of one per insert.
    cursor.beginEditBlock();
    const auto historyback = qScopeGuard([&cursor, document, undo] {
        cursor.endEditBlock();
        document->setUndoRedoEnabled(undo);
    });
    const int from = cursor.selectionStart();
    // Every item starts in the short reset's typing style.
    TypingStyle style;
    style.fullreset(cursor);
    // A record keeps no kind once its events are all deleted, and so no
    // alignment: its tag stands as it stood, centred on a line of its own
    // where its event was a centred one. Which it is shows once the text
    // after it is in.
    QList<QTextCursor> notesonly;
    for (const scriptformat::BodyItem &item : body) {
        if (item.kind == scriptformat::BodyItem::Run) {
            if (!item.text.isEmpty())
                puttext(cursor, item.text, style);
        } else {
            const int at = cursor.selectionStart();
            if (doinsertr(item.type, cursor, item.record, style)) {
                // Notes alone go in as the tag alone, where the selection began.
                QTextCursor tag(document);
                tag.setPosition(at);
                notesonly.append(tag);
            }
        }
        style.shortreset(cursor);
    }
    for (QTextCursor &tag : notesonly)
        centrelonetag(tag);
    auto *script = qobject_cast<ScriptDocument *>(document);
    return script ? TextLimits::breakLongParagraphs(*script, from, cursor.position()) : 0;
}

QList<qint64> tagseconds(const QList<scriptformat::BodyItem> &body)
{
    QList<qint64> seconds;
    for (const scriptformat::BodyItem &item : body) {
        if (item.kind == scriptformat::BodyItem::Record && insertstag(item.type, item.record))
            seconds.append(scriptformat::recordseconds(item.record));
    }
    return seconds;
}

} // namespace scriptglobals
