#pragma once

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringView>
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

// Text as a layout of it placed it on one line: its glyphs, and the point
// where the text starts on its leading side, on its baseline, in the glyphs'
// own coordinates.
struct PrintGlyphs {
    QList<QGlyphRun> runs;
    QPointF origin;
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
    // long; otherwise it wraps in a column that wide. Glyphs, where given,
    // are the text already laid out on one line that fits the wrap width:
    // they are drawn as they stand rather than laid out again.
    virtual void DrawString(const QString &text, int x, int baseline, int wrapwidth = 0,
                            Qt::LayoutDirection direction = Qt::LeftToRight,
                            const PrintGlyphs *glyphs = nullptr) = 0;
    // The whole picture at its own size, its top-left corner at (x, y): its
    // drawing where it has one, else its pixels, never compressed with loss.
    virtual void DrawPicture(const PrintPicture &picture, int x, int y) = 0;
    // Ends the page; what follows goes on a new one.
    virtual void NextPage() = 0;

    // The left and right ends of the stretch of a laid-out line from one
    // position to another: where its text stands, whichever way its parts
    // run. In a paragraph that runs one way throughout (see oneway) they are
    // where the stretch starts and ends; otherwise every position between
    // is looked at. Inline for the reason font() is.
    static std::pair<qreal, qreal> span(const QTextLine &line, int from, int to, bool oneway)
    {
        if (oneway) {
            const qreal start = line.cursorToX(from);
            const qreal end = line.cursorToX(to);
            return {qMin(start, end), qMax(start, end)};
        }
        qreal left = line.cursorToX(from);
        qreal right = left;
        for (int position = from + 1; position <= to; ++position) {
            const qreal x = line.cursorToX(position);
            left = qMin(left, x);
            right = qMax(right, x);
        }
        return {left, right};
    }

    // Where the stretch starts on its leading side: its left end when its
    // paragraph runs left to right, else its right end. In a paragraph that
    // runs one way throughout, where its first character stands.
    static qreal leading(const QTextLine &line, int from, int to, Qt::LayoutDirection direction,
                         bool oneway)
    {
        if (oneway)
            return line.cursorToX(from);
        const auto [left, right] = span(line, from, to, false);
        return direction == Qt::RightToLeft ? right : left;
    }

    // Whether every character of a paragraph running in the direction takes
    // the paragraph's own direction: no character that runs or embeds the
    // other way, nor, in a right-to-left paragraph, a number, which runs
    // left to right there.
    static bool oneway(QStringView paragraph, Qt::LayoutDirection direction)
    {
        const bool rtl = direction == Qt::RightToLeft;
        for (qsizetype i = 0; i < paragraph.size(); ++i) {
            char32_t c = paragraph.at(i).unicode();
            if (QChar::isHighSurrogate(c) && i + 1 < paragraph.size() &&
                paragraph.at(i + 1).isLowSurrogate()) {
                c = QChar::surrogateToUcs4(paragraph.at(i), paragraph.at(i + 1));
                ++i;
            }
            switch (QChar::direction(c)) {
            case QChar::DirR:
            case QChar::DirAL:
                if (!rtl)
                    return false;
                break;
            case QChar::DirL:
            case QChar::DirEN:
                if (rtl)
                    return false;
                break;
            case QChar::DirAN:
            case QChar::DirLRE:
            case QChar::DirLRO:
            case QChar::DirRLE:
            case QChar::DirRLO:
            case QChar::DirPDF:
            case QChar::DirLRI:
            case QChar::DirRLI:
            case QChar::DirFSI:
            case QChar::DirPDI:
                return false;
            default:
                break;
            }
        }
        return true;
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
