#pragma once

#include <QString>

class ScriptDocument;

namespace scriptformat {

// The tag record with one of its events replaced, written as a left field
// writes a tag record. The event is the one at `index` among the record's
// events (from 0) when that is still `expected` (compared as parsed XML);
// otherwise the one event equal to `expected`, when there is exactly one.
// Empty when the event is no longer in the record.
QString replaceevent(const QString &tagrecord, int index, const QString &expected,
                     const QString &replacement);

// A tag record in the form a left field writes it: its notes and events, in
// order, inside one tarvoobj element.
QString notesrecord(const ScriptDocument &notes);

} // namespace scriptformat
