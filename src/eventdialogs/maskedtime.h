#pragma once

#include <QString>

class QLineEdit;

// The masked time fields of the event dialogs: one digit of minutes, a
// colon and two digits of seconds, "_" where nothing is typed.
namespace maskedtime
{

void setmask(QLineEdit *field);
// Puts a time into the field. A time of ten minutes or more does not fit
// the mask, which would cut it short: the field then shows it unmasked.
void settext(QLineEdit *field, const QString &text);
// The field's text as shown, "_" in the places not typed; empty when no
// digit was typed.
QString text(const QLineEdit *field);

} // namespace maskedtime
