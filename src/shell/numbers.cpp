/*
 * Reads a leading whole number from text and narrows doubles to int; val builds its value in a
 * double and hands it to toInt32 for clamping.
 */
#include "shell/numbers.h"

#include <cmath>
#include <limits>

namespace Numbers {

int val(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    double value = 0;
    while (i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9')) {
        // Accumulating in a double lets a long digit string pass the int range without overflow,
        // and toInt32 then clamps it: "99999999999" gives 2147483647.
        value = value * 10 + (text.at(i).unicode() - '0');
        ++i;
    }
    return toInt32(negative ? -value : value);
}

int toInt32(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(value);
}

} // namespace Numbers
