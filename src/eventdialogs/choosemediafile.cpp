/*
 * Picks a media file through the platform dialogs and screens it, so callers only test for an
 * empty QFileInfo; refusemediafile words the message when a caller rejects the file later.
 */
#include "eventdialogs/choosemediafile.h"

#include "eventdialogs/mediarecords.h"
#include "platform/dialogs.h"

QFileInfo choosemediafile(const QString &title, const QString &folder, const QStringList &filters)
{
    const QString path = Dialogs::current().openFile(title, folder, filters);
    const QFileInfo file(path);
    if (path.isEmpty() || !file.exists())
        return QFileInfo();
    // A name the records cannot store is refused here, before any caller opens the file.
    if (!mediarecords::storablepath(file.absoluteFilePath())) {
        Dialogs::current().msgBox(mediarecords::unstorablemessage(file.fileName()));
        return QFileInfo();
    }
    return file;
}

void refusemediafile(const QFileInfo &file, const QString &why)
{
    Dialogs::current().msgBox(
        QStringLiteral("The file \"%1\" is not %2.").arg(file.fileName(), why));
}
