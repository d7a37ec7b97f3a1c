#include "script/textlimits.h"

#include "foundation/numbers.h"
#include "script/scriptdocument.h"

#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>

#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace TextLimits {

namespace {

// What the document makes a paragraph end of.
bool isend(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// Each is at most '\r' or from U+2028 on: the characters between are passed
// over, eight at a time where none of the eight can be one.
qsizetype lineendsin(QStringView text)
{
    qsizetype found = 0;
    const char16_t *at = text.utf16();
    const char16_t *const end = at + text.size();
#if defined(__SSE2__)
    for (; end - at >= 8; at += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
        const __m128i zero = _mm_setzero_si128();
        const __m128i low = _mm_cmpeq_epi16(_mm_subs_epu16(units, _mm_set1_epi16(u'\r')), zero);
        const __m128i high = _mm_cmpeq_epi16(_mm_subs_epu16(_mm_set1_epi16(0x2028), units), zero);
        if (_mm_movemask_epi8(_mm_or_si128(low, high)) == 0)
            continue;
        for (int i = 0; i < 8; ++i)
            found += isend(QChar(at[i]));
    }
#endif
    for (; at != end; ++at)
        found += *at <= u'\r' || *at >= 0x2028 ? isend(QChar(*at)) : 0;
    return found;
}

// The characters and lines of a text, taken piece by piece.
class Tally
{
public:
    void add(QStringView text)
    {
        m_characters += text.size();
        m_lineends += lineendsin(text);
        if (!text.isEmpty())
            m_open = !isend(text.back());
    }
    // An event tag, on a line of its own.
    void addtag()
    {
        m_characters += 1;
        m_lineends += 2;
        m_open = false;
    }
    qsizetype characters() const { return m_characters; }
    // A last line without a line end counts too.
    qsizetype lines() const { return m_lineends + (m_open ? 1 : 0); }

private:
    qsizetype m_characters = 0;
    qsizetype m_lineends = 0;
    bool m_open = false;
};

// The subject says whose text it is: "It has", "With it the text would have".
QString refusal(const Tally &text, const QString &subject)
{
    if (text.characters() > maxCharacters)
        return QStringLiteral("%1 %2 characters of text, more than the %3 it may have")
            .arg(subject, Numbers::grouped(text.characters()), Numbers::grouped(maxCharacters));
    if (text.lines() > maxLines)
        return QStringLiteral("%1 %2 lines, more than the %3 it may have")
            .arg(subject, Numbers::grouped(text.lines()), Numbers::grouped(maxLines));
    return QString();
}

QString refusal(const Tally &text)
{
    return refusal(text, QStringLiteral("It has"));
}

// Where the paragraph's pieces end, from its start: no piece longer than
// maxParagraph, and no stretch without a break longer than maxWord. A piece
// ends where Qt may break a line (after a space), or inside a stretch too
// long, never inside a character.
QList<int> breaksof(QStringView paragraph)
{
    QList<int> breaks;
    qsizetype piece = 0; // where the piece being cut starts
    qsizetype run = 0;   // where the stretch without a break starts
    const auto cut = [&](qsizetype at) {
        breaks.append(int(at));
        piece = at;
    };
    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, paragraph);
    for (qsizetype next = lines.toNextBoundary(); next > 0; next = lines.toNextBoundary()) {
        // The spaces a stretch ends with cost nothing to break.
        qsizetype wordend = next;
        while (wordend > run && paragraph.at(wordend - 1).isSpace())
            --wordend;
        for (;;) {
            if (qMin(next, run + maxWord) - piece > maxParagraph && run > piece)
                cut(run);
            if (wordend - run <= maxWord)
                break;
            qsizetype at = run + maxWord;
            if (paragraph.at(at - 1).isHighSurrogate())
                --at;
            cut(at);
            run = at;
        }
        run = next;
    }
    return breaks;
}

void addbody(Tally &tally, const QList<scriptformat::BodyItem> &body)
{
    for (const scriptformat::BodyItem &item : body) {
        if (item.kind == scriptformat::BodyItem::Run)
            tally.add(item.text);
        else
            tally.addtag();
    }
}

} // namespace

QString refusal(QStringView text)
{
    Tally tally;
    tally.add(text);
    return refusal(tally);
}

QString refusal(const QList<scriptformat::BodyItem> &body)
{
    Tally tally;
    addbody(tally, body);
    return refusal(tally);
}

QString insertRefusal(const ScriptDocument &document, int from, int to,
                      const QList<scriptformat::BodyItem> &body)
{
    const QString kept = document.Text();
    from = qBound(0, from, int(kept.size()));
    to = qBound(from, to, int(kept.size()));
    Tally tally;
    tally.add(QStringView(kept).left(from));
    addbody(tally, body);
    tally.add(QStringView(kept).mid(to));
    return refusal(tally, QStringLiteral("With it the text would have"));
}

int narrowestWidth(qsizetype characters, qsizetype paragraphs, int fontPixels, int lineSpacing)
{
    // However narrow, a line holds a character, or ends its paragraph.
    if (double(characters + paragraphs) * lineSpacing <= maxLayoutHeight)
        return 0;
    // The height left for the lines that wrapping makes.
    const double wrapped = double(maxLayoutHeight) - double(paragraphs) * lineSpacing;
    // A word wider than a line is broken anywhere, which leaves the line
    // short by less than one character.
    const double width =
        2.0 * double(characters) * fontPixels * lineSpacing / qMax(1.0, wrapped) + fontPixels;
    return int(qMin(std::ceil(width), double(std::numeric_limits<int>::max() / 2)));
}

int breakLongParagraphs(ScriptDocument &document, int from, int to)
{
    int broken = 0;
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    // Moves with the line ends put in before it.
    QTextCursor end(&document);
    end.setPosition(qBound(0, to, document.characterCount() - 1));
    // The walk ends at the paragraph that holds the end, found again after a
    // break; asking each paragraph its place would cost a search of its own.
    QTextBlock last = document.findBlock(end.position());
    for (QTextBlock block = document.findBlock(qMax(0, from)); block.isValid();
         block = block.next()) {
        if (block.length() - 1 > maxWord) {
            const int start = block.position();
            const QList<int> breaks = breaksof(block.text());
            broken += breaks.isEmpty() ? 0 : 1;
            // From the last, so that the positions before it still hold.
            for (auto at = breaks.crbegin(); at != breaks.crend(); ++at) {
                cursor.setPosition(start + *at);
                document.InsertPlain(cursor, QStringLiteral("\n"));
            }
            block = document.findBlock(start); // the first piece; the others are short
            last = document.findBlock(end.position());
        }
        if (block == last)
            break;
    }
    cursor.endEditBlock();
    return broken;
}

} // namespace TextLimits
