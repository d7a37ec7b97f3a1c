#pragma once

#include <QByteArray>
#include <QString>

// The plain text an RTF document shows, for importing it.
struct RtfText {
    QString text;  // LF line ends; as much as could be read, even from damaged input
    QString error; // set only when the bytes are not RTF at all
};

namespace RtfReader {

// Whether the bytes open with an RTF header "{\rtf" (after an optional UTF-8
// byte-order mark and white space).
bool isRtf(const QByteArray &bytes);

// The body text of the document as its writer shows it: paragraphs, line
// breaks, tabs and characters (each font's code page applied, the Symbol
// font's signs mapped to Unicode), without fonts, colours, styles, list
// definitions, document information, pictures, headers, footers, footnotes,
// hidden text or unknown "\*" groups. Reading stops at the "}" that closes
// the document. Damaged documents (unbalanced braces, bogus control words,
// cut-off files) give the text read up to the damage and beyond it where
// reading can go on.
RtfText plainText(const QByteArray &rtf);

} // namespace RtfReader
