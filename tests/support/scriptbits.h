#pragma once

#include "script/scriptformat.h"
#include "textcontrol/vovurudir.h"

#include <QString>
#include <QStringList>

// Small builders of script XML for expected values in tests.

// A text run around already escaped text.
inline QString run(const QString &escaped)
{
    return scriptformat::textrun(escaped);
}

// A tag record (or an event record) around its items.
inline QString tag(const QString &items)
{
    return QStringLiteral("<tarvoobj>") + items + QStringLiteral("</tarvoobj>");
}

// Clipboard XML around its items.
inline QString clip(const QString &items)
{
    return QStringLiteral("<tarvoscript>") + items + QStringLiteral("</tarvoscript>");
}

// The attributes of a field's inline objects, in text order.
inline QStringList attributes(const VovuRudir &field)
{
    QStringList result;
    for (int i = 0; i < field.GetObjectCount(); ++i)
        result << field.GetObject(i).Attribute();
    return result;
}
