#pragma once

#include "script/scriptformat.h"

class qzwg;

// The script model's reading at the caret of a right column.
namespace scriptglobals {

// Puts the body of a parsed script (scriptformat::readbody) at the caret of
// a right column, as one text change: what opening a file and
// renderfrombuffer do once the text has parsed.
void renderdocument(const QList<scriptformat::BodyItem> &body, qzwg *field);

} // namespace scriptglobals
