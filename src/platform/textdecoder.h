#pragma once

#include <QByteArray>
#include <QString>

// Turns the bytes of a plain-text file into text.
namespace TextDecoder {

// The text with LF line ends and without the invisible C1 control
// characters. UTF-8, a leading byte-order mark dropped; any stretch that is
// not valid UTF-8 is read as Windows-1252, the encoding most older text files
// were written in. A UTF-16 or UTF-32 byte-order mark selects that form.
QString decode(const QByteArray &bytes);

// Whether the bytes are a binary file rather than text: a NUL byte outside
// UTF-16 and UTF-32 text.
bool looksBinary(const QByteArray &bytes);

} // namespace TextDecoder
