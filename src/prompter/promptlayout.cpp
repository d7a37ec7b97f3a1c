#include "prompter/promptlayout.h"

#include "prompter/promptlines.h"

#include <QElapsedTimer>
#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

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
        const qsizetype event = PromptLines::eventstart(paragraph);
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
    piece.height =
        PromptLines::layout(layout, m_text.mid(piece.start, piece.laidout), piece.endsparagraph,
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
    PromptLines::layout(layout, m_text.mid(piece.start, piece.laidout), piece.endsparagraph,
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
