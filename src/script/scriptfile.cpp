#include "script/scriptfile.h"

#include "foundation/filetypes.h"
#include "platform/filemeta.h"
#include "platform/userfile.h"
#include "script/scriptdocument.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "script/textlimits.h"
#include "script/xmlhelpers.h"

#include <QFileInfo>
#include <QTextCursor>

namespace scriptglobals {

namespace {

// Far more than a script of a few thousand events with their thumbnails:
// a larger file is no script, and reading it could exhaust memory.
constexpr qint64 maxscriptbytes = qint64(64) * 1024 * 1024;

// The script in the file. Another program may have left characters in it
// that XML cannot hold (a U+FFFF, a control character): without them the
// file is read as the text would have been typed; with or without, a file
// that is no XML gives its own error.
XmlDocument parsescript(const QByteArray &bytes)
{
    try {
        return XmlDocument::parseBytes(bytes);
    } catch (const XmlException &) {
        const QString text = QString::fromUtf8(bytes);
        const QString kept = striplowascii(text);
        if (kept.size() == text.size())
            throw;
        try {
            return XmlDocument::parse(kept);
        } catch (const XmlException &) {
        }
        throw;
    }
}

} // namespace

ScriptRead readscript(ScriptDocument &document, const QString &path)
{
    ScriptRead result;
    const UserFile::Read file = UserFile::read(path, maxscriptbytes);
    if (!file.ok()) {
        result.refused = file.error;
        return result;
    }
    QList<scriptformat::BodyItem> body;
    try {
        body = scriptformat::readbody(parsescript(file.bytes).documentElement());
    } catch (const XmlException &e) {
        result.invalid = e;
        return result;
    }
    result.refused = TextLimits::refusal(body);
    if (!result.refused.isEmpty())
        return result;
    QTextCursor end(&document);
    end.movePosition(QTextCursor::End);
    result.brokenParagraphs = renderdocument(body, end);
    document.setFilePath(QFileInfo(path).absoluteFilePath());
    document.setFileStamp(file.stamp);
    // Saving writes the line ends put in: the window says it has changes.
    document.setModified(result.brokenParagraphs > 0);
    // The tree is read once, for the text and for the video time.
    result.tagSeconds = tagseconds(body);
    return result;
}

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
