#include "script/qzwg.h"

#include "script/textsurface.h"

qzwg::qzwg(QWidget *parent) : VovuRudir(parent) {}

void qzwg::puttext(const QString &text)
{
    scriptglobals::puttext(*this, text);
}

void qzwg::putpictstring(const QString &attribute, const QImage &picture)
{
    scriptglobals::putpictstring(*this, attribute, picture);
}
