#pragma once

#include "editor/qzwg.h"
#include "shell/foundation/scriptglobals.h"
#include "videocolumn/leftfield.h"

#include <QImage>

// A left field for the first event tag of a right column, in the default font,
// drawing every event box as a plain 24-pixel bar, 250 pixels wide.
inline leftfield *newleftfieldfor(qzwg *column)
{
    auto *field = new leftfield;
    field->setTextFont(scriptglobals::deffont);
    field->setTextSize(scriptglobals::deffontsize);
    field->parentwgobj = column->GetObject(0);
    field->eventboxpicture = [](const QString &, int width) {
        QImage picture(width, 24, QImage::Format_ARGB32);
        picture.fill(Qt::darkCyan);
        return picture;
    };
    field->resize(250, 100);
    return field;
}
