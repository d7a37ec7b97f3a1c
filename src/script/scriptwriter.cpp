#include "script/scriptwriter.h"

#include "platform/xmldom.h"
#include "script/scriptdocument.h"
#include "script/scriptformat.h"
#include "script/xmlhelpers.h"

#include <QHash>

namespace scriptformat {

bool iscentredkind(const QString &type)
{
    static const QStringList centred{QStringLiteral("V/O"),    QStringLiteral("SOT"),
                                     QStringLiteral("PKG"),    QStringLiteral("ANCHOR"),
                                     QStringLiteral("REMOTE"), QStringLiteral("DVE")};
    return centred.contains(type.toUpper());
}

namespace {

struct RecordFacts {
    bool element = false; // one well-formed element, which may stand inside a file
    bool centred = false;
};

// What saving needs of a tag record, found by one strict parse and kept by
// the record's text: the records of a script are saved again and again as
// they are. The memory is let go when it grows past any one script's needs.
RecordFacts recordfacts(const QString &tagrecord)
{
    static QHash<QString, RecordFacts> known;
    if (const auto found = known.constFind(tagrecord); found != known.cend())
        return *found;
    RecordFacts facts;
    // No comment or white space before the element (the file's trim would
    // take the white space), and no declaration or document type anywhere:
    // any of them would be out of place inside the file.
    if (tagrecord.size() > 1 && tagrecord.at(0) == QLatin1Char('<') &&
        (tagrecord.at(1).isLetter() || tagrecord.at(1) == QLatin1Char('_'))) {
        try {
            facts.centred =
                iscentredkind(recordkind(XmlDocument::parseElement(tagrecord).documentElement()));
            facts.element = true;
        } catch (const XmlException &) {
        }
    }
    if (known.size() >= 16384)
        known.clear();
    known.insert(tagrecord, facts);
    return facts;
}

// Whether the logical line that ends just before position end holds more
// than two characters: the test the insertion makes before a centred tag.
bool linelongbefore(const QString &text, qsizetype end)
{
    const qsizetype start = end == 0 ? 0 : text.lastIndexOf(QLatin1Char('\n'), end - 1) + 1;
    return end - start > 2;
}

// Clipboard runs are read back by the parser alone, so they escape only what
// XML needs; "&" first, so the others are not escaped twice.
QString clipescape(const QString &text)
{
    QString result = text;
    result.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    result.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    result.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return result;
}

} // namespace

bool appendbody(const ScriptDocument &document, int start, int end, BodyFor purpose, QString &body)
{
    const QString text = document.Text();
    start = qBound(0, start, int(text.size()));
    end = qBound(start, end, int(text.size()));
    const bool file = purpose == BodyFor::File;
    bool wellformed = true;
    const auto appendrun = [&](qsizetype from, qsizetype to, bool trimstart, bool trimend) {
        if (to <= from)
            return;
        if (!file) {
            const QString run = scriptglobals::striplowascii(text.mid(from, to - from));
            if (!run.isEmpty())
                body += textrun(purpose == BodyFor::Clipboard ? clipescape(run)
                                                              : scriptglobals::sendtodb(run));
            return;
        }
        if (trimstart && text.at(from) == QLatin1Char('\n'))
            ++from;
        if (trimend && from < to && text.at(to - 1) == QLatin1Char('\n'))
            --to;
        // A line end that reading puts back was all there was: no run, or
        // the file would change each time it is opened and saved.
        if (from >= to)
            return;
        body += QLatin1String("<tarvotext><text>");
        scriptglobals::appendtextrun(body, QStringView(text).mid(from, to - from));
        body += QLatin1String("</text></tarvotext>");
    };

    const QList<ScriptDocument::PlacedObject> objects = document.ObjectsInOrder(text, start, end);
    QStringList records;
    records.reserve(objects.size());
    qsizetype recordsize = 0;
    for (const ScriptDocument::PlacedObject &object : objects) {
        records.append(object.object.Attribute());
        recordsize += records.constLast().size();
    }
    // Room for all of it at once, with some to spare for escapes: growing a
    // long body copies it again.
    const qsizetype runs = end - start;
    body.reserve(body.size() + runs + runs / 8 + recordsize + (objects.size() + 1) * 40);
    qsizetype after = start; // the position just after the last object handled
    bool aftercentred = false;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        const qsizetype at = objects.at(i).position;
        const QString &record = records.at(i);
        if (!file) {
            appendrun(after, at, false, false);
            if (purpose == BodyFor::Notes) {
                body += record;
            } else if (const QString stripped = scriptglobals::striplowascii(record);
                       scriptglobals::isitxml(stripped)) {
                body += stripped;
            }
            after = at + 1;
            continue;
        }
        // A run loses a line end next to a centred tag only where reading the
        // file puts it back.
        const RecordFacts facts = record.isEmpty() ? RecordFacts() : recordfacts(record);
        wellformed = wellformed && (record.isEmpty() || facts.element);
        const bool endsinlineend = at > after && text.at(at - 1) == QLatin1Char('\n');
        appendrun(after, at, aftercentred,
                  facts.centred && endsinlineend && linelongbefore(text, at - 1));
        // A well-formed element holds no control character to strip.
        body += facts.element ? record : scriptglobals::striplowascii(record);
        after = at + 1;
        aftercentred = facts.centred;
    }
    appendrun(after, end, aftercentred, false);
    return wellformed;
}

bool renderbody(const ScriptDocument &column, QString &body)
{
    return appendbody(column, 0, column.Length(), BodyFor::File, body);
}

bool renderscript(const ScriptDocument &column, QString &file)
{
    file = head;
    const bool wellformed = renderbody(column, file);
    file += tail;
    return wellformed;
}

QString renderbody(const ScriptDocument &column)
{
    QString body;
    renderbody(column, body);
    return body;
}

} // namespace scriptformat
