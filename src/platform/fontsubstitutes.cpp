#include "platform/fontsubstitutes.h"

namespace FontSubstitutes {

void install()
{
    static const bool installed = [] {
        QFont::insertSubstitution(QStringLiteral("Geneva"), QStringLiteral("DejaVu Sans"));
        QFont::insertSubstitution(QStringLiteral("Gill Sans"), QStringLiteral("Liberation Sans"));
        return true;
    }();
    Q_UNUSED(installed);
}

QFont pixelfont(const QString &family, int pixels)
{
    install();
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}

} // namespace FontSubstitutes
