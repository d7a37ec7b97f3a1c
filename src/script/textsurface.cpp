#include "script/textsurface.h"

#include "foundation/scriptglobals.h"
#include "script/scriptdocument.h"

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

void puttext(QTextCursor &cursor, const QString &text, TypingStyle &style)
{
    if (ScriptDocument *document = documentof(cursor)) {
        document->InsertPlain(cursor, text, style.typing(cursor));
        style.inserted(cursor);
    }
}

namespace {

template <class Attribute>
void putobject(QTextCursor &cursor, const Attribute &attribute, const QImage &picture,
               TypingStyle &style)
{
    ScriptDocument *document = documentof(cursor);
    const ScriptDocument::Filling filling(document);
    if (document) {
        document->InsertObject(cursor, picture, style.typing(cursor)).setAttribute(attribute);
        style.inserted(cursor);
    }
}

} // namespace

void putpictstring(QTextCursor &cursor, const QString &attribute, const QImage &picture)
{
    TypingStyle style;
    putobject(cursor, attribute, picture, style);
}

void putpictstring(QTextCursor &cursor, const QString &attribute, const QImage &picture,
                   TypingStyle &style)
{
    putobject(cursor, attribute, picture, style);
}

void putpictstring(QTextCursor &cursor, const XmlNode &attribute, const QImage &picture,
                   TypingStyle &style)
{
    putobject(cursor, attribute, picture, style);
}

namespace {

struct ResetFormats {
    QString font;
    int size = -1;
    QTextCharFormat shortformat;
    QTextCharFormat fullformat;
    bool same = false; // the font's name is the one its id stands for
};

// Resets run several times for every item an opened script is filled with:
// the formats are built once for the font and size they stand for.
const ResetFormats &resetformats(const QTextDocument *document)
{
    static ResetFormats formats;
    // A script document keeps the font it was first given, so a window's
    // text stays in one font when the defaults change while it is open.
    const auto *script = qobject_cast<const ScriptDocument *>(document);
    const bool own = script && script->hasTextFont();
    const QString font = own ? script->defaultFont().family() : deffont;
    const int size = own ? script->defaultFont().pixelSize() : deffontsize;
    if (formats.size == size && formats.font == font)
        return formats;
    formats.font = font;
    formats.size = size;
    formats.shortformat = ScriptDocument::CharStyle(QStringLiteral("ftid"), WGFontID(font));
    formats.shortformat.merge(ScriptDocument::CharStyle(QStringLiteral("ptsz"), size));
    formats.shortformat.merge(ScriptDocument::CharStyle(QStringLiteral("bold"), false));
    formats.fullformat = formats.shortformat;
    formats.fullformat.merge(ScriptDocument::CharStyle(QStringLiteral("font"), font));
    formats.same = formats.fullformat == formats.shortformat;
    return formats;
}

} // namespace

QTextCharFormat shortresetformat(const QTextDocument *document)
{
    return resetformats(document).shortformat;
}

QTextCharFormat fullresetformat(const QTextDocument *document)
{
    return resetformats(document).fullformat;
}

void shortreset(QTextCursor &cursor)
{
    cursor.mergeCharFormat(shortresetformat(cursor.document()));
}

namespace {

// A document not yet given a font gets the default font and size.
void givefont(ScriptDocument *document)
{
    if (document && !document->hasTextFont()) {
        document->setTextFont(deffont);
        document->setTextSize(deffontsize);
    }
}

} // namespace

void fullreset(QTextCursor &cursor)
{
    cursor.mergeCharFormat(fullresetformat(cursor.document()));
    givefont(documentof(cursor));
}

void TypingStyle::shortreset(QTextCursor &cursor)
{
    reset(cursor, false);
}

void TypingStyle::fullreset(QTextCursor &cursor)
{
    reset(cursor, true);
}

void TypingStyle::reset(QTextCursor &cursor, bool full)
{
    if (full ? m_full : m_short)
        return;
    // Merged into a selection, a reset leaves the typing style as it was.
    const bool typing = !cursor.hasSelection();
    const ResetFormats &formats = resetformats(cursor.document());
    if (typing && m_typing) {
        // What QTextCursor::mergeCharFormat does, from the format known.
        m_typing->merge(full ? formats.fullformat : formats.shortformat);
        cursor.setCharFormat(*m_typing);
        if (full)
            givefont(documentof(cursor));
    } else {
        if (full)
            scriptglobals::fullreset(cursor);
        else
            scriptglobals::shortreset(cursor);
        m_typing.reset();
    }
    // Where the font's name is the one its id stands for, either reset holds the other.
    const bool both = typing && formats.same;
    m_full = full ? typing : both;
    m_short = full ? both : typing;
}

QTextCharFormat &TypingStyle::typing(const QTextCursor &cursor)
{
    if (!m_typing)
        m_typing = cursor.charFormat();
    return *m_typing;
}

QTextBlockFormat TypingStyle::paragraph(const QTextCursor &cursor)
{
    // A selection's paragraphs are more than one.
    if (cursor.hasSelection())
        return cursor.blockFormat();
    if (!m_paragraph)
        m_paragraph = cursor.blockFormat();
    return *m_paragraph;
}

void TypingStyle::inserted(const QTextCursor &cursor)
{
    // The first insertion replaces any selection; from then on the text
    // after the cursor stays after it, so whether the cursor is at the end
    // is asked once.
    if (!m_endknown) {
        m_atend = cursor.atEnd();
        m_endknown = true;
    }
    if (!m_atend) {
        m_short = m_full = false;
        m_typing.reset();
        m_paragraph.reset();
        m_ownparagraph = false;
    }
}

} // namespace scriptglobals
