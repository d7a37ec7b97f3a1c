#pragma once

#include <QString>

namespace Numbers {

// The decimal number at the start of a text: blanks, a sign, digits and an
// optional fraction. Anything else ends the number; no digits give 0.
double leadingnumber(const QString &text);

// The program's one conversion of a double to Int32: rounds to the nearest
// whole number (halves away from zero), clamps to the Int32 range, NaN is 0.
// Rounding, not truncation, so 205 words at 100 WPM read in 123 s, not 122.
int toInt32(double value);

// The whole-number value of a text, as numeric preference values are read.
int val(const QString &text);

// A number as text that reads back as the same number: the shortest such
// digits, a point for the fraction whatever the locale, no exponent below 1e16.
QString numbertext(double value);

// A whole number with its thousands grouped by commas ("25,000"), as
// messages show numbers, whatever the locale.
QString grouped(qint64 value);

} // namespace Numbers
