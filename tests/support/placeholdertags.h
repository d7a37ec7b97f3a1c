#pragma once

#include "script/tagpictures.h"

#include <QColor>
#include <QImage>

// Plain stand-ins for the tag pictures: each index has its own size and
// colour, so a picture tells which index it came from.
inline void fillplaceholdertags()
{
    scriptglobals::mytagpics.clear();
    for (int i = 0; i <= 11; ++i) {
        QImage picture(12 + i, 10, QImage::Format_ARGB32);
        picture.fill(QColor::fromHsv(i * 30, 200, 200));
        scriptglobals::mytagpics.append(picture);
    }
}

// The index of the placeholder that the picture shows, or -1.
inline int placeholderindex(const QImage &picture)
{
    return int(scriptglobals::mytagpics.indexOf(picture));
}
