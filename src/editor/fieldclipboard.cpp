#include "editor/fieldclipboard.h"

#include "editor/qzwg.h"
#include "platform/dialogs.h"
#include "platform/undostep.h"
#include "platform/vovurudir.h"
#include "platform/vovurudirinsert.h"
#include "platform/xmldom.h"
#include "script/clipboard.h"
#include "script/scriptformat.h"
#include "script/scriptwriter.h"
#include "script/xmlhelpers.h"
#include "videocolumn/leftfield.h"
#include "videocolumn/leftinsertion.h"

#include <QMimeData>

namespace scriptglobals {

namespace {

bool named(const XmlNode &node, const QString &name)
{
    return node.isElement() && node.name().compare(name, Qt::CaseInsensitive) == 0;
}

// A left field's record: its first child is its type. A tag record holds
// runs and event records instead.
bool iseventrecord(const XmlNode &record)
{
    return named(record.firstChild(), scriptformat::typeElement);
}

void pasteleft(leftfield *field, const XmlNode &record)
{
    // An event tag from the right column brings its notes and events: they
    // go in one by one, so the field never holds a whole tag record as an
    // event.
    if (named(record, scriptformat::recordElement) && !iseventrecord(record)) {
        for (XmlNode item = record.firstChild(); !item.isNull(); item = item.nextSibling()) {
            if (!item.isElement())
                continue;
            if (named(item, scriptformat::runElement)) {
                // A tag record's notes are escaped as in a script file.
                field->setSelText(
                    fromparsedtext(findnodetotext(item, scriptformat::runTextElement)));
            } else {
                pasteleft(field, item);
            }
        }
        return;
    }
    const QString type = scriptformat::recordkind(record);
    if (type.compare(QLatin1String("FONT"), Qt::CaseInsensitive) == 0 ||
        type.compare(QLatin1String("BOX"), Qt::CaseInsensitive) == 0) {
        doinsertl(field->window(), type, field, record.toString());
    } else {
        Dialogs::current().msgBox(QStringLiteral("The clipboard contains an object that cannot be "
                                                 "put in the left hand column...it will be "
                                                 "ignored."));
    }
}

// One child of the clipboard's root. aftercentred: the item before it was a
// centred event tag, whose insertion already put the line end after it.
void pasteitem(VovuRudir *field, const XmlNode &item, bool aftercentred)
{
    if (!item.isElement())
        return; // text or comments between the items are no item
    if (named(item, scriptformat::runElement)) {
        QString text = findnodetotext(item, scriptformat::runTextElement);
        if (aftercentred && text.startsWith(QLatin1Char('\n')))
            text.remove(0, 1);
        field->setSelText(text);
        return;
    }
    if (auto *left = qobject_cast<leftfield *>(field)) {
        pasteleft(left, item);
        return;
    }
    QString tagrecord = item.toString();
    // An event from a left field becomes the one event of a new event tag:
    // as a tag record of its own, its fields would be read as events.
    if (iseventrecord(item))
        tagrecord = QStringLiteral("<tarvoobj>") + tagrecord + QStringLiteral("</tarvoobj>");
    doinsertr(field->window(), scriptformat::recordkind(item), qobject_cast<qzwg *>(field),
              tagrecord);
}

} // namespace

QString cutcopyasxml(VovuRudir *field, bool cut)
{
    const int start = field->SelStart();
    const QString xml = copyasxml(*field->scriptDocument(), start, start + field->SelLength());
    if (cut)
        field->Clear();
    return xml;
}

bool pastexmlclip(VovuRudir *field, const QString &text)
{
    XmlNode root;
    try {
        root = XmlDocument::parse(text).documentElement();
    } catch (const XmlException &) {
        return false;
    }
    // XML of other programs is their text, not our script.
    if (!named(root, scriptformat::rootElement))
        return false;
    const bool rightcolumn = qobject_cast<qzwg *>(field);
    const UndoStep step(field->document());
    bool aftercentred = false;
    for (XmlNode item = root.firstChild(); !item.isNull(); item = item.nextSibling()) {
        pasteitem(field, item, aftercentred);
        aftercentred = rightcolumn && item.isElement() && !named(item, scriptformat::runElement) &&
                       scriptformat::iscentredkind(scriptformat::recordkind(item));
    }
    return true;
}

QMimeData *clipboarddata(VovuRudir *field, bool cut)
{
    const int start = field->SelStart();
    QMimeData *data = clipboarddata(*field->scriptDocument(), start, start + field->SelLength());
    if (cut)
        field->Clear();
    return data;
}

} // namespace scriptglobals
