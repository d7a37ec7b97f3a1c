/*
 * Keeps the drawing state shared by every surface and measures text with QFontMetricsF on the font
 * built from that state. The setters only store values, so a change shows at the next measurement
 * or drawing.
 */
#include "platform/printsurface.h"

#include <QFontMetricsF>
#include <QtMath>

void PrintSurface::setTextFont(const QString &name)
{
    m_family = name;
}

void PrintSurface::setTextSize(double size)
{
    m_size = size;
}

void PrintSurface::setBold(bool bold)
{
    m_bold = bold;
}

void PrintSurface::setForeColor(const QColor &colour)
{
    m_colour = colour;
}

int PrintSurface::TextAscent() const
{
    return qRound(QFontMetricsF(font()).ascent());
}

int PrintSurface::LineSpacing() const
{
    // Rounded up so lines never overlap: 14.2 gives 15.
    return qCeil(QFontMetricsF(font()).lineSpacing());
}

int PrintSurface::StringWidth(const QString &text) const
{
    return qCeil(QFontMetricsF(font()).horizontalAdvance(text));
}

QString PrintSurface::ElidedText(const QString &text, int width) const
{
    return QFontMetricsF(font()).elidedText(text, Qt::ElideRight, width);
}
