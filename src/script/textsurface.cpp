#include "script/textsurface.h"

#include "platform/vovurudir.h"
#include "shell/foundation/scriptglobals.h"

#include <QScopeGuard>

namespace scriptglobals {

void puttext(VovuRudir &field, const QString &text)
{
    field.setSelText(text);
}

void putpictstring(VovuRudir &field, const QString &attribute, const QImage &picture)
{
    doinginsert = true;
    const auto done = qScopeGuard([] { doinginsert = false; });
    VovuRudirObject obj = field.InsertObject(picture);
    obj.setAttribute(attribute);
}

void shortreset(VovuRudir &field)
{
    VovuRudirStyledText style = field.Style();
    style.Style(-2, 0, QStringLiteral("ftid"), WGFontID(deffont));
    style.Style(-2, 0, QStringLiteral("ptsz"), deffontsize);
    style.Style(-2, 0, QStringLiteral("bold"), false);
}

void fullreset(VovuRudir &field)
{
    VovuRudirStyledText style = field.Style();
    style.Style(-2, 0, QStringLiteral("ftid"), WGFontID(deffont));
    style.Style(-2, 0, QStringLiteral("font"), deffont);
    style.Style(-2, 0, QStringLiteral("ptsz"), deffontsize);
    style.Style(-2, 0, QStringLiteral("bold"), false);
    field.setTextFont(deffont);
    field.setTextSize(deffontsize);
}

} // namespace scriptglobals
