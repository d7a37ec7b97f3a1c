#include "script/insertion.h"
#include "script/tagpictures.h"
#include "script/textsurface.h"
#include "shell/foundation/scriptglobals.h"

namespace scriptglobals {

QString lefttemplate(const QString &typeword)
{
    for (const char *type : {"FONT", "BOX"}) {
        if (typeword.compare(QLatin1String(type), Qt::CaseInsensitive) == 0)
            return QStringLiteral("<tarvoobj><type>") + QLatin1String(type) +
                   QStringLiteral("</type></tarvoobj>");
    }
    return QString();
}

void putleftevent(QTextCursor &cursor, const QString &eventrecord)
{
    shortreset(cursor);
    putpictstring(cursor, eventrecord, tagpicture(0));
    shortreset(cursor);
}

} // namespace scriptglobals
