#include "script/clipboard.h"

#include "foundation/filetypes.h"
#include "platform/xmldom.h"
#include "script/insertion.h"
#include "script/scriptdocument.h"
#include "script/scriptformat.h"
#include "script/scriptwriter.h"
#include "script/textsurface.h"
#include "script/xmlhelpers.h"

#include <QMimeData>
#include <QTextCursor>

namespace scriptglobals {

QString copyasxml(const ScriptDocument &document, int start, int end)
{
    QString xml = QStringLiteral("<tarvoscript>");
    scriptformat::appendbody(document, start, end, scriptformat::BodyFor::Clipboard, xml);
    return xml + QStringLiteral("</tarvoscript>");
}

QMimeData *clipboarddata(const ScriptDocument &document, int start, int end)
{
    auto *data = new QMimeData;
    QString words = document.TextRange(start, end - start);
    words.remove(QChar::ObjectReplacementCharacter);
    data->setText(words);
    data->setData(FileTypes::scriptMimeType, copyasxml(document, start, end).toUtf8());
    return data;
}

XmlNode clipboardroot(const QString &text)
{
    XmlNode root;
    try {
        // Another program's XML may hold characters XML cannot hold: they go
        // as they go from typed text.
        root = XmlDocument::parse(striplowascii(text)).documentElement();
    } catch (const XmlException &) {
        return XmlNode();
    }
    // XML of other programs is their text, not our script.
    return isclipitem(root, scriptformat::rootElement) ? root : XmlNode();
}

bool isclipitem(const XmlNode &item, const QString &name)
{
    return item.isElement() && item.name().compare(name, Qt::CaseInsensitive) == 0;
}

bool iseventrecord(const XmlNode &record)
{
    return isclipitem(record.firstChild(), scriptformat::typeElement);
}

bool nestedtoodeep(const XmlNode &root)
{
    // The node to visit next at each level below root, the deepest last.
    QList<XmlNode> next{root.firstChild()};
    while (!next.isEmpty()) {
        const XmlNode node = next.last();
        if (node.isNull()) {
            next.removeLast();
            if (!next.isEmpty())
                next.last() = next.last().nextSibling();
            continue;
        }
        if (node.isElement() && !node.firstChild().isNull()) {
            if (next.size() >= maxnesting)
                return true;
            next.append(node.firstChild());
            continue;
        }
        next.last() = node.nextSibling();
    }
    return false;
}

void pasteright(const XmlNode &root, QTextCursor &cursor)
{
    // After a centred event tag, whose insertion already put the line end
    // after it, a run's leading line end goes.
    bool aftercentred = false;
    for (XmlNode item = root.firstChild(); !item.isNull(); item = item.nextSibling()) {
        if (!item.isElement()) {
            aftercentred = false; // text or comments between the items are no item
            continue;
        }
        if (isclipitem(item, scriptformat::runElement)) {
            QString text = findnodetotext(item, scriptformat::textElement);
            if (aftercentred && text.startsWith(QLatin1Char('\n')))
                text.remove(0, 1);
            puttext(cursor, text);
            aftercentred = false;
            continue;
        }
        QString tagrecord = item.toString();
        // As a tag record of its own, an event record's fields would be read
        // as events.
        if (iseventrecord(item))
            tagrecord = QStringLiteral("<tarvoobj>") + tagrecord + QStringLiteral("</tarvoobj>");
        const QString kind = scriptformat::recordkind(item);
        doinsertr(kind, cursor, tagrecord);
        aftercentred = scriptformat::iscentredkind(kind);
    }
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
