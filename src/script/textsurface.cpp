#include "script/textsurface.h"

#include "script/scriptdocument.h"
#include "shell/foundation/scriptglobals.h"

#include <QScopeGuard>
#include <QTextCursor>

namespace scriptglobals {

namespace {

ScriptDocument *documentof(const QTextCursor &cursor)
{
    return qobject_cast<ScriptDocument *>(cursor.document());
}

} // namespace

void puttext(QTextCursor &cursor, const QString &text)
{
    if (ScriptDocument *document = documentof(cursor))
        document->InsertPlain(cursor, text);
}

void putpictstring(QTextCursor &cursor, const QString &attribute, const QImage &picture)
{
    doinginsert = true;
    const auto done = qScopeGuard([] { doinginsert = false; });
    if (ScriptDocument *document = documentof(cursor))
        document->InsertObject(cursor, picture).setAttribute(attribute);
}

QTextCharFormat shortresetformat()
{
    QTextCharFormat format = ScriptDocument::CharStyle(QStringLiteral("ftid"), WGFontID(deffont));
    format.merge(ScriptDocument::CharStyle(QStringLiteral("ptsz"), deffontsize));
    format.merge(ScriptDocument::CharStyle(QStringLiteral("bold"), false));
    return format;
}

QTextCharFormat fullresetformat()
{
    QTextCharFormat format = shortresetformat();
    format.merge(ScriptDocument::CharStyle(QStringLiteral("font"), deffont));
    return format;
}

void shortreset(QTextCursor &cursor)
{
    cursor.mergeCharFormat(shortresetformat());
}

void fullreset(QTextCursor &cursor)
{
    cursor.mergeCharFormat(fullresetformat());
    if (ScriptDocument *document = documentof(cursor)) {
        document->setTextFont(deffont);
        document->setTextSize(deffontsize);
    }
}

} // namespace scriptglobals
