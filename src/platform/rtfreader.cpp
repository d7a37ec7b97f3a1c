#include "platform/rtfreader.h"

#include "platform/codepages.h"
#include "platform/debuglog.h"

#include <QHash>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <string_view>
#include <vector>

namespace {

// Control words have at most 32 letters; a longer run of letters is no word.
constexpr qsizetype kMaxWordLength = 32;
// Windows font names have at most 31 characters; only "Symbol" matters here.
constexpr qsizetype kMaxFontNameLength = 32;

enum class Destination { Body, FontTable, Skip };

enum class Kind {
    Unknown,
    Character,      // value: the character
    LineEnd,        // \par, \line
    BreakLine,      // \page, \sect, \column: end the line unless it just ended
    RowEnd,         // \row: the row's last cell ends the line, not a tab
    Unicode,        // \uN
    FallbackLength, // \ucN
    CodePage,       // \ansi, \mac, \pc, \pca; value: the code page
    AnsiCodePage,   // \ansicpgN
    DefaultFont,    // \deffN
    Font,           // \fN
    Plain,          // \plain: back to the default font, shown
    Hidden,         // \v, \v0
    FontCharset,    // \fcharsetN
    FontCodePage,   // \cpgN
    Binary,         // \binN: N raw bytes follow
    FontTable,      // the font table destination
    Ignorable,      // a destination that holds no body text
    BodyGroup,      // a "\*" destination read as body: nested table rows
    Upr,            // \upr: an ANSI group, then a \ud group with the same text
    UnicodeGroup,   // \ud: the Unicode group of \upr
};

struct Keyword {
    std::string_view name;
    Kind kind;
    int value = 0;
};

// Sorted by name for the binary search.
constexpr std::array kKeywords = std::to_array<Keyword>({
    {"aftnsep", Kind::Ignorable},
    {"aftnsepc", Kind::Ignorable},
    {"annotation", Kind::Ignorable},
    {"ansi", Kind::CodePage, CodePages::kWindowsLatin1},
    {"ansicpg", Kind::AnsiCodePage},
    {"bin", Kind::Binary},
    {"bkmkend", Kind::Ignorable},
    {"bkmkstart", Kind::Ignorable},
    {"bullet", Kind::Character, 0x2022},
    {"cell", Kind::Character, '\t'},
    {"colortbl", Kind::Ignorable},
    {"column", Kind::BreakLine},
    {"cpg", Kind::FontCodePage},
    {"datastore", Kind::Ignorable},
    {"deff", Kind::DefaultFont},
    {"emdash", Kind::Character, 0x2014},
    {"emspace", Kind::Character, 0x2003},
    {"endash", Kind::Character, 0x2013},
    {"enspace", Kind::Character, 0x2002},
    {"f", Kind::Font},
    {"falt", Kind::Ignorable}, // a font's other name
    {"fcharset", Kind::FontCharset},
    {"filetbl", Kind::Ignorable},
    {"fldinst", Kind::Ignorable},
    {"fonttbl", Kind::FontTable},
    {"footer", Kind::Ignorable},
    {"footerf", Kind::Ignorable},
    {"footerl", Kind::Ignorable},
    {"footerr", Kind::Ignorable},
    {"footnote", Kind::Ignorable},
    {"ftncn", Kind::Ignorable},
    {"ftnsep", Kind::Ignorable},
    {"ftnsepc", Kind::Ignorable},
    {"generator", Kind::Ignorable},
    {"header", Kind::Ignorable},
    {"headerf", Kind::Ignorable},
    {"headerl", Kind::Ignorable},
    {"headerr", Kind::Ignorable},
    {"info", Kind::Ignorable},
    {"latentstyles", Kind::Ignorable},
    {"ldblquote", Kind::Character, 0x201C},
    {"levelnumbers", Kind::Ignorable},
    {"leveltext", Kind::Ignorable},
    {"lfolevel", Kind::Ignorable},
    {"line", Kind::LineEnd},
    {"list", Kind::Ignorable},
    {"listlevel", Kind::Ignorable},
    {"listname", Kind::Ignorable},
    {"listoverride", Kind::Ignorable},
    {"listoverridetable", Kind::Ignorable},
    {"listtable", Kind::Ignorable},
    {"lquote", Kind::Character, 0x2018},
    {"ltrmark", Kind::Character, 0x200E},
    {"mac", Kind::CodePage, 10000},
    {"nestcell", Kind::Character, '\t'},
    {"nestrow", Kind::RowEnd},
    {"nesttableprops", Kind::BodyGroup},
    {"nonesttables", Kind::Ignorable}, // the text for readers without nested tables
    {"objclass", Kind::Ignorable},
    {"objdata", Kind::Ignorable},
    {"page", Kind::BreakLine},
    {"par", Kind::LineEnd},
    {"pc", Kind::CodePage, 437},
    {"pca", Kind::CodePage, 850},
    {"pict", Kind::Ignorable},
    {"plain", Kind::Plain},
    {"pn", Kind::Ignorable},
    {"qmspace", Kind::Character, 0x2005},
    {"rdblquote", Kind::Character, 0x201D},
    {"revtbl", Kind::Ignorable},
    {"row", Kind::RowEnd},
    {"rquote", Kind::Character, 0x2019},
    {"rsidtbl", Kind::Ignorable},
    {"rtlmark", Kind::Character, 0x200F},
    {"rxe", Kind::Ignorable},
    {"sect", Kind::BreakLine},
    {"sp", Kind::Ignorable},
    {"stylesheet", Kind::Ignorable},
    {"tab", Kind::Character, '\t'},
    {"tc", Kind::Ignorable},
    {"themedata", Kind::Ignorable},
    {"txe", Kind::Ignorable},
    {"u", Kind::Unicode},
    {"uc", Kind::FallbackLength},
    {"ud", Kind::UnicodeGroup},
    {"upr", Kind::Upr},
    {"v", Kind::Hidden},
    {"xe", Kind::Ignorable},
    {"xmlnstbl", Kind::Ignorable},
    {"zwj", Kind::Character, 0x200D},
    {"zwnj", Kind::Character, 0x200C},
});

static_assert(std::is_sorted(kKeywords.begin(), kKeywords.end(),
                             [](const Keyword &a, const Keyword &b) { return a.name < b.name; }));

const Keyword *findKeyword(std::string_view name)
{
    const auto it =
        std::lower_bound(kKeywords.begin(), kKeywords.end(), name,
                         [](const Keyword &k, std::string_view n) { return k.name < n; });
    return it != kKeywords.end() && it->name == name ? &*it : nullptr;
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Whether a character is more than a control: not C0 and not C1 (U+0080 to
// U+009F, what bytes unassigned in Windows-1252 decode to).
bool shown(char16_t unit)
{
    return unit >= 0x20 && (unit < 0x80 || unit > 0x9F);
}

// Where "{\rtf" starts, or -1.
qsizetype headerOffset(const QByteArray &bytes)
{
    qsizetype pos = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (pos < bytes.size() &&
           (bytes[pos] == ' ' || bytes[pos] == '\t' || bytes[pos] == '\r' || bytes[pos] == '\n'))
        ++pos;
    return QByteArrayView(bytes).sliced(pos).startsWith("{\\rtf") ? pos : -1;
}

// What a group sets that ends with it.
struct Group {
    Destination destination = Destination::Body;
    int fallbackLength = 1; // \ucN: characters that stand in for each \uN
    int font = -1;          // -1: the default font
    bool hidden = false;    // \v: text the writer does not show
    bool upr = false;       // \upr: its groups are the same text as ANSI and as Unicode
};

// The state of every open group, however deep: a run of nested groups that
// change nothing shares one entry, so a flood of "{" costs no memory, and
// each group still gets its own state back when its inner ones close.
class GroupStack
{
public:
    const Group &top() const { return m_runs.back().group; }
    std::size_t depth() const { return m_depth; }

    void open()
    {
        ++m_runs.back().count;
        ++m_depth;
    }

    // Only while a group is open.
    void close()
    {
        --m_depth;
        if (--m_runs.back().count == 0)
            m_runs.pop_back();
    }

    template <typename T> void set(T Group::*member, T value)
    {
        if (top().*member == value)
            return;
        Run &run = m_runs.back();
        if (run.count > 1) {
            --run.count;
            m_runs.push_back({run.group, 1});
        }
        m_runs.back().group.*member = value;
    }

private:
    struct Run {
        Group group;
        std::size_t count; // how many nested levels have this state
    };
    std::vector<Run> m_runs{{Group(), 1}}; // the level outside every group
    std::size_t m_depth = 0;
};

class Parser
{
public:
    Parser(const QByteArray &rtf, qsizetype start) : m_data(rtf), m_pos(start) {}
    QString run();

private:
    void openGroup();
    void closeGroup();
    void controlSequence();
    void controlWord();
    void controlSymbol(char symbol);
    void textByte(char byte);
    bool destinationWord(Kind kind, bool starred, bool uprChild);
    void fontNameByte(char byte);
    void endGroupStart();
    void fontTableWord(Kind kind, int parameter);
    void bodyWord(const Keyword &keyword, bool hasParameter, int parameter);
    bool skippingFallback();
    void unicode(int parameter);
    void appendByte(char byte);
    void appendUnit(char16_t unit);
    void appendDecoded(const QString &text);
    void breakLine();
    void endRow();
    void flushBytes();
    void settleSurrogate();
    int codePage() const;
    QStringDecoder &decoder(int codePage);

    const QByteArray &m_data;
    qsizetype m_pos;
    GroupStack m_groups;
    bool m_fresh = false;    // nothing read since the last "{", so a destination may follow
    bool m_starred = false;  // the fresh group opened with "\*": an unknown destination is skipped
    bool m_uprChild = false; // the fresh group is one of \upr's alternatives
    int m_documentCodePage = CodePages::kWindowsLatin1;
    int m_defaultFont = -1;
    int m_fontDefinition = -1; // the font table entry being read
    QByteArray m_fontName;     // its name so far
    QHash<int, int> m_fontCodePages;
    int m_fallbackToSkip = 0;
    QByteArray m_bytes; // undecoded text bytes, so multi-byte characters stay whole
    int m_bytesCodePage = 0;
    char16_t m_highSurrogate = 0;
    std::map<int, QStringDecoder> m_decoders;
    QString m_text;
};

QString Parser::run()
{
    // The document ends with the "}" that closes its first group: what
    // follows (mail bytes, a second document) is no part of it.
    while (m_pos < m_data.size()) {
        const char c = m_data[m_pos++];
        switch (c) {
        case '{':
            openGroup();
            break;
        case '}':
            closeGroup();
            if (m_groups.depth() == 0)
                m_pos = m_data.size();
            break;
        case '\\':
            controlSequence();
            break;
        case '\r':
        case '\n':
            break;
        default:
            textByte(c);
        }
    }
    flushBytes();
    settleSurrogate();
    return m_text;
}

void Parser::openGroup()
{
    m_fallbackToSkip = 0;
    // \upr's groups hold one text twice: the ANSI one is skipped, and the
    // \ud one read in its stead.
    const bool uprChild = m_groups.top().upr;
    m_groups.open();
    m_fresh = true;
    m_uprChild = uprChild;
    if (uprChild) {
        m_groups.set(&Group::upr, false);
        m_groups.set(&Group::destination, Destination::Skip);
    }
}

void Parser::closeGroup()
{
    m_fallbackToSkip = 0;
    m_groups.close();
    m_fresh = false;
}

void Parser::controlSequence()
{
    if (m_pos >= m_data.size())
        return;
    const char c = m_data[m_pos];
    if (isLetter(c)) {
        controlWord();
    } else {
        ++m_pos;
        controlSymbol(c);
    }
}

void Parser::controlWord()
{
    const qsizetype start = m_pos;
    while (m_pos < m_data.size() && isLetter(m_data[m_pos]))
        ++m_pos;
    const qsizetype length = m_pos - start;
    const Keyword *keyword =
        length <= kMaxWordLength
            ? findKeyword(std::string_view(m_data.constData() + start, std::size_t(length)))
            : nullptr;

    bool negative = false;
    if (m_pos + 1 < m_data.size() && m_data[m_pos] == '-' && isDigit(m_data[m_pos + 1])) {
        negative = true;
        ++m_pos;
    }
    bool hasParameter = false;
    // Saturates, so a parameter of any length ends up within int.
    constexpr qint64 kLimit = qint64(std::numeric_limits<int>::max()) + 1;
    qint64 value = 0;
    while (m_pos < m_data.size() && isDigit(m_data[m_pos])) {
        hasParameter = true;
        value = std::min(value * 10 + (m_data[m_pos] - '0'), kLimit);
        ++m_pos;
    }
    if (m_pos < m_data.size() && m_data[m_pos] == ' ')
        ++m_pos;
    const int parameter =
        int(std::clamp(negative ? -value : value, qint64(std::numeric_limits<int>::min()),
                       qint64(std::numeric_limits<int>::max())));

    const Kind kind = keyword ? keyword->kind : Kind::Unknown;
    const bool first = m_fresh;
    const bool starred = m_starred;
    const bool uprChild = m_uprChild;
    m_fresh = m_starred = m_uprChild = false;

    if (kind == Kind::Binary) {
        if (starred)
            m_groups.set(&Group::destination, Destination::Skip);
        if (m_groups.top().destination == Destination::Body)
            skippingFallback();
        if (hasParameter && parameter > 0)
            m_pos += std::min(qsizetype(parameter), m_data.size() - m_pos);
        return;
    }
    // A destination word counts only at the start of its group; anywhere else
    // it would wipe out text that belongs to the body.
    if (first && destinationWord(kind, starred, uprChild))
        return;
    switch (m_groups.top().destination) {
    case Destination::Skip:
        return;
    case Destination::FontTable:
        fontTableWord(kind, parameter);
        return;
    case Destination::Body:
        if (!skippingFallback() && keyword)
            bodyWord(*keyword, hasParameter, parameter);
        return;
    }
}

void Parser::controlSymbol(char symbol)
{
    // \'hh; a cut-off escape keeps the digits it has, one without any is dropped.
    int hexByte = -1;
    for (int digits = 0; symbol == '\'' && digits < 2 && m_pos < m_data.size(); ++digits) {
        const int v = hexValue(m_data[m_pos]);
        if (v < 0)
            break;
        hexByte = std::max(hexByte, 0) * 16 + v;
        ++m_pos;
    }
    if (symbol == '*') {
        m_starred = m_fresh;
        return;
    }
    endGroupStart();
    if (m_groups.top().destination != Destination::Body || skippingFallback())
        return;
    switch (symbol) {
    case '\\':
    case '{':
    case '}':
        appendUnit(char16_t(symbol));
        break;
    case '\'':
        if (hexByte >= 0)
            appendByte(char(hexByte));
        break;
    case '~':
        appendUnit(0x00A0);
        break; // no-break space
    case '_':
        appendUnit(0x2011);
        break; // no-break hyphen
    case '\r':
    case '\n':
        appendUnit('\n');
        break; // a backslash before a line end is \par
    default:
        break; // \- optional hyphen, \| \: and the unknown
    }
}

void Parser::textByte(char byte)
{
    // "{*\" is "{\*\" that lost its backslash.
    if (byte == '*' && m_fresh && m_pos < m_data.size() && m_data[m_pos] == '\\') {
        m_starred = true;
        return;
    }
    if (byte != ' ')
        endGroupStart();
    switch (m_groups.top().destination) {
    case Destination::Body:
        if (!skippingFallback())
            appendByte(byte);
        break;
    case Destination::FontTable:
        fontNameByte(byte);
        break;
    case Destination::Skip:
        break;
    }
}

// A font's name ends with ";". The Symbol font shows Greek letters and
// mathematical signs for Latin bytes, whatever its character set says.
void Parser::fontNameByte(char byte)
{
    if (m_fontDefinition < 0)
        return;
    if (byte != ';') {
        if (m_fontName.size() < kMaxFontNameLength)
            m_fontName += byte;
        return;
    }
    if (m_fontName.trimmed().compare("Symbol", Qt::CaseInsensitive) == 0)
        m_fontCodePages[m_fontDefinition] = CodePages::kSymbol;
    m_fontDefinition = -1;
}

// Whether the word that opens a group names its destination, which it then
// sets.
bool Parser::destinationWord(Kind kind, bool starred, bool uprChild)
{
    const Destination destination = m_groups.top().destination;
    switch (kind) {
    case Kind::FontTable:
        m_groups.set(&Group::destination,
                     destination == Destination::Body ? Destination::FontTable : Destination::Skip);
        return true;
    case Kind::Ignorable:
        m_groups.set(&Group::destination, Destination::Skip);
        return true;
    case Kind::BodyGroup:
        return true;
    case Kind::Upr:
        if (destination == Destination::Body)
            m_groups.set(&Group::upr, true);
        return true;
    case Kind::UnicodeGroup:
        if (!uprChild)
            break;
        m_groups.set(&Group::destination, Destination::Body);
        return true;
    default:
        break;
    }
    if (starred)
        m_groups.set(&Group::destination, Destination::Skip);
    return starred;
}

// Text or a control symbol: the group holds what its parent holds, and one
// opened with "\*" holds nothing readable.
void Parser::endGroupStart()
{
    if (m_starred)
        m_groups.set(&Group::destination, Destination::Skip);
    m_fresh = m_starred = m_uprChild = false;
}

void Parser::fontTableWord(Kind kind, int parameter)
{
    switch (kind) {
    case Kind::Font:
        m_fontDefinition = parameter;
        m_fontName.clear();
        break;
    case Kind::FontCharset:
        if (m_fontDefinition >= 0)
            m_fontCodePages[m_fontDefinition] = CodePages::codePageForCharset(parameter);
        break;
    case Kind::FontCodePage:
        if (m_fontDefinition >= 0)
            m_fontCodePages[m_fontDefinition] = parameter;
        break;
    default:
        break;
    }
}

void Parser::bodyWord(const Keyword &keyword, bool hasParameter, int parameter)
{
    switch (keyword.kind) {
    case Kind::Character:
        appendUnit(char16_t(keyword.value));
        break;
    case Kind::LineEnd:
        appendUnit('\n');
        break;
    case Kind::BreakLine:
        breakLine();
        break;
    case Kind::RowEnd:
        endRow();
        break;
    case Kind::Unicode:
        if (hasParameter) {
            unicode(parameter);
            m_fallbackToSkip = m_groups.top().fallbackLength;
        }
        break;
    case Kind::FallbackLength:
        if (hasParameter)
            m_groups.set(&Group::fallbackLength, std::max(parameter, 0));
        break;
    case Kind::CodePage:
        m_documentCodePage = keyword.value;
        break;
    case Kind::AnsiCodePage:
        if (parameter > 0)
            m_documentCodePage = parameter;
        break;
    case Kind::DefaultFont:
        m_defaultFont = parameter;
        break;
    case Kind::Font:
        if (hasParameter)
            m_groups.set(&Group::font, parameter);
        break;
    case Kind::Plain:
        m_groups.set(&Group::font, -1);
        m_groups.set(&Group::hidden, false);
        break;
    case Kind::Hidden:
        m_groups.set(&Group::hidden, !hasParameter || parameter != 0);
        break;
    default:
        break;
    }
}

// The characters after \uN that stand in for it in readers without Unicode.
bool Parser::skippingFallback()
{
    if (m_fallbackToSkip <= 0)
        return false;
    --m_fallbackToSkip;
    return true;
}

void Parser::unicode(int parameter)
{
    // Writers give code units above 32767 as negative numbers; a few give
    // characters beyond the BMP as one number.
    const qint64 n = parameter < 0 ? qint64(parameter) + 65536 : parameter;
    if (n < 0 || n > 0x10FFFF) {
        appendUnit(QChar::ReplacementCharacter);
    } else if (n > 0xFFFF) {
        appendUnit(QChar::highSurrogate(char32_t(n)));
        appendUnit(QChar::lowSurrogate(char32_t(n)));
    } else if (codePage() == CodePages::kSymbol) {
        appendUnit(CodePages::symbolCharacter(char16_t(n)));
    } else {
        appendUnit(char16_t(n));
    }
}

// Hidden text is dropped character by character, paragraph marks too (a
// hidden one joins its paragraph to the next); rows, pages and sections
// still end their lines.
void Parser::appendByte(char byte)
{
    if (m_groups.top().hidden)
        return;
    const int page = codePage();
    if (!m_bytes.isEmpty() && page != m_bytesCodePage)
        flushBytes();
    m_bytesCodePage = page;
    m_bytes += byte;
}

void Parser::appendUnit(char16_t unit)
{
    if (m_groups.top().hidden)
        return;
    flushBytes();
    if (m_highSurrogate && QChar::isLowSurrogate(unit)) {
        m_text += QChar(m_highSurrogate);
        m_text += QChar(unit);
        m_highSurrogate = 0;
        return;
    }
    settleSurrogate();
    if (QChar::isHighSurrogate(unit))
        m_highSurrogate = unit;
    else if (QChar::isLowSurrogate(unit))
        m_text += QChar(QChar::ReplacementCharacter);
    else if (shown(unit) || unit == '\t' || unit == '\n')
        m_text += QChar(unit);
}

// A decoder may hand back a broken surrogate pair (code page numbers that
// name Unicode compressions do); like a broken \u pair it reads as U+FFFD.
void Parser::appendDecoded(const QString &text)
{
    settleSurrogate();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            m_text += c;
            m_text += text.at(++i);
        } else if (c.isSurrogate()) {
            m_text += QChar(QChar::ReplacementCharacter);
        } else if (shown(c.unicode()) || c == u'\t') {
            m_text += c;
        }
    }
}

void Parser::breakLine()
{
    flushBytes();
    settleSurrogate();
    if (!m_text.isEmpty() && !m_text.endsWith(u'\n'))
        m_text += u'\n';
}

void Parser::endRow()
{
    flushBytes();
    settleSurrogate();
    if (m_text.endsWith(u'\t'))
        m_text.chop(1);
    m_text += u'\n';
}

void Parser::flushBytes()
{
    if (m_bytes.isEmpty())
        return;
    QString decoded;
    if (m_bytesCodePage == CodePages::kSymbol) {
        for (const char byte : std::as_const(m_bytes))
            decoded += QChar(CodePages::symbolCharacter(uchar(byte)));
    } else {
        decoded = decoder(m_bytesCodePage).decode(m_bytes);
    }
    m_bytes.clear();
    appendDecoded(decoded);
}

// A high surrogate that no low one followed stands for nothing readable.
void Parser::settleSurrogate()
{
    if (!m_highSurrogate)
        return;
    m_highSurrogate = 0;
    m_text += QChar(QChar::ReplacementCharacter);
}

int Parser::codePage() const
{
    const int font = m_groups.top().font >= 0 ? m_groups.top().font : m_defaultFont;
    const int page = m_fontCodePages.value(font, 0);
    return page > 0 ? page : m_documentCodePage;
}

QStringDecoder &Parser::decoder(int codePage)
{
    auto it = m_decoders.find(codePage);
    if (it == m_decoders.end()) {
        QByteArray name = CodePages::decoderName(codePage);
        if (name.isEmpty()) {
            DebugLog::write(
                QStringLiteral("RTF import: no converter for code page %1; its text is read as "
                               "Windows-1252.")
                    .arg(codePage));
            name = CodePages::decoderName(CodePages::kWindowsLatin1);
        }
        it = m_decoders
                 .emplace(codePage,
                          QStringDecoder(name.constData(), QStringConverter::Flag::Stateless))
                 .first;
    }
    return it->second;
}

} // namespace

namespace RtfReader {

bool isRtf(const QByteArray &bytes)
{
    return headerOffset(bytes) >= 0;
}

RtfText plainText(const QByteArray &rtf)
{
    const qsizetype start = headerOffset(rtf);
    if (start < 0)
        return {QString(),
                QStringLiteral("The text is not RTF: it does not begin with \"{\\rtf\".")};
    return {Parser(rtf, start).run(), QString()};
}

} // namespace RtfReader
