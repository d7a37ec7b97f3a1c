/*
 * Converts between text and numbers in the same way, whatever the locale.
 */
#include "foundation/numbers.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace Numbers {

double leadingnumber(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        ++i;
    auto digits = [&] {
        while (i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'))
            ++i;
    };
    digits();
    if (i < text.size() && text.at(i) == QLatin1Char('.')) {
        ++i;
        digits();
    }
    bool ok = false;
    const double value = text.mid(start, i - start).toDouble(&ok);
    return ok ? value : 0.0;
}

int toInt32(double value)
{
    if (std::isnan(value))
        return 0;
    // std::round takes halves away from zero: 2.5 gives 3 and -2.5 gives -3; values past either
    // end of the Int32 range clamp to it.
    const double rounded = std::round(value);
    if (rounded >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (rounded <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(rounded);
}

int val(const QString &text)
{
    return toInt32(leadingnumber(text));
}

QString numbertext(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // QString::number ignores the locale; 'g' with the shortest precision
    // gives "125.4", not "125.40000000000001".
    if (std::fabs(value) < 1e16 && value == std::trunc(value))
        return QString::number(qint64(value));
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString grouped(qint64 value)
{
    QLocale locale = QLocale::c();
    // The C locale with its default options keeps the group separator, giving "25,000".
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    return locale.toString(value);
}

} // namespace Numbers
