#pragma once

#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QString>

class QPainter;

// The few drawing operations the tag pictures and event boxes are made of,
// in the pixel model they are laid out in: a rectangle of width w covers
// exactly w columns, and an outline lies inside its rectangle.
namespace picturedrawing {

// A new 32-bit picture, every pixel the given colour, in the format Qt
// paints into and draws from fastest.
QImage newpicture(int width, int height, QRgb fill);

// A one-pixel outline along the inside edge of the rectangle.
void frameinside(QPainter &painter, const QRect &rect, QRgb colour);

// The width of the text on one line, as a whole number.
int textwidth(const QFont &font, const QString &text);

// The height of the text wrapped at the width. Line ends (LF or CR) break
// lines; a word longer than the width is broken inside.
int wrappedheight(const QFont &font, const QString &text, int width);

// Draws the text wrapped as wrappedheight measures it, its first line's
// baseline at the given point.
void drawwrapped(QPainter &painter, const QFont &font, const QString &text,
                 const QPointF &firstbaseline, int width, QRgb colour);

} // namespace picturedrawing
