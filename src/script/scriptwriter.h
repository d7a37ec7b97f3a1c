#pragma once

#include <QString>

class ScriptDocument;

namespace scriptformat {

// What a walk over a document's text runs and inline objects writes, each
// with its own escaping of runs and its own check of records.
enum class BodyFor {
    // A script file: runs escaped as sendtodb does, without the characters
    // XML cannot hold; records kept when they are well-formed elements, else
    // stripped of those characters.
    File,
    // The notes of a tag record, from a left field: runs as in a file, empty
    // ones left out; records as they are.
    Notes,
    // Clipboard XML: runs escape "&", "<" and ">" only and keep their line
    // ends, empty ones left out; records stripped of the characters XML
    // cannot hold, and left out when they are then no XML.
    Clipboard,
};

// Appends the runs and records of the range [start, end) of the document to
// text, in text order, as the purpose asks. For a File, true when what was
// appended is well-formed by construction (see renderbody); the other
// purposes always give true.
bool appendbody(const ScriptDocument &document, int start, int end, BodyFor purpose, QString &text);

// The body of a script for a right column: its text runs and tag records in
// text order, the characters XML cannot hold removed. A run loses
// a line end at an edge only where reading the file puts it back: after a
// centred event tag, and before one whose line holds more than two
// characters.
QString renderbody(const ScriptDocument &column);
// The same, appended to text: a file of several megabytes is built in one
// string instead of being copied piece into piece. True when the body is
// well-formed by construction: its runs are escaped, its characters allowed
// and each of its tag records one well-formed element; false when only
// parsing it can tell.
bool renderbody(const ScriptDocument &column, QString &text);

// The whole file text of a right column's document (head, body and tail)
// into file, and whether it is well-formed by construction (see renderbody).
bool renderscript(const ScriptDocument &column, QString &file);

// Whether an event tag of this kind stands centred on a line of its own.
bool iscentredkind(const QString &type);

} // namespace scriptformat
