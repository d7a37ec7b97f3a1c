#pragma once

#include "platform/filewriter.h"
#include "platform/xmldom.h"

#include <QList>
#include <QString>

#include <optional>

class ScriptDocument;

namespace scriptglobals {

// What writing a script file came to.
struct ScriptWrite {
    // The text would not read back: the file was not touched.
    std::optional<XmlException> invalid;
    // The replacement of the file, once the text was checked.
    FileWriter::Result written;
    bool ok() const { return !invalid && written.ok(); }
};

// What reading a script file came to.
struct ScriptRead {
    // Why the file was not read, or is no script to open (missing, not
    // readable, far too large, past the text limits); empty when it was.
    QString refused;
    // The file is read but is no well-formed script.
    std::optional<XmlException> invalid;
    // The video time of each tag read, in text order.
    QList<qint64> tagSeconds;
    // The paragraphs too long that were broken with line ends as they were
    // read: the document then differs from the file.
    int brokenParagraphs = 0;
    bool ok() const { return refused.isEmpty() && !invalid; }
};

// Reads the script file at path onto the end of the document as one change
// that leaves no undo history, binds the document to the file and marks it
// unmodified, or modified when paragraphs had to be broken. A file that does
// not read leaves the document as it was.
ScriptRead readscript(ScriptDocument &document, const QString &path);

// Writes the script of a right column's document to the file at path and
// marks it as a script. The text is checked first, so a script that would
// not read back never replaces a good file; the file is replaced only once
// the new one is whole.
ScriptWrite writescript(const ScriptDocument &document, const QString &path);

} // namespace scriptglobals
