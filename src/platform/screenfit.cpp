/*
 * Finds where small windows go: availableAt picks a screen's free area, within pulls a wanted
 * rectangle into it, and atCaret and beside choose a first spot that within then clamps.
 */
#include "platform/screenfit.h"

#include <QGuiApplication>
#include <QScreen>

namespace ScreenFit {

QRect availableAt(QPoint point)
{
    QScreen *screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QPoint within(const QRect &wanted, const QRect &area)
{
    if (area.isEmpty())
        return wanted.topLeft();
    // QRect's right() is inclusive, hence the +1: in an area 0 to 1919 wide, a 300-wide window
    // wanted at 1800 moves to 1620, and one 2000 wide gets 0.
    const int x = qMax(area.left(), qMin(wanted.left(), area.right() + 1 - wanted.width()));
    const int y = qMax(area.top(), qMin(wanted.top(), area.bottom() + 1 - wanted.height()));
    return QPoint(x, y);
}

QPoint atCaret(QPoint caret, QSize size, const QRect &area)
{
    QPoint place = caret;
    if (caret.y() + size.height() > area.bottom() + 1)
        place.setY(caret.y() - size.height());
    return within(QRect(place, size), area);
}

QPoint beside(const QRect &frame, int top, QSize size, const QRect &area)
{
    const QPoint right(frame.right() + 1, top);
    const QPoint left(frame.left() - size.width(), top);
    if (right.x() + size.width() > area.right() + 1 && left.x() >= area.left())
        return within(QRect(left, size), area);
    return within(QRect(right, size), area);
}

} // namespace ScreenFit
