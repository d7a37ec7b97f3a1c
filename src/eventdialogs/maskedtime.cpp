/*
 * Applies and reads the "0:00;_" input mask of the event dialogs' time fields, dropping the mask
 * for text it cannot hold and reading an untyped field as empty.
 */
#include "eventdialogs/maskedtime.h"

#include <QLineEdit>
#include <QRegularExpression>

namespace maskedtime
{

namespace
{
const QString mask = QStringLiteral("0:00;_");
}

void setmask(QLineEdit *field)
{
    field->setInputMask(mask);
}

void settext(QLineEdit *field, const QString &text)
{
    static const QRegularExpression fits(QStringLiteral("^[0-9_ ]?:[0-9_ ]{0,2}$"));
    // For example, "12:30" has two characters before its colon and fails the pattern, so the field
    // goes unmasked and keeps all four digits.
    field->setInputMask(text.isEmpty() || fits.match(text).hasMatch() ? mask : QString());
    field->setText(text);
}

QString text(const QLineEdit *field)
{
    const QString shown = field->displayText();
    // Nothing typed at all reads as no time, not as the placeholders.
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    return shown.contains(digit) ? shown : QString();
}

} // namespace maskedtime
