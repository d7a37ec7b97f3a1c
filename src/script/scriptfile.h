#pragma once

#include "platform/filewriter.h"
#include "platform/xmldom.h"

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

// Writes the script of a right column's document to the file at path and
// marks it as a script. The text is checked first, so a script that would
// not read back never replaces a good file; the file is replaced only once
// the new one is whole.
ScriptWrite writescript(const ScriptDocument &document, const QString &path);

} // namespace scriptglobals
