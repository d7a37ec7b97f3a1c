#include "platform/codepages.h"

#include <QStringDecoder>

namespace CodePages {

QByteArray decoderName(int codePage)
{
    if (codePage <= 0)
        return QByteArrayLiteral("windows-1252");
    // ICU knows the Windows code pages as windows-N, the DOS ones as cpN or
    // IBMN (437, 850, 866, ...).
    const QByteArray number = QByteArray::number(codePage);
    for (const QByteArray &name : {"windows-" + number, "cp" + number, "IBM" + number}) {
        if (QStringDecoder(name.constData()).isValid())
            return name;
    }
    return QByteArrayLiteral("windows-1252");
}

int codePageForCharset(int charset)
{
    switch (charset) {
    case 77: return 10000;   // Mac Roman
    case 128: return 932;    // Shift JIS
    case 129: return 949;    // Korean (Hangul)
    case 130: return 1361;   // Korean (Johab)
    case 134: return 936;    // Simplified Chinese
    case 136: return 950;    // Traditional Chinese
    case 161: return 1253;   // Greek
    case 162: return 1254;   // Turkish
    case 163: return 1258;   // Vietnamese
    case 177: return 1255;   // Hebrew
    case 178: return 1256;   // Arabic
    case 186: return 1257;   // Baltic
    case 204: return 1251;   // Cyrillic
    case 222: return 874;    // Thai
    case 238: return 1250;   // Central European
    case 254: return 437;    // PC 437
    case 255: return 437;    // OEM (the US one)
    default: return 0;       // ANSI, default, symbol and the unknown
    }
}

} // namespace CodePages
