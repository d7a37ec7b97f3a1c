#pragma once

#include <QString>

namespace Numbers {

// The whole-number value at the start of a text, as the old Val() read it:
// blanks, a sign and digits; a fraction is cut off, anything else stops the
// reading, no digits give 0, and the value is clamped to the Int32 range.
int val(const QString &text);

// Converts a double to Int32 the safe way: NaN gives 0, out-of-range values
// are clamped, everything else is truncated towards zero.
int toInt32(double value);

} // namespace Numbers
