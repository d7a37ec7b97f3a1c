// libFuzzer target for the script reader. The bytes go where an opened file's
// bytes go: the parse, the items of the body and their insertion into a right
// column's document, with no window. Then the document is read as the opened
// window reads it (the video time over its tag records, the event box of each
// event record in both views) and written as saving writes it. Besides
// crashes and hangs it checks that whatever opens can be saved (the written
// text parses again), that the video time read from the tree is the one read
// from the document, and that the plain check, which spares opening the
// strict reader, passes only text that reader accepts.
#include "fuzzapp.h"

#include "foundation/scriptglobals.h"
#include "platform/plainxml.h"
#include "platform/xmldom.h"
#include "script/eventboxes.h"
#include "script/scriptdocument.h"
#include "script/scriptformat.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "script/timing.h"

#include <QTextCursor>
#include <QXmlStreamReader>
#include <cstdlib>

namespace {

// What a left field does with a tag record: one box per event record.
void drawboxes(const QString &tagrecord)
{
    XmlNode root;
    try {
        root = XmlDocument::parse(tagrecord).documentElement();
    } catch (const XmlException &) {
        return;
    }
    for (const scriptformat::BodyItem &item : scriptformat::readbody(root)) {
        if (item.kind != scriptformat::BodyItem::Record)
            continue;
        for (const ViewType view : {ViewType::Normal, ViewType::Thumbnails}) {
            QImage picture;
            try {
                scriptglobals::buildpicture(picture, 200, item.record.toString(), nullptr, 0, 0,
                                            view);
            } catch (const XmlException &) {
            }
        }
    }
}

void checkplain(const uint8_t *data, size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    if (!isPlainXml(bytes))
        return;
    QXmlStreamReader reader(bytes);
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    startfuzzapplication("fuzz_script");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    checkplain(data, size);
    const std::optional<XmlDocument> document = parsefuzzinput(data, size);
    if (!document)
        return 0;
    ScriptDocument column;
    QTextCursor caret(&column);
    const QList<scriptformat::BodyItem> body = scriptformat::readbody(document->documentElement());
    scriptglobals::renderdocument(body, caret);

    const QStringList records = timing::tagrecords(column);
    // Opening takes the tags' video times from the tree: they must be the document's.
    const QList<qint64> seconds = scriptglobals::tagseconds(body);
    if (seconds.size() != records.size())
        std::abort();
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (timing::videoseconds({records.at(i)}) != seconds.at(i))
            std::abort();
    }
    for (const QString &record : std::as_const(records))
        drawboxes(record);

    QString saved;
    scriptformat::renderscript(column, saved);
    try {
        XmlDocument::parse(saved);
    } catch (const XmlException &) {
        std::abort();
    }
    settlefuzzapplication();
    return 0;
}

// Fontconfig keeps the patterns of the fallback fonts it resolves for the
// first character of each new script it sees; that is its cache, bounded by
// the fonts installed.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
