#pragma once

#include <QString>

class XmlNode;

// Escaping and lookup helpers that the script format rests on.
namespace scriptglobals {

// Escapes a text run: & \ ' " < > (in that order; backslashes are doubled).
QString sendtodb(const QString &text);
// Appends the text escaped as sendtodb does, without the characters XML
// cannot hold (striplowascii), in one pass: the text of a run in a file of
// several megabytes.
void appendtextrun(QString &out, QStringView text);
// The exact inverse of sendtodb on unparsed text.
QString getfromdb(const QString &text);
// What a reader applies to text the XML parser has already decoded: only the
// halving of doubled backslashes. Running getfromdb there would decode a
// typed "&lt;" a second time.
QString fromparsedtext(QString text);
// Removes the characters XML cannot hold: the C0 controls but TAB, LF and
// CR, U+FFFE, U+FFFF, and a surrogate that is not half of a pair. Whatever
// text comes into a script goes through it, and the file's runs and records
// again as they are written.
QString striplowascii(const QString &text);
// The text of the first element of that name below the node, or "".
QString findnodetotext(const XmlNode &node, const QString &name);
// Whether the text is one well-formed XML document.
bool isitxml(const QString &text);

} // namespace scriptglobals
