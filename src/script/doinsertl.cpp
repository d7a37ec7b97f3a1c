/*
 * Builds the template record of a new left-field event and puts an event record into a left field
 * as a picture string between two short resets.
 */
#include "foundation/scriptglobals.h"
#include "script/insertion.h"
#include "script/scriptformat.h"
#include "script/tagpictures.h"
#include "script/textsurface.h"

namespace scriptglobals {

QString lefttemplate(const QString &typeword)
{
    // The word matches in any case, but the template spells the type as listed here; any other
    // word gives an empty string.
    for (const char *type : {"FONT", "BOX"}) {
        if (typeword.compare(QLatin1String(type), Qt::CaseInsensitive) == 0)
            return scriptformat::element(
                scriptformat::recordElement,
                scriptformat::element(scriptformat::typeElement, QLatin1String(type)));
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
