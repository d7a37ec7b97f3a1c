#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>

#include <functional>

class QPainter;

// The tag pictures: the visible objects of event tags in the right column.
namespace scriptglobals {

// The tag pictures, shared by every window.
inline QList<QImage> mytagpics;

// Draws the twelve tag pictures into mytagpics, once: index 0 is the grey bar
// of FONT and BOX tags, 1 to 11 the labelled plates (1 ANCHOR, 2 V/O,
// 4 PACKAGE, 5 SOT, 9 REMOTE, 10 DVE, 11 NOTES for a tag whose events were all
// deleted; 3, 6, 7, 8 are unused by any tag kind but keep the others' places).
// Does nothing when the list is already built.
void buildtagpics();

// One tag picture, built with the others the first time one is asked for
// (drawing them is most of the program's first text measurement, which a
// window without tags never needs); an empty picture for an unknown index.
QImage tagpicture(int index);

// The drawing that made a tag picture, to draw it again at another
// resolution with its top-left corner at the point; none for a picture that
// is no tag picture.
std::function<void(QPainter &, const QPoint &)> tagdrawing(const QImage &picture);

} // namespace scriptglobals
