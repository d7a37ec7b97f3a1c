#pragma once

#include "editor/qzwg.h"
#include "foundation/scriptglobals.h"
#include "videocolumn/leftfield.h"

#include <QImage>

// A left field for the first event tag of a right column, in the default font,
// drawing every event box as a plain 24-pixel bar, 250 pixels wide, drawn
// from the tag. As in a window, it follows changes of its tag's record and
// undoes in the column's history.
inline leftfield *newleftfieldfor(qzwg *column)
{
    auto *field = new leftfield;
    field->setTextFont(scriptglobals::deffont, scriptglobals::deffontsize);
    field->parentwgobj = column->GetObject(0);
    field->eventboxpicture = [](const QString &, int width) {
        QImage picture(width, 24, QImage::Format_ARGB32);
        picture.fill(Qt::darkCyan);
        return picture;
    };
    field->resize(250, 100);
    field->renderfromparent();
    field->setHistory(column->document());
    QObject::connect(column->scriptDocument(), &ScriptDocument::recordChanged, field,
                     [field](const VovuRudirObject &tag) {
                         if (field->parentwgobj == tag)
                             field->renderfromparent();
                     });
    return field;
}
