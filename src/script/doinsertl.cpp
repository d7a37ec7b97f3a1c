#include "script/insertion.h"
#include "script/textsurface.h"
#include "shell/scriptglobals.h"
#include "videocolumn/leftfield.h"

#include <QScopeGuard>

namespace scriptglobals {

namespace {

// The bare event record a new FONT or BOX event starts from; empty for other words.
QString lefttemplate(const QString &typeword)
{
    for (const char *type : {"FONT", "BOX"}) {
        if (typeword.compare(QLatin1String(type), Qt::CaseInsensitive) == 0)
            return QStringLiteral("<tarvoobj><type>") + QLatin1String(type) +
                   QStringLiteral("</type></tarvoobj>");
    }
    return QString();
}

} // namespace

void doinsertl(QWidget *, const QString &typeword, leftfield *field, const QString &eventrecord)
{
    if (!field)
        return;
    const int start = field->SelStart();
    doinginsert = true;
    const auto done = qScopeGuard([] { doinginsert = false; });
    const QString templaterecord = lefttemplate(typeword);
    if (!templaterecord.isEmpty()) {
        // Stored first: the rebuild below starts from the tag record, and
        // notes typed since the last store would be lost.
        shortreset(*field);
        field->store();
        field->putpictstring(eventrecord.isEmpty() ? templaterecord : eventrecord,
                             mytagpics.value(0));
        shortreset(*field);
        field->store();
    }
    field->renderfromparent();
    field->sizeme();
    field->setSelStart(start + 1);
}

} // namespace scriptglobals
