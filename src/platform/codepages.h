#pragma once

#include <QByteArray>

// Windows code pages and font character sets as RTF names them, mapped onto
// the converters Qt has (ICU's, on Debian).
namespace CodePages {

constexpr int kWindowsLatin1 = 1252;
// The code page Windows gives symbol fonts; the Symbol font's own table
// reads it.
constexpr int kSymbol = 42;

// A converter name QStringDecoder accepts for the code page: windows-1252
// for 0 and below, empty where Qt knows no converter for it.
QByteArray decoderName(int codePage);

// The code page of a font character set (\fcharset; ANSI, 0, is
// Windows-1252 in any document), or 0 where the set means "the document's own
// code page" (default, symbol) or is unknown.
int codePageForCharset(int charset);

// The character the Symbol font shows for a byte or for its private-use
// form U+F020 to U+F0FF; 0 where it shows none. Control characters and
// other code units stay as they are.
char16_t symbolCharacter(char16_t code);

} // namespace CodePages
