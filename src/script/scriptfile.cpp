#include "script/scriptfile.h"

#include "foundation/filetypes.h"
#include "platform/filemeta.h"
#include "script/scriptwriter.h"

namespace scriptglobals {

ScriptWrite writescript(const ScriptDocument &document, const QString &path)
{
    ScriptWrite result;
    // Only a text that is not well-formed by construction needs the parse.
    QString text;
    try {
        if (!scriptformat::renderscript(document, text))
            XmlDocument::parse(text);
    } catch (const XmlException &e) {
        result.invalid = e;
        return result;
    }
    result.written = FileWriter::replace(path, text.toUtf8());
    if (result.written.ok())
        FileMeta::setMimeType(path, FileTypes::scriptMimeType);
    return result;
}

} // namespace scriptglobals
