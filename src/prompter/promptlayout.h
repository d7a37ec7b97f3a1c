#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QString>
#include <cmath>

// The prompt text laid out for a width: the top and height of every line of
// the text (a paragraph, which wraps), measured once and then drawn any
// stretch of rows at a time. Only positions are kept, so the memory grows by
// a few bytes per paragraph, not per glyph; drawing lays out again just the
// paragraphs a stretch of rows crosses.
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

    PromptLayout(const QString &text, const Style &style);

    // Measures further paragraphs for at most budget nanoseconds, or until
    // the rows down to row are measured. Returns whether all are measured.
    bool measure(qint64 row, qint64 budget);
    bool measured() const { return m_next == m_paragraphs.size(); }
    // The bottom of the last measured paragraph.
    qint64 measuredheight() const { return qint64(std::ceil(m_bottom)); }

    // Draws rows top .. top + height - 1 of the text (measuring as far as they
    // need); a null image when one of that size cannot be made.
    QImage draw(qint64 top, int height);

private:
    struct Paragraph {
        qsizetype start = 0;
        qsizetype length = 0;
        qreal top = 0; // fractional, so rounding never adds up over a long text
        qreal height = 0;
    };

    void measurenext();
    void drawparagraph(QPainter &painter, const Paragraph &paragraph, qint64 tiletop) const;

    QString m_text;
    Style m_style;
    QList<Paragraph> m_paragraphs;
    qsizetype m_next = 0;
    qreal m_bottom = 0;
};
