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

namespace {

struct ResetFormats {
    QString font;
    int size = -1;
    QTextCharFormat shortformat;
    QTextCharFormat fullformat;
};

// Resets run several times for every item an opened script is filled with:
// the formats are built once for the default font and size they stand for.
const ResetFormats &resetformats()
{
    static ResetFormats formats;
    if (formats.size == deffontsize && formats.font == deffont)
        return formats;
    formats.font = deffont;
    formats.size = deffontsize;
    formats.shortformat = shortresetformat(deffont, deffontsize);
    formats.fullformat = formats.shortformat;
    formats.fullformat.merge(ScriptDocument::CharStyle(QStringLiteral("font"), deffont));
    return formats;
}

} // namespace

QTextCharFormat shortresetformat(const QString &font, int size)
{
    QTextCharFormat format = ScriptDocument::CharStyle(QStringLiteral("ftid"), WGFontID(font));
    format.merge(ScriptDocument::CharStyle(QStringLiteral("ptsz"), size));
    format.merge(ScriptDocument::CharStyle(QStringLiteral("bold"), false));
    return format;
}

QTextCharFormat shortresetformat()
{
    return resetformats().shortformat;
}

QTextCharFormat fullresetformat()
{
    return resetformats().fullformat;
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
