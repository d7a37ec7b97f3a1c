#include "prompter/promptglobals.h"

#include <QRegularExpression>
#include <cmath>

namespace PromptGlobals {

int speedfield(const QString &field, int lowest, int highest)
{
    static const QRegularExpression leadingnumber(
        QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
    const QRegularExpressionMatch match = leadingnumber.match(field);
    if (!match.hasMatch())
        return qBound(lowest, 0, highest);
    const double value = std::trunc(match.captured(0).trimmed().toDouble());
    // Compared as doubles, so "1e20" or "-inf"-like sizes saturate instead of
    // overflowing the conversion.
    if (value <= lowest)
        return lowest;
    if (value >= highest)
        return highest;
    return static_cast<int>(value);
}

} // namespace PromptGlobals
