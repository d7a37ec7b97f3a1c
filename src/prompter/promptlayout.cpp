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
qsizetype eventstart(QStringView paragraph)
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

// Lays one piece out at the width; returns its height. Only the piece that
// ends a paragraph can hold its event line.
qreal layoutlines(QTextLayout &layout, const QString &piece, bool endsparagraph, bool righttoleft,
                  const QFont &font, int width)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // A piece from the middle of a paragraph runs in the paragraph's
    // direction, not in that of its own first letters.
    option.setTextDirection(righttoleft ? Qt::RightToLeft : Qt::LeftToRight);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.setFont(font);
    const qsizetype event = endsparagraph ? eventstart(piece) : -1;
    if (event >= 0) {
        QTextLayout::FormatRange range;
        QFont eventfont;
        const QString shown = fitevent(piece, event, font, width, &eventfont);
        layout.setText(shown);
        range.start = int(event);
        range.length = int(shown.size() - event);
        range.format.setFont(eventfont);
        layout.setFormats({range});
    } else {
        layout.setText(piece);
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
    // The first line's baseline lies at the given row.
    m_bottom = style.baseline - QFontMetricsF(style.font).ascent();
}

void PromptLayout::measurenext()
{
    if (m_paragraphend < 0) {
        m_paragraphend = m_text.indexOf(QLatin1Char('\n'), m_next);
        if (m_paragraphend < 0)
            m_paragraphend = m_text.size();
        const QStringView paragraph = QStringView(m_text).sliced(m_next, m_paragraphend - m_next);
        const qsizetype event = eventstart(paragraph);
        // An event line is short: words that merely open with "[ " and end
        // with " ]" are laid out a piece at a time like any others.
        m_event = event < 0 || paragraph.size() - event > piecelength ? -1 : m_next + event;
        m_righttoleft = paragraph.isRightToLeft();
    }
    qsizetype end = std::min(m_next + piecelength, m_paragraphend);
    // The event line is laid out with the words before it, in the last piece.
    if (m_event >= 0 && end > m_event)
        end = m_paragraphend;
    Piece piece;
    piece.start = m_next;
    piece.length = end - m_next;
    piece.laidout = piece.length;
    piece.top = m_bottom;
    piece.endsparagraph = end == m_paragraphend;
    piece.righttoleft = m_righttoleft;
    QTextLayout layout;
    piece.height = layoutlines(layout, m_text.mid(piece.start, piece.laidout), piece.endsparagraph,
                               piece.righttoleft, m_style.font, m_style.width);
    if (!piece.endsparagraph && layout.lineCount() > 1) {
        // The end of the piece may have cut its last line short: that line
        // starts the next piece.
        const QTextLine last = layout.lineAt(layout.lineCount() - 1);
        piece.length = last.textStart();
        piece.height = last.y();
    }
    m_pieces.append(piece);
    m_bottom += piece.height;
    m_next += piece.length;
    if (piece.endsparagraph) {
        m_next = m_paragraphend + 1;
        m_paragraphend = -1;
    }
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
    // The first piece that reaches into the tile.
    auto first =
        std::upper_bound(m_pieces.cbegin(), m_pieces.cend(), top,
                         [](qint64 row, const Piece &p) { return qreal(row) < p.top + p.height; });
    QPainter painter(&tile);
    painter.setPen(m_style.text);
    painter.setFont(m_style.font);
    for (auto it = first; it != m_pieces.cend() && it->top < qreal(bottom); ++it)
        drawpiece(painter, *it, top);
    return tile;
}

void PromptLayout::drawpiece(QPainter &painter, const Piece &piece, qint64 tiletop) const
{
    if (piece.length == 0)
        return;
    QTextLayout layout;
    layoutlines(layout, m_text.mid(piece.start, piece.laidout), piece.endsparagraph,
                piece.righttoleft, m_style.font, m_style.width);
    // Only the lines that reach into the tile: large type is drawn as
    // outlines, which costs the same whether or not it lands in the picture.
    const QPointF origin(0, piece.top - qreal(tiletop));
    const qreal height = painter.device()->height();
    for (int i = 0; i < layout.lineCount() && layout.lineAt(i).textStart() < piece.length; ++i) {
        const QTextLine line = layout.lineAt(i);
        const qreal top = origin.y() + line.y();
        if (top + line.height() > 0 && top < height)
            line.draw(&painter, origin);
    }
}
