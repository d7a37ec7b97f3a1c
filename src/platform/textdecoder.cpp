#include "platform/textdecoder.h"

#include <QStringDecoder>

#include <algorithm>
#include <optional>

namespace {

// The Unicode form that a byte-order mark at the start names, if any. UTF-8
// is left out: its mark is dropped and the text read with the fallback.
std::optional<QStringConverter::Encoding> unicodeByBom(const QByteArray &bytes)
{
    // UTF-32 first: its little-endian mark starts like UTF-16's.
    if (bytes.startsWith(QByteArrayView("\xFF\xFE\0\0", 4)))
        return QStringConverter::Utf32LE;
    if (bytes.startsWith(QByteArrayView("\0\0\xFE\xFF", 4)))
        return QStringConverter::Utf32BE;
    if (bytes.startsWith("\xFF\xFE"))
        return QStringConverter::Utf16LE;
    if (bytes.startsWith("\xFE\xFF"))
        return QStringConverter::Utf16BE;
    return std::nullopt;
}

// CRLF and lone CR become LF, and the C1 control characters (U+0080 to
// U+009F: invisible, and what bytes Windows-1252 leaves unassigned decode
// to) go. One pass, in place: the text may be tens of megabytes.
QString tidied(QString text)
{
    QChar *const begin = text.data();
    const QChar *const end = begin + text.size();
    QChar *out = begin;
    for (const QChar *in = begin; in != end; ++in) {
        const char16_t u = in->unicode();
        if (u == '\r') {
            *out++ = u'\n';
            if (in + 1 != end && in[1] == u'\n')
                ++in;
        } else if (u < 0x80 || u > 0x9F) {
            *out++ = *in;
        }
    }
    text.truncate(out - begin);
    return text;
}

// The length of the well-formed UTF-8 sequence at p (1 to 4), or 0. No
// overlong forms, surrogates or code points past U+10FFFF.
int utf8SequenceLength(const uchar *p, qsizetype available)
{
    const uchar lead = p[0];
    if (lead < 0x80)
        return 1;
    int length = 0;
    uchar low = 0x80;
    uchar high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (available < length || p[1] < low || p[1] > high)
        return 0;
    for (int i = 2; i < length; ++i) {
        if (p[i] < 0x80 || p[i] > 0xBF)
            return 0;
    }
    return length;
}

QString decodeUtf8WithFallback(QByteArrayView bytes)
{
    constexpr auto flags =
        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;
    QStringDecoder utf8(QStringConverter::Utf8, flags);
    QStringDecoder windows1252("windows-1252", flags);
    const auto *data = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype size = bytes.size();
    // Each stretch decodes straight into the text, which a file of tens of
    // megabytes with a stray byte on every line needs to stay fast.
    QString text(utf8.requiredSpace(size), Qt::Uninitialized);
    qsizetype length = 0;
    const auto append = [&](QStringDecoder &decoder, QByteArrayView part) {
        const qsizetype needed = length + decoder.requiredSpace(part.size());
        if (needed > text.size())
            text.resize(std::max(needed, 2 * text.size()));
        length = decoder.appendToBuffer(text.data() + length, part) - text.constData();
    };
    qsizetype pos = 0;
    while (pos < size) {
        const qsizetype validStart = pos;
        while (pos < size) {
            const int n = utf8SequenceLength(data + pos, size - pos);
            if (n == 0)
                break;
            pos += n;
        }
        append(utf8, bytes.sliced(validStart, pos - validStart));
        const qsizetype invalidStart = pos;
        while (pos < size && utf8SequenceLength(data + pos, size - pos) == 0)
            ++pos;
        if (pos > invalidStart)
            append(windows1252, bytes.sliced(invalidStart, pos - invalidStart));
    }
    text.truncate(length);
    return text;
}

} // namespace

namespace TextDecoder {

QString decode(const QByteArray &bytes)
{
    if (const auto encoding = unicodeByBom(bytes))
        return tidied(QStringDecoder(*encoding, QStringConverter::Flag::Stateless).decode(bytes));
    const QByteArrayView view(bytes);
    return tidied(decodeUtf8WithFallback(view.startsWith("\xEF\xBB\xBF") ? view.sliced(3) : view));
}

bool looksBinary(const QByteArray &bytes)
{
    return !unicodeByBom(bytes) && bytes.contains('\0');
}

} // namespace TextDecoder
