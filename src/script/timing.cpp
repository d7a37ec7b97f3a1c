#include "script/timing.h"

#include "platform/xmldom.h"
#include "script/scriptdocument.h"
#include "script/scriptformat.h"
#include "shell/foundation/numbers.h"

#include <array>
#include <limits>

namespace timing {

int countwordsin(QStringView text)
{
    // ASCII, nearly all of a script, is looked up: counting runs over the
    // whole text when a script opens.
    static const std::array<bool, 128> asciiseparator = [] {
        std::array<bool, 128> table{};
        for (char16_t c = 0; c < table.size(); ++c)
            table[c] = QChar(c).isSpace();
        return table;
    }();
    int words = 0;
    bool inword = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool separator = u < asciiseparator.size()
                                   ? asciiseparator[u]
                                   : c.isSpace() || c == QChar::ObjectReplacementCharacter;
        if (!separator && !inword)
            ++words;
        inword = !separator;
    }
    return words;
}

int readseconds(int words, int wpm)
{
    if (wpm < 1)
        return 0;
    return Numbers::toInt32(double(words) / double(wpm) * 60.0);
}

QString timetext(int seconds)
{
    // Only a hand-edited file can hold negative clip seconds.
    const qint64 magnitude = qAbs(qint64(seconds));
    const auto twodigits = [](qint64 n) {
        return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    };
    return (seconds < 0 ? QStringLiteral("-") : QString()) + twodigits(magnitude / 60) +
           QLatin1Char(':') + twodigits(magnitude % 60);
}

qint64 videoseconds(const QStringList &tagrecords)
{
    qint64 sum = 0;
    for (const QString &record : tagrecords) {
        XmlNode root;
        try {
            root = XmlDocument::parse(record).documentElement();
        } catch (const XmlException &) {
            continue;
        }
        sum += scriptformat::recordseconds(root);
    }
    return sum;
}

int clampseconds(qint64 seconds)
{
    const qint64 lowest = std::numeric_limits<int>::min();
    const qint64 highest = std::numeric_limits<int>::max();
    return int(qBound(lowest, seconds, highest));
}

QString timingline(int wordcount, const QString &readtime, int wpm, const QString &videotime,
                   int totalsec)
{
    return QStringLiteral("Words:") + QString::number(wordcount) +
           QStringLiteral("     Readtime:") + readtime + QStringLiteral(" @ ") +
           QString::number(wpm) + QStringLiteral(" WPM     Video Duration:") + videotime +
           QStringLiteral("      Est Total:") + timetext(totalsec);
}

QStringList tagrecords(const ScriptDocument &document)
{
    QStringList records;
    for (const ScriptDocument::PlacedObject &tag : document.ObjectsInOrder())
        records.append(tag.object.Attribute());
    return records;
}

} // namespace timing
