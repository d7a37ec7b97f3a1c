#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QTextLine>

#include <functional>
#include <utility>

class QPainter;

// A picture to print: its size, and its pixels or, where the program drew
// it, the drawing that made it, which puts it on the page at the page's own
// resolution.
struct PrintPicture {
    using Drawing = std::function<void(QPainter &painter, const QPoint &topleft)>;

    PrintPicture() = default;
    // Pixels that no drawing can make again, such as a photograph.
    PrintPicture(const QImage &pixels) : size(pixels.size()), image(pixels) {} // NOLINT: a bitmap
    PrintPicture(const QImage &pixels, Drawing drawn)
        : size(pixels.size()), image(pixels), drawing(std::move(drawn))
    {
    }
    // A drawing alone, never made into pixels.
    PrintPicture(QSize drawnsize, Drawing drawn) : size(drawnsize), drawing(std::move(drawn)) {}

    int width() const { return size.width(); }
    int height() const { return size.height(); }

    QSize size;
    QImage image;    // what prints when there is no drawing
    Drawing drawing; // draws the picture with its top-left corner at the point
};

// The drawing surface of a print job, in 72 units per inch with the origin at
// the top-left of the printable area. The drawing state (font, size, bold,
// colour) holds for the calls that follow; text is placed by its baseline.
class PrintSurface
{
public:
    virtual ~PrintSurface() = default;

    void setTextFont(const QString &name);
    void setTextSize(double size);
    double TextSize() const { return m_size; }
    void setBold(bool bold);
    void setForeColor(const QColor &colour);
    QColor ForeColor() const { return m_colour; }
    // The ascent of the current font at the current size.
    int TextAscent() const;
    // The distance from one line's baseline to the next in the current font
    // and size, as a whole number: ascent, descent and leading.
    int LineSpacing() const;
    // The width of one line of text in the current font and size.
    int StringWidth(const QString &text) const;
    // The text, cut short with an ellipsis where it is wider than the width.
    QString ElidedText(const QString &text, int width) const;

    virtual void FillRect(int x, int y, int width, int height) = 0;
    // The text as a paragraph running in the direction, starting at x on its
    // leading side: x is its left edge when it runs left to right, its right
    // edge when it runs right to left. Wrap width 0 draws one line, however
    // long; otherwise it wraps in a column that wide.
    virtual void DrawString(const QString &text, int x, int baseline, int wrapwidth = 0,
                            Qt::LayoutDirection direction = Qt::LeftToRight) = 0;
    // The whole picture at its own size, its top-left corner at (x, y): its
    // drawing where it has one, else its pixels, never compressed with loss.
    virtual void DrawPicture(const PrintPicture &picture, int x, int y) = 0;
    // Ends the page; what follows goes on a new one.
    virtual void NextPage() = 0;

    // The left and right ends of the stretch of a laid-out line from one
    // position to another: where its text stands, whichever way its parts
    // run. Inline for the reason font() is.
    static std::pair<qreal, qreal> span(const QTextLine &line, int from, int to)
    {
        qreal left = line.cursorToX(from);
        qreal right = left;
        for (int position = from + 1; position <= to; ++position) {
            const qreal x = line.cursorToX(position);
            left = qMin(left, x);
            right = qMax(right, x);
        }
        return {left, right};
    }

protected:
    // The font of the current state. Inline, so that surfaces built apart
    // from the program need none of its code.
    QFont font() const
    {
        QFont f;
        if (!m_family.isEmpty())
            f.setFamily(m_family);
        // One unit is one point, so a size in points is a size in units.
        f.setPixelSize(qMax(1, qRound(m_size)));
        f.setBold(m_bold);
        return f;
    }

private:
    QString m_family;
    double m_size = 12;
    bool m_bold = false;
    QColor m_colour = Qt::black;
};
