#include "script/timing.h"

#include "foundation/numbers.h"
#include "platform/xmldom.h"
#include "script/scriptdocument.h"
#include "script/scriptformat.h"

#include <bit>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace timing {

namespace {

// QChar::isSpace among ASCII.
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
// space for the whole block at once, half a block in each pass of SSE2.
constexpr qsizetype block = 32;
constexpr qsizetype halfblock = 16;

struct BlockSeparators {
    quint32 separators = 0;    // bit i set where character i separates words
    quint32 paragraphends = 0; // ... where it ends a paragraph
};

// Half a block told apart as far as it goes without looking up characters.
struct HalfBlock {
    BlockSeparators found;
    quint32 other = 0; // bit i set where character i is still to be told apart
};

// Inlined: a call for each half would cost a good part of its work.
[[gnu::always_inline]] inline HalfBlock sorthalf(const char16_t *text)
{
    HalfBlock half;
    BlockSeparators &found = half.found;
#if defined(__SSE2__)
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + 8));
    const auto equal = [&low, &high](char16_t u) {
        const __m128i wanted = _mm_set1_epi16(qint16(u));
        return quint32(_mm_movemask_epi8(
            _mm_packs_epi16(_mm_cmpeq_epi16(low, wanted), _mm_cmpeq_epi16(high, wanted))));
    };
    // Besides ASCII, a script is mostly paragraph ends and tags, which are
    // told apart here too rather than one character at a time.
    found.paragraphends = equal(QChar::ParagraphSeparator);
    const quint32 tags = equal(QChar::ObjectReplacementCharacter);
    const __m128i notascii = _mm_set1_epi16(qint16(0xff80));
    const __m128i zero = _mm_setzero_si128();
    const quint32 ascii = quint32(
        _mm_movemask_epi8(_mm_packs_epi16(_mm_cmpeq_epi16(_mm_and_si128(low, notascii), zero),
                                          _mm_cmpeq_epi16(_mm_and_si128(high, notascii), zero))));
    // ASCII keeps its value as a byte.
    const __m128i bytes = _mm_packus_epi16(low, high);
    const __m128i controls = _mm_sub_epi8(bytes, _mm_set1_epi8('\t'));
    const __m128i blank =
        _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')),
                     _mm_cmpeq_epi8(_mm_min_epu8(controls, _mm_set1_epi8('\r' - '\t')), controls));
    found.separators = (quint32(_mm_movemask_epi8(blank)) & ascii) | found.paragraphends | tags;
    half.other = ~(ascii | found.paragraphends | tags) & 0xffffu;
#else
    for (qsizetype i = 0; i < halfblock; ++i) {
        if (text[i] == QChar::ParagraphSeparator)
            found.paragraphends |= 1u << i;
        else if (text[i] >= 0x80)
            half.other |= 1u << i;
        else if (asciiseparator(text[i]))
            found.separators |= 1u << i;
    }
    found.separators |= found.paragraphends;
#endif
    return half;
}

BlockSeparators separatorsinblock(const char16_t *text)
{
    const HalfBlock low = sorthalf(text);
    const HalfBlock high = sorthalf(text + halfblock);
    BlockSeparators found{low.found.separators | high.found.separators << halfblock,
                          low.found.paragraphends | high.found.paragraphends << halfblock};
    for (quint32 other = low.other | high.other << halfblock; other; other &= other - 1) {
        const int i = std::countr_zero(other);
        if (separator(text[i]))
            found.separators |= 1u << i;
    }
    return found;
}

// The bits set among a block's: std::popcount is a library call on
// x86-64's baseline, which has no instruction for it.
int bitsin(quint32 bits)
{
    bits -= (bits >> 1) & 0x55555555u;
    bits = (bits & 0x33333333u) + ((bits >> 2) & 0x33333333u);
    bits = (bits + (bits >> 4)) & 0x0f0f0f0fu;
    return int((bits * 0x01010101u) >> 24);
}

// The words of the text, and of each of its paragraphs when asked for, in one
// pass: a script's paragraphs are short, and a pass over each would mostly
// count their ends one character at a time.
int countwords(QStringView text, std::vector<int> *paragraphs)
{
    const char16_t *at = text.utf16();
    const char16_t *const end = at + text.size();
    int words = 0;
    int before = 0; // the words before the paragraph under way
    bool inword = false;
    // A paragraph ends after the given number of words of the text.
    const auto endparagraph = [&before, paragraphs](int upto) {
        paragraphs->push_back(upto - before);
        before = upto;
    };
    for (; end - at >= block; at += block) {
        // A word starts where a character that is no separator follows one
        // that is, or the text before the block.
        const BlockSeparators found = separatorsinblock(at);
        const quint32 starts = ((found.separators << 1) | (inword ? 0u : 1u)) & ~found.separators;
        for (quint32 ends = paragraphs ? found.paragraphends : 0; ends; ends &= ends - 1) {
            const quint32 earlier = (ends & (~ends + 1)) - 1;
            endparagraph(words + bitsin(starts & earlier));
        }
        words += bitsin(starts);
        inword = !(found.separators >> (block - 1));
    }
    for (; at != end; ++at) {
        const bool separated = separator(*at);
        words += !separated && !inword;
        inword = !separated;
        if (paragraphs && *at == QChar::ParagraphSeparator)
            endparagraph(words);
    }
    if (paragraphs)
        endparagraph(words);
    return words;
}

} // namespace

int countwordsin(QStringView text)
{
    return countwords(text, nullptr);
}

std::vector<int> countparagraphwords(QStringView text)
{
    std::vector<int> paragraphs;
    countwords(text, &paragraphs);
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
