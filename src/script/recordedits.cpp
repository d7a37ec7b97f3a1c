/*
 * Rewrites tag records. notesrecord writes a whole document's notes and events. replaceevent
 * parses a tag record into runs and events, picks one event and swaps its text, then rebuilds
 * everything in a scratch ScriptDocument so notesrecord writes it.
 */
#include "script/recordedits.h"

#include "platform/xmldom.h"
#include "script/scriptdocument.h"
#include "script/scriptformat.h"
#include "script/scriptwriter.h"

#include <QTextCursor>

namespace scriptformat {

namespace {

// Parsed and written again, a record compares with events that were themselves parsed; a record
// that does not parse is compared as given.
QString parsedform(const QString &record)
{
    try {
        return XmlDocument::parse(record).documentElement().toString();
    } catch (const XmlException &) {
        return record;
    }
}

} // namespace

QString notesrecord(const ScriptDocument &notes)
{
    QString body;
    appendbody(notes, 0, notes.Length(), BodyFor::Notes, body);
    return element(recordElement, body);
}

QString replaceevent(const QString &tagrecord, int index, const QString &expected,
                     const QString &replacement)
{
    QList<BodyItem> items;
    try {
        items = readbody(XmlDocument::parse(tagrecord).documentElement());
    } catch (const XmlException &) {
        // A tag record that does not parse gives empty, as a missing event does.
        return QString();
    }
    // Events are found, replaced and written back as text.
    for (BodyItem &item : items) {
        if (item.kind == BodyItem::Record)
            item.text = item.record.toString();
    }
    const QString wanted = parsedform(expected);
    QList<qsizetype> events;
    QList<qsizetype> matches;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items.at(i).kind != BodyItem::Record)
            continue;
        events.append(i);
        if (items.at(i).text == wanted)
            matches.append(i);
    }
    qsizetype target = -1;
    // The index wins when it still holds the expected event; otherwise there must be exactly one
    // match. Events A, B, A with index 1 and expected A: B differs and A matches twice, so the
    // result is empty.
    if (index >= 0 && index < events.size() && items.at(events.at(index)).text == wanted)
        target = events.at(index);
    else if (matches.size() == 1)
        target = matches.first();
    if (target < 0)
        return QString();
    items[target].text = replacement;

    // Through a document, so the record is written exactly as a field writes it.
    ScriptDocument notes;
    // The scratch document keeps no history.
    notes.setUndoRedoEnabled(false);
    QTextCursor cursor(&notes);
    for (const BodyItem &item : std::as_const(items)) {
        if (item.kind == BodyItem::Run)
            notes.InsertPlain(cursor, item.text);
        else
            notes.InsertObject(cursor, QImage()).setAttribute(item.text);
    }
    return notesrecord(notes);
}

} // namespace scriptformat
