/*
 * Applies and reads text attributes on the control's document, chosen by a four-letter selector
 * compared without case: pjst sets block alignment, while ftid, font, ptsz and bold set character
 * formats. A negative start acts on the control's own cursor or typing format; otherwise a range
 * cursor from the control is used. Font ids are 1-based indexes into one static list of family
 * names, which WGFontID grows the first time it sees a name.
 */
#include "platform/vovurudir.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>

// The style side of the control: attributes by four-letter selector, and the
// kit's font ids.

namespace {

// Shared by WGFontID and fontname; a name's id is its index plus one.
QStringList &fontnames()
{
    static QStringList names;
    return names;
}

QString fontname(int id)
{
    // value() gives an empty string for an id with no name, including 0 or below.
    return fontnames().value(id - 1);
}

struct Alignment {
    const char *name;
    Qt::Alignment flag;
};
// Order matters: alignmentname reports the first flag that matches.
constexpr Alignment alignments[] = {
    {"left", Qt::AlignLeft},
    {"cent", Qt::AlignHCenter},
    {"rght", Qt::AlignRight},
    {"full", Qt::AlignJustify},
};

QString alignmentname(Qt::Alignment alignment)
{
    for (const Alignment &a : alignments) {
        if (alignment & a.flag)
            return QLatin1String(a.name);
    }
    // Flags with no horizontal part read as left.
    return QStringLiteral("left");
}

} // namespace

int WGFontID(const QString &name)
{
    // Matching ignores case and keeps the first spelling: with an empty list, "Arial" is appended
    // and gets 1, and a later "ARIAL" also gets 1.
    QStringList &names = fontnames();
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return int(i) + 1;
    }
    names.append(name);
    return int(names.size());
}

void VovuRudirStyledText::Style(int start, int length, const QString &selector,
                                const QVariant &value)
{
    const QString tag = selector.toLower();
    if (tag == QLatin1String("pjst")) {
        Qt::Alignment alignment = Qt::AlignLeft;
        // An unknown alignment name leaves left in place.
        for (const Alignment &a : alignments) {
            if (value.toString().compare(QLatin1String(a.name), Qt::CaseInsensitive) == 0)
                alignment = a.flag;
        }
        QTextBlockFormat format;
        format.setAlignment(alignment);
        // A negative start changes the blocks under the control's own selection or caret.
        QTextCursor cursor =
            start < 0 ? m_control->textCursor() : m_control->rangecursor(start, length);
        cursor.mergeBlockFormat(format);
        return;
    }
    QTextCharFormat format;
    if (tag == QLatin1String("ftid"))
        format.setFontFamilies(QStringList{fontname(value.toInt())});
    else if (tag == QLatin1String("font"))
        format.setFontFamilies(QStringList{value.toString()});
    else if (tag == QLatin1String("ptsz"))
        format.setProperty(QTextFormat::FontPixelSize, value.toInt());
    else if (tag == QLatin1String("bold"))
        format.setFontWeight(value.toBool() ? QFont::Bold : QFont::Normal);
    else
        return;
    // A range of zero length changes nothing.
    if (start < 0)
        m_control->mergeCurrentCharFormat(format);
    else if (length > 0)
        m_control->rangecursor(start, length).mergeCharFormat(format);
}

QVariant VovuRudirStyledText::Style(int start, int, const QString &selector) const
{
    // -2 always means the format new typing would get; -1 means that only when nothing is
    // selected, and otherwise reads from the selection start.
    const bool typing = start == -2 || (start == -1 && m_control->SelLength() == 0);
    const int position = start == -1 ? m_control->SelStart() : start;
    QTextCharFormat format;
    if (typing) {
        format = m_control->currentCharFormat();
    } else {
        QTextCursor cursor(m_control->document());
        // A cursor's charFormat is that of the character before it, hence position + 1: start 4
        // reads the fifth character. The bound keeps the cursor inside the document.
        cursor.setPosition(qBound(0, position + 1, m_control->Length()));
        format = cursor.charFormat();
    }
    const QString tag = selector.toLower();
    // A format with no family of its own falls back to the control's text font.
    const QString family = format.fontFamilies().toStringList().value(0, m_control->TextFont());
    // Reading an id may register the family and so grow the font list.
    if (tag == QLatin1String("ftid"))
        return WGFontID(family);
    if (tag == QLatin1String("font"))
        return family;
    if (tag == QLatin1String("ptsz"))
        return format.hasProperty(QTextFormat::FontPixelSize)
                   ? format.intProperty(QTextFormat::FontPixelSize)
                   : m_control->TextSize();
    if (tag == QLatin1String("bold"))
        return format.fontWeight() >= QFont::Bold;
    if (tag == QLatin1String("pjst")) {
        const QTextBlock block = m_control->document()->findBlock(
            typing ? m_control->SelStart() : qBound(0, position, m_control->Length()));
        return alignmentname(block.blockFormat().alignment());
    }
    return QVariant();
}

VovuRudirStreamItem VovuRudirStyledText::TextAndStyles(int start, int length) const
{
    if (length <= 0)
        return {};
    // Only the plain text is returned, as UTF-8; no style runs are carried.
    return {m_control->rangetext(start, length).toUtf8()};
}

int VovuRudirStyledText::LineCount() const
{
    QTextDocument *doc = m_control->document();
    doc->documentLayout()->blockBoundingRect(doc->lastBlock()); // lays everything out
    int count = 0;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        count += block.layout()->lineCount();
    return count;
}
