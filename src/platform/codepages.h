#pragma once

#include <QByteArray>

// Windows code pages and font character sets as RTF names them, mapped onto
// the converters Qt has (ICU's, on Debian).
namespace CodePages {

constexpr int kWindowsLatin1 = 1252;

// A converter name QStringDecoder accepts for the code page; windows-1252
// where Qt knows no converter for it.
QByteArray decoderName(int codePage);

// The code page of a font character set (\fcharset), or 0 where the set
// means "the document's own code page" or is unknown.
int codePageForCharset(int charset);

} // namespace CodePages
