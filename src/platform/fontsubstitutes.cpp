#include "platform/fontsubstitutes.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QList>

namespace {

struct Substitute {
    QString family;
    QString standin;
};

// The one table of stand-ins.
const QList<Substitute> &table()
{
    static const QList<Substitute> substitutes{
        {QStringLiteral("Geneva"), QStringLiteral("DejaVu Sans")},
        {QStringLiteral("Gill Sans"), QStringLiteral("Liberation Sans")},
    };
    return substitutes;
}

} // namespace

namespace FontSubstitutes {

void install()
{
    // A function-local static is initialised once, even under concurrent calls, so repeated
    // install calls never register the substitutions twice.
    static const bool installed = [] {
        for (const Substitute &s : table())
            QFont::insertSubstitution(s.family, s.standin);
        return true;
    }();
    Q_UNUSED(installed);
}

QString installedfamily(const QString &family)
{
    install();
    if (QFontDatabase::hasFamily(family))
        return family;
    for (const Substitute &s : table()) {
        if (s.family.compare(family, Qt::CaseInsensitive) == 0 &&
            QFontDatabase::hasFamily(s.standin))
            return s.standin;
    }
    return QFontInfo(QFont(family)).family();
}

QFont pixelfont(const QString &family, int pixels)
{
    install();
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}

} // namespace FontSubstitutes
