#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QString>
#include <cmath>

// The prompt text laid out for a width: the top and height of every piece of
// the text, measured once and then drawn any stretch of rows at a time. A
// piece is a paragraph (which wraps) or, of a long paragraph, a run of its
// lines of at most piecelength characters, so that neither measuring nor
// drawing ever lays out more than a few pieces at once, however long the
// paragraph. Only positions are kept: the memory grows by a few bytes per
// piece, not per glyph.
class PromptLayout
{
public:
    struct Style {
        QFont font;
        QColor text;
        QColor background;
        int baseline = 0; // the first line's baseline
        int width = 0;
    };

    // The most characters of a paragraph laid out as one piece. A line that
    // alone holds more (characters of no width) is broken there.
    static constexpr qsizetype piecelength = 1000;

    PromptLayout(const QString &text, const Style &style);

    // Measures further pieces for at most budget nanoseconds, or until the
    // rows down to row are measured. Returns whether all are measured.
    bool measure(qint64 row, qint64 budget);
    bool measured() const { return m_next > m_text.size(); }
    // The bottom of the last measured piece.
    qint64 measuredheight() const { return qint64(std::ceil(m_bottom)); }

    // Draws rows top .. top + height - 1 of the text (measuring as far as they
    // need); a null image when one of that size cannot be made.
    QImage draw(qint64 top, int height);

private:
    struct Piece {
        qsizetype start = 0;
        qsizetype length = 0;
        // The text laid out to find the piece's lines, which may run on into
        // the next piece: drawing lays out the same, so each line is drawn
        // with the text that follows it, as in the whole paragraph.
        qsizetype laidout = 0;
        qreal top = 0; // fractional, so rounding never adds up over a long text
        qreal height = 0;
        bool endsparagraph = false; // so it holds the paragraph's event line
        bool righttoleft = false;   // the paragraph's direction, not the piece's own
    };

    void measurenext();
    void drawpiece(QPainter &painter, const Piece &piece, qint64 tiletop) const;

    QString m_text;
    Style m_style;
    QList<Piece> m_pieces;
    qsizetype m_next = 0; // where measuring goes on
    // Of the paragraph that measuring is in: its end (-1 before its start),
    // where its event line starts (-1 for none) and its direction.
    qsizetype m_paragraphend = -1;
    qsizetype m_event = -1;
    bool m_righttoleft = false;
    qreal m_bottom = 0;
};
