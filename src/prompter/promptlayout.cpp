#include "prompter/promptlayout.h"

#include <QElapsedTimer>
#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace {

// Where the event line at the end of a paragraph begins ("[ V/O 0:30 ]"), or
// -1 when the paragraph ends in none.
qsizetype eventstart(const QString &paragraph)
{
    if (!paragraph.endsWith(QLatin1String(" ]")))
        return -1;
    return paragraph.lastIndexOf(QLatin1String("[ "), paragraph.size() - 3);
}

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

// Lays one paragraph out at the width; returns its height.
qreal layoutlines(QTextLayout &layout, const QString &paragraph, const QFont &font, int width)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.setFont(font);
    qsizetype event = eventstart(paragraph);
    if (event >= 0) {
        QTextLayout::FormatRange range;
        QFont eventfont;
        const QString shown = fitevent(paragraph, event, font, width, &eventfont);
        layout.setText(shown);
        range.start = int(event);
        range.length = int(shown.size() - event);
        range.format.setFont(eventfont);
        layout.setFormats({range});
    } else {
        layout.setText(paragraph);
    }
    const qsizetype length = layout.text().size();
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // A line that would break the event ends before it, so the event
        // starts a line of its own.
        const qsizetype end = line.textStart() + line.textLength();
        if (event > line.textStart() && event < end && end < length)
            line.setNumColumns(int(event - line.textStart()));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

} // namespace

PromptLayout::PromptLayout(const QString &text, const Style &style) : m_text(text), m_style(style)
{
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = m_text.indexOf(QLatin1Char('\n'), start);
        Paragraph paragraph;
        paragraph.start = start;
        paragraph.length = (end < 0 ? m_text.size() : end) - start;
        m_paragraphs.append(paragraph);
        if (end < 0)
            break;
        start = end + 1;
    }
    // The first line's baseline lies at the given row.
    m_bottom = style.baseline - QFontMetricsF(style.font).ascent();
}

void PromptLayout::measurenext()
{
    Paragraph &paragraph = m_paragraphs[m_next++];
    QTextLayout layout;
    paragraph.top = m_bottom;
    paragraph.height = layoutlines(layout, m_text.mid(paragraph.start, paragraph.length),
                                   m_style.font, m_style.width);
    m_bottom += paragraph.height;
}

bool PromptLayout::measure(qint64 row, qint64 budget)
{
    QElapsedTimer clock;
    clock.start();
    while (!measured() && (m_bottom <= qreal(row) || clock.nsecsElapsed() < budget))
        measurenext();
    return measured();
}

QImage PromptLayout::draw(qint64 top, int height)
{
    if (m_style.width < 1 || height < 1)
        return QImage();
    QImage tile(m_style.width, height, QImage::Format_RGB32);
    if (tile.isNull())
        return tile;
    tile.fill(m_style.background);
    const qint64 bottom = top + height;
    measure(bottom, 0);
    // The first paragraph that reaches into the tile.
    auto first = std::upper_bound(
        m_paragraphs.cbegin(), m_paragraphs.cbegin() + m_next, top,
        [](qint64 row, const Paragraph &p) { return qreal(row) < p.top + p.height; });
    QPainter painter(&tile);
    painter.setPen(m_style.text);
    painter.setFont(m_style.font);
    for (auto it = first; it != m_paragraphs.cbegin() + m_next && it->top < qreal(bottom); ++it)
        drawparagraph(painter, *it, top);
    return tile;
}

void PromptLayout::drawparagraph(QPainter &painter, const Paragraph &paragraph,
                                 qint64 tiletop) const
{
    if (paragraph.length == 0)
        return;
    QTextLayout layout;
    layoutlines(layout, m_text.mid(paragraph.start, paragraph.length), m_style.font, m_style.width);
    // Only the lines that reach into the tile: large type is drawn as
    // outlines, which costs the same whether or not it lands in the picture.
    const QPointF origin(0, paragraph.top - qreal(tiletop));
    const qreal height = painter.device()->height();
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const qreal top = origin.y() + line.y();
        if (top + line.height() > 0 && top < height)
            line.draw(&painter, origin);
    }
}
