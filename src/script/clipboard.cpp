#include "script/clipboard.h"

#include "editor/docwin.h"
#include "platform/dialogs.h"
#include "platform/undostep.h"
#include "platform/vovurudir.h"
#include "platform/xmldom.h"
#include "script/insertion.h"
#include "script/qzwg.h"
#include "script/scriptformat.h"
#include "script/scriptwriter.h"
#include "script/xmlhelpers.h"
#include "shell/foundation/filetypes.h"
#include "videocolumn/leftfield.h"

#include <QMimeData>

namespace scriptglobals {

namespace {

// Clipboard runs are read back by the parser alone, so they escape only what
// XML needs; "&" first, so the others are not escaped twice.
QString clipescape(const QString &text)
{
    QString result = text;
    result.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    result.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    result.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return result;
}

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
        doinsertl(field->parentwin, type, field, record.toString());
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
    const int end = start + field->SelLength();
    QString xml = QStringLiteral("<tarvoscript>");
    const VovuRudirStyledText style = field->Style();
    const auto appendrun = [&](int from, int to) {
        const QString text =
            striplowascii(QString::fromUtf8(style.TextAndStyles(from, to - from).Text));
        if (!text.isEmpty())
            xml += scriptformat::textrun(clipescape(text));
    };

    int pending = start; // the first position not written yet
    for (VovuRudirObject obj = field->FindNextObject(start - 1);
         !obj.isNull() && obj.Offset() < end; obj = field->FindNextObject(obj.Offset())) {
        const int at = obj.Offset();
        appendrun(pending, at);
        const QString record = striplowascii(obj.Attribute());
        if (isitxml(record))
            xml += record;
        pending = at + 1;
    }
    if (pending < end)
        appendrun(pending, end);

    if (cut)
        field->Clear();
    return xml + QStringLiteral("</tarvoscript>");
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
    auto *data = new QMimeData;
    QString words = field->SelText();
    words.remove(QChar::ObjectReplacementCharacter);
    data->setText(words);
    data->setData(FileTypes::scriptMimeType, cutcopyasxml(field, cut).toUtf8());
    return data;
}

QString clipboardxml(const QMimeData *data)
{
    if (!data)
        return QString();
    if (data->hasFormat(FileTypes::scriptMimeType))
        return QString::fromUtf8(data->data(FileTypes::scriptMimeType));
    return data->text();
}

} // namespace scriptglobals
