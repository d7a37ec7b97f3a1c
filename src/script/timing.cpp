#include "script/timing.h"

#include "platform/xmldom.h"
#include "script/scriptdocument.h"
#include "script/scriptformat.h"
#include "shell/foundation/numbers.h"

#include <array>
#include <limits>

namespace timing {

namespace {

// QChar::isSpace among ASCII, in a form that the compiler tests for many
// characters at once.
bool asciiseparator(char16_t u)
{
    return u == u' ' || char16_t(u - u'\t') <= u'\r' - u'\t';
}

bool separator(char16_t u)
{
    return u < 0x80 ? asciiseparator(u)
                    : QChar::isSpace(char32_t(u)) || u == QChar::ObjectReplacementCharacter;
}

// A block of characters at a time: counting runs over the whole text when a
// script opens, and ASCII, nearly all of a script, is told apart from white
// space for the whole block at once.
constexpr qsizetype block = 16;

// The words that start in a block, given whether a word runs into it.
int wordstartsinblock(const char16_t *text, bool inword)
{
    // Bytes, not bools, and a compare for "a separator, then none": no
    // branch, so the compiler counts the whole block at once.
    std::array<quint8, block + 1> separated;
    separated[0] = !inword;
    char16_t any = 0;
    for (qsizetype i = 0; i < block; ++i) {
        separated[size_t(i) + 1] = asciiseparator(text[i]);
        any |= text[i];
    }
    if (any >= 0x80) {
        for (qsizetype i = 0; i < block; ++i) {
            if (text[i] >= 0x80)
                separated[size_t(i) + 1] = separator(text[i]);
        }
    }
    int starts = 0;
    for (size_t i = 0; i < block; ++i)
        starts += separated[i] > separated[i + 1];
    return starts;
}

} // namespace

int countwordsin(QStringView text)
{
    const char16_t *at = text.utf16();
    const char16_t *const end = at + text.size();
    int words = 0;
    bool inword = false;
    for (; end - at >= block; at += block) {
        words += wordstartsinblock(at, inword);
        inword = !separator(at[block - 1]);
    }
    for (; at != end; ++at) {
        const bool separated = separator(*at);
        words += !separated && !inword;
        inword = !separated;
    }
    return words;
}

std::vector<int> countparagraphwords(QStringView text)
{
    // A paragraph end separates words: the paragraphs count apart.
    std::vector<int> paragraphs;
    qsizetype from = 0;
    for (qsizetype to; (to = text.indexOf(QChar::ParagraphSeparator, from)) >= 0; from = to + 1)
        paragraphs.push_back(countwordsin(text.sliced(from, to - from)));
    paragraphs.push_back(countwordsin(text.sliced(from)));
    return paragraphs;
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
