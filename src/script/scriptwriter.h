#pragma once

#include <QString>

class VovuRudir;

namespace scriptformat {

// The body of a script for a right column: its text runs and tag records in
// text order, the control characters XML does not allow removed. A run loses
// a line end at an edge only where reading the file puts it back: after a
// centred event tag, and before one whose line holds more than two
// characters.
QString renderbody(const VovuRudir &column);
// The same, appended to text: a file of several megabytes is built in one
// string instead of being copied piece into piece. True when the body is
// well-formed by construction: its runs are escaped, its characters allowed
// and each of its tag records one well-formed element; false when only
// parsing it can tell.
bool renderbody(const VovuRudir &column, QString &text);

// Whether an event tag of this kind, or of this tag record, stands centred on
// a line of its own.
bool iscentredkind(const QString &type);
bool iscentredrecord(const QString &tagrecord);

} // namespace scriptformat
