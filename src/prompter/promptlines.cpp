#include "prompter/promptlines.h"

#include <QFontMetrics>
#include <QTextLayout>
#include <algorithm>

namespace PromptLines {

qsizetype eventstart(QStringView paragraph)
{
    if (!paragraph.endsWith(QLatin1String(" ]")))
        return -1;
    return paragraph.lastIndexOf(QLatin1String("[ "), paragraph.size() - 3);
}

namespace {

// An event is read at a glance, so it stays on one line: too wide for the
// width, it is set smaller, down to half the size, and past that its words
// are cut short. Returns the paragraph as it is shown.
QString fitevent(const QString &paragraph, qsizetype event, const QFont &font, int width,
                 QFont *eventfont)
{
    *eventfont = font;
    const QString line = paragraph.mid(event);
    const int size = font.pixelSize();
    for (int pixels = size; pixels * 2 >= size && pixels > 1; --pixels) {
        eventfont->setPixelSize(pixels);
        if (QFontMetricsF(*eventfont).horizontalAdvance(line) <= width)
            return paragraph;
    }
    const QFontMetricsF metrics(*eventfont);
    const qreal brackets = metrics.horizontalAdvance(QStringLiteral("[  ]"));
    const QString words = metrics.elidedText(line.mid(2, line.size() - 4), Qt::ElideRight,
                                             std::max<qreal>(width - brackets - 1, 0));
    return paragraph.left(event) + QStringLiteral("[ ") + words + QStringLiteral(" ]");
}

// Lays the text out in lines of the width, its event (from event on, -1 for
// none) in its own font; returns its height.
qreal layoutshown(QTextLayout &layout, const QString &shown, qsizetype event,
                  const QFont &eventfont, int width)
{
    layout.setText(shown);
    if (event >= 0) {
        QTextLayout::FormatRange range;
        range.start = int(event);
        range.length = int(shown.size() - event);
        range.format.setFont(eventfont);
        layout.setFormats({range});
    } else {
        layout.clearFormats();
    }
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

} // namespace

qreal layout(QTextLayout &layout, const QString &piece, bool endsparagraph, bool righttoleft,
             const QFont &font, int width)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // A piece from the middle of a paragraph runs in the paragraph's
    // direction, not in that of its own first letters; its lines stand
    // against the side the paragraph is read from, as in the script window.
    option.setTextDirection(righttoleft ? Qt::RightToLeft : Qt::LeftToRight);
    option.setAlignment(righttoleft ? Qt::AlignRight : Qt::AlignLeft);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.setFont(font);
    const qsizetype event = endsparagraph ? eventstart(piece) : -1;
    if (event < 0)
        return layoutshown(layout, piece, event, font, width);
    QFont eventfont;
    QString shown = fitevent(piece, event, font, width, &eventfont);
    const qreal height = layoutshown(layout, shown, event, eventfont, width);
    const QTextLine line = layout.lineForTextPosition(int(event));
    if (line.textStart() == event || line.textStart() + line.textLength() == shown.size())
        return height;
    // The event does not fit after the words before it, and a line may end
    // inside it, or after most characters not before it: it starts a line
    // of its own, where it fits.
    shown.insert(event, QChar::LineSeparator);
    return layoutshown(layout, shown, event + 1, eventfont, width);
}

} // namespace PromptLines
