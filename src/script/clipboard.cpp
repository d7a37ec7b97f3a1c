#include "script/clipboard.h"

#include "script/scriptdocument.h"
#include "script/scriptwriter.h"
#include "shell/filetypes.h"

#include <QMimeData>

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

QString clipboardxml(const QMimeData *data)
{
    if (!data)
        return QString();
    if (data->hasFormat(FileTypes::scriptMimeType))
        return QString::fromUtf8(data->data(FileTypes::scriptMimeType));
    return data->text();
}

} // namespace scriptglobals
