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

void setupspeeds()
{
    speedmove.clear();
    speeddelay.clear();
    if (mymoves.isEmpty())
        return;
    const QStringList moves = mymoves.split(QLatin1Char(','));
    const QStringList delays = mydelays.split(QLatin1Char(','));
    for (qsizetype k = 0; k < moves.size(); ++k) {
        speedmove.append(speedfield(moves.at(k), -largestmove, largestmove));
        speeddelay.append(k < delays.size() ? speedfield(delays.at(k), -1, largestdelay) : 0);
    }
}

void selectspeed(int step)
{
    step = qBound(-10, step, 10);
    const int last = int(speedmove.size()) - 1;
    if (last < 0) {
        // No tables: nothing moves, whatever the step.
        myspeed = 0;
        promptmove = 0;
        promptdelay = 0;
        return;
    }
    step = qBound(-last, step, last);
    const int index = std::abs(step);
    myspeed = step;
    promptmove = step < 0 ? -speedmove.at(index) : speedmove.at(index);
    promptdelay = speeddelay.at(index);
}

} // namespace PromptGlobals
