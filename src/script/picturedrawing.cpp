/*
 * Makes filled pictures, draws outlines inside rectangles, and measures and draws wrapped text.
 * wrappedheight and drawwrapped both lay the text out through layoutlines with the same options,
 * so the height measured is the height drawn.
 */
#include "script/picturedrawing.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>

namespace picturedrawing {

namespace {

// Lays the text out in lines stacked from y = 0 and returns their height.
qreal layoutlines(QTextLayout &layout, int width)
{
    QString text = layout.text();
    // CRLF is replaced first so it gives one break, not two; lone CR and LF follow.
    text.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    text.replace(QLatin1Char('\r'), QChar::LineSeparator);
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    layout.setText(text);

    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);

    // A box narrower than its label still gets its text, a glyph a line.
    const qreal linewidth = std::max(width, 1);
    qreal y = 0;
    layout.beginLayout();
    // Every line gets the full width and stands below the one before, its leading included: three
    // lines of 15 pixels give 45.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(linewidth);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

} // namespace

QImage newpicture(int width, int height, QRgb fill)
{
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor::fromRgb(fill));
    return picture;
}

void frameinside(QPainter &painter, const QRect &rect, QRgb colour)
{
    if (rect.isEmpty())
        return;
    const QColor c = QColor::fromRgb(colour);
    // bottom() and right() are the last row and column inside, so a 10 by 5 rectangle at (0,0)
    // gets its edges at y 4 and x 9.
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), c);
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), c);
    painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), c);
    painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), c);
}

int textwidth(const QFont &font, const QString &text)
{
    return QFontMetrics(font).horizontalAdvance(text);
}

int wrappedheight(const QFont &font, const QString &text, int width)
{
    QTextLayout layout(text, font);
    return qRound(layoutlines(layout, width));
}

void drawwrapped(QPainter &painter, const QFont &font, const QString &text,
                 const QPointF &firstbaseline, int width, QRgb colour)
{
    QTextLayout layout(text, font);
    layoutlines(layout, width);
    // lineAt(0) below needs at least one line.
    if (layout.lineCount() == 0)
        return;
    painter.save();
    painter.setPen(QColor::fromRgb(colour));
    // draw takes the layout's top left, so the first line's ascent is subtracted to put its
    // baseline on the point.
    layout.draw(&painter, firstbaseline - QPointF(0, layout.lineAt(0).ascent()));
    painter.restore();
}

} // namespace picturedrawing
