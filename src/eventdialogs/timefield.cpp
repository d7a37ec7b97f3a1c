/*
 * Validates and normalizes event times typed freely. The validator lets through up to three digits
 * of minutes and two of seconds, with or without a colon, with "_" allowed in any digit place.
 * maskedtext rewrites what was typed as minutes, a colon and two places of seconds, with "_" in
 * the places not typed.
 */
#include "eventdialogs/timefield.h"

#include <QRegularExpression>
#include <QValidator>

namespace {

const QRegularExpression withcolon(QStringLiteral("^([0-9_]{0,3}):([0-9_]{0,2})$"));
const QRegularExpression digitsonly(QStringLiteral("^[0-9_]{0,5}$"));

class TimeValidator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &input, int &) const override
    {
        // Matching text is only Intermediate, never Acceptable, so the validator only refuses
        // characters and lengths that cannot fit either pattern.
        return withcolon.match(input).hasMatch() || digitsonly.match(input).hasMatch()
                   ? Intermediate
                   : Invalid;
    }
};

} // namespace

timefield::timefield(QWidget *parent) : QLineEdit(parent)
{
    setValidator(new TimeValidator(this));
    setPlaceholderText(QStringLiteral("m:ss"));
}

QString timefield::maskedtext() const
{
    const QString text = displayText();
    if (text.isEmpty())
        return text;
    QString minutes;
    QString seconds;
    if (const QRegularExpressionMatch parts = withcolon.match(text); parts.hasMatch()) {
        minutes = parts.captured(1);
        seconds = parts.captured(2);
    } else if (digitsonly.match(text).hasMatch()) {
        // Worked examples: "5" splits at 1 and becomes "5:__". "1230" has four characters, splits
        // at 2 and becomes "12:30".
        const int split = text.size() <= 2 ? 1 : int(text.size()) - 2;
        minutes = text.left(split);
        seconds = text.mid(split);
    } else {
        return text;
    }
    if (minutes.isEmpty())
        minutes = QStringLiteral("_");
    return minutes + QLatin1Char(':') + seconds.leftJustified(2, QLatin1Char('_'));
}
