#include "platform/codepages.h"

#include <QStringDecoder>

#include <array>

namespace {

// What the Symbol font shows for the bytes 0x20 to 0xFF; 0 where it shows
// nothing. Its letters are Greek and its punctuation mathematical.
constexpr std::array<char16_t, 0xE0> kSymbolFont = {
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B, // 20
    0x0028, 0x0029, 0x2217, 0x002B, 0x002C, 0x2212, 0x002E, 0x002F, // 28
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, // 30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, // 38
    0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393, // 40
    0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F, // 48
    0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, // 50
    0x039E, 0x03A8, 0x0396, 0x005B, 0x2234, 0x005D, 0x22A5, 0x005F, // 58
    0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, // 60
    0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF, // 68
    0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9, // 70
    0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D, 0x223C, 0x0000, // 78
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, // 80
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, // 88
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, // 90
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, // 98
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, // A0
    0x2666, 0x2665, 0x2660, 0x2194, 0x2190, 0x2191, 0x2192, 0x2193, // A8
    0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022, // B0
    0x00F7, 0x2260, 0x2261, 0x2248, 0x2026, 0x23D0, 0x23AF, 0x21B5, // B8
    0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229, // C0
    0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209, // C8
    0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5, // D0
    0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3, // D8
    0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C, // E0
    0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7, 0x23A8, 0x23A9, 0x23AA, // E8
    0x0000, 0x232A, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F, // F0
    0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD, 0x0000, // F8
};

} // namespace

namespace CodePages {

QByteArray decoderName(int codePage)
{
    if (codePage <= 0)
        return QByteArrayLiteral("windows-1252");
    // ICU has no converters named for the Mac CJK code pages; the encodings
    // they are built on read them.
    switch (codePage) {
    case 10001:
        return QByteArrayLiteral("Shift_JIS");
    case 10002:
        return QByteArrayLiteral("Big5");
    case 10003:
        return QByteArrayLiteral("EUC-KR");
    case 10008:
        return QByteArrayLiteral("GB2312");
    default:
        break;
    }
    // ICU knows the Windows and Mac code pages as windows-N, the DOS ones as
    // cpN or IBMN (437, 850, 866, ...).
    // A few IBM numbers are ICU's names for the Unicode compressions SCSU and
    // BOCU-1, which no document's code page is and whose text can outgrow
    // its bytes.
    const QByteArray number = QByteArray::number(codePage);
    for (const QByteArray &name : {"windows-" + number, "cp" + number, "IBM" + number}) {
        const QStringDecoder decoder(name.constData());
        if (!decoder.isValid())
            continue;
        const QByteArray resolved = decoder.name();
        if (resolved == "SCSU" || resolved == "BOCU-1")
            return QByteArray();
        return name;
    }
    return QByteArray();
}

int codePageForCharset(int charset)
{
    switch (charset) {
    case 0:
        return kWindowsLatin1; // ANSI: Western, whatever the document's code page
    case 77:
        return 10000; // Mac Roman
    case 78:
        return 10001; // Mac Japanese
    case 79:
        return 10003; // Mac Korean
    case 80:
        return 10008; // Mac Simplified Chinese
    case 81:
        return 10002; // Mac Traditional Chinese
    case 82:
        return 1361; // Mac Korean (Johab)
    case 83:
        return 10005; // Mac Hebrew
    case 84:
        return 10004; // Mac Arabic
    case 85:
        return 10006; // Mac Greek
    case 86:
        return 10081; // Mac Turkish
    case 87:
        return 10021; // Mac Thai
    case 88:
        return 10029; // Mac Central European
    case 89:
        return 10007; // Mac Cyrillic
    case 128:
        return 932; // Shift JIS
    case 129:
        return 949; // Korean (Hangul)
    case 130:
        return 1361; // Korean (Johab)
    case 134:
        return 936; // Simplified Chinese
    case 136:
        return 950; // Traditional Chinese
    case 161:
        return 1253; // Greek
    case 162:
        return 1254; // Turkish
    case 163:
        return 1258; // Vietnamese
    case 177:
        return 1255; // Hebrew
    case 178:
        return 1256; // Arabic
    case 186:
        return 1257; // Baltic
    case 204:
        return 1251; // Cyrillic
    case 222:
        return 874; // Thai
    case 238:
        return 1250; // Central European
    case 254:
        return 437; // PC 437
    case 255:
        return 437; // OEM (the US one)
    default:
        return 0; // default, symbol and the unknown
    }
}

char16_t symbolCharacter(char16_t code)
{
    // Unicode-aware writers put the font's characters at U+F020 to U+F0FF.
    if (code >= 0xF020 && code <= 0xF0FF)
        code -= 0xF000;
    if (code < 0x20)
        return code;
    return code < 0x100 ? kSymbolFont[code - 0x20] : code;
}

} // namespace CodePages
