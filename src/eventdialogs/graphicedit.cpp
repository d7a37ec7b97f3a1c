/*
 * Holds the graphic dialog's picture and form. parseincoming loads the record's thumbnail or,
 * failing that, its picture file; choosefile replaces the picture and the path together; okfields
 * writes a thumbnail back, reusing the stored text while it is still the kept picture.
 */
#include "eventdialogs/graphicedit.h"

#include "eventdialogs/choosemediafile.h"
#include "foundation/filetypes.h"
#include "script/thumbnails.h"

#include <QFileInfo>

void GraphicEdit::parseincoming(const QString &record)
{
    form = mediarecords::readgraphic(record);
    keptthumbnail.clear();
    mypictbuffer =
        form.thumbdata.isEmpty() ? QImage() : scriptglobals::thumbnailpicture(form.thumbdata);
    // A thumbnail that decodes wins over the file. An empty one, or one that fails to decode,
    // falls through to reading the path, but only if that is a regular file.
    if (!mypictbuffer.isNull())
        keptthumbnail = form.thumbdata;
    else if (!form.path.isEmpty() && QFileInfo(form.path).isFile())
        mypictbuffer = scriptglobals::picturefile(form.path);
}

bool GraphicEdit::choosefile()
{
    const QFileInfo file =
        choosemediafile(QString(), QString(), FileTypes::nameFilters(TypeGraphics::All()));
    if (file.filePath().isEmpty())
        return false;
    QString why;
    const QImage picture = scriptglobals::picturefile(file.absoluteFilePath(), &why);
    if (picture.isNull()) {
        // The kept picture stays, with the name and path it came from.
        refusemediafile(file, QStringLiteral("a picture that can be used: ") + why);
        return false;
    }
    mypictbuffer = picture;
    // Clearing keptthumbnail makes okfields encode the new picture instead of the old stored text.
    keptthumbnail.clear();
    form.name = file.fileName();
    form.path = file.absoluteFilePath();
    return true;
}

mediarecords::GraphicFields GraphicEdit::okfields() const
{
    mediarecords::GraphicFields fields = form;
    if (!keptthumbnail.isEmpty())
        fields.thumbdata = keptthumbnail;
    else
        fields.thumbdata =
            mypictbuffer.isNull() ? QString() : scriptglobals::thumbnailtext(mypictbuffer);
    return fields;
}
