/*
 * Reads and writes a control's style attributes by selector. Writing turns "pjst" into a block
 * format and every other selector into a character format through ScriptDocument's mappings,
 * merged either into the control's cursor (negative start) or into a range cursor. Reading takes
 * the format of one character, or the typing format, and falls back on the control's default font
 * and size where the format sets none. LineCount sums the laid-out lines of every block.
 */
#include "textcontrol/vovurudir.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>

// The style side of the control: attributes by four-letter selector.

void VovuRudirStyledText::Style(int start, int length, const QString &selector,
                                const QVariant &value)
{
    if (selector.compare(QLatin1String("pjst"), Qt::CaseInsensitive) == 0) {
        // With a negative start the control's own cursor is used, so the alignment reaches every
        // paragraph that the selection touches, or the caret's paragraph.
        QTextCursor cursor = start < 0 ? m_control->textCursor()
                                       : m_control->scriptDocument()->RangeCursor(start, length);
        cursor.mergeBlockFormat(ScriptDocument::ParagraphStyle(value.toString()));
        return;
    }
    const QTextCharFormat format = ScriptDocument::CharStyle(selector, value);
    // A format with no properties has nothing to merge, so the call changes nothing.
    if (format.properties().isEmpty())
        return;
    // mergeCurrentCharFormat reaches the selected text, or only the typing style when nothing is
    // selected. A range of zero length is left alone.
    if (start < 0)
        m_control->mergeCurrentCharFormat(format);
    else if (length > 0)
        m_control->scriptDocument()->RangeCursor(start, length).mergeCharFormat(format);
}

QVariant VovuRudirStyledText::Style(int start, int, const QString &selector) const
{
    // The typing format is read for -2, and for -1 when there is no selection.
    const bool typing = start == -2 || (start == -1 && m_control->SelLength() == 0);
    const int position = start == -1 ? m_control->SelStart() : start;
    QTextCharFormat format;
    if (typing) {
        format = m_control->currentCharFormat();
    } else {
        QTextCursor cursor(m_control->document());
        // A cursor's charFormat is that of the character before it, so one is added: start 4 puts
        // the cursor at 5 and reads character 4. The result is bounded to 0..Length.
        cursor.setPosition(qBound(0, position + 1, m_control->Length()));
        format = cursor.charFormat();
    }
    const QString tag = selector.toLower();
    // Uses the first named family, or the control's default font when the format names none.
    const QString family = format.fontFamilies().toStringList().value(0, m_control->TextFont());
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
        return ScriptDocument::AlignmentName(block.blockFormat().alignment());
    }
    return QVariant();
}

VovuRudirStreamItem VovuRudirStyledText::TextAndStyles(int start, int length) const
{
    if (length <= 0)
        return {};
    return {m_control->scriptDocument()->TextRange(start, length).toUtf8()};
}

int VovuRudirStyledText::LineCount() const
{
    QTextDocument *doc = m_control->document();
    // Asking for the last block's rectangle makes the layout reach the end. Without it, blocks
    // that have not been laid out yet would leave their lines out of the count.
    doc->documentLayout()->blockBoundingRect(doc->lastBlock()); // lays everything out
    int count = 0;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        count += block.layout()->lineCount();
    return count;
}
