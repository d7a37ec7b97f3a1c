#pragma once

#include "eventdialogs/mediarecords.h"

#include <QImage>
#include <QString>

// What the graphic event dialog holds and does, apart from its controls:
// the form's texts, the kept picture and the record OK writes.
class GraphicEdit
{
public:
    // Fills the form from a record. The kept picture is the record's
    // thumbnail, or else the picture in the file at its path.
    void parseincoming(const QString &record);

    // The open-file dialog for a picture. A cancelled dialog or a missing
    // file changes nothing; so does a file that is not a picture, after a
    // message. Returns whether a new picture was taken.
    bool choosefile();

    // The fields OK writes: the form's, with the thumbnail of the kept
    // picture. A thumbnail that came with the record and was not replaced
    // goes back as it came: encoding it again would lose detail on every OK.
    mediarecords::GraphicFields okfields() const;

    mediarecords::GraphicFields form; // the texts the controls show
    QImage mypictbuffer;              // the kept picture

private:
    QString keptthumbnail; // the record's thumbnail text, while it is the kept picture
};
