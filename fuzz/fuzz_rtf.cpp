// libFuzzer target for the RTF reader. Besides crashes and hangs it checks
// what callers rely on: the text is valid UTF-16, has LF line ends only and
// is never longer than the input.
#include "platform/debuglog.h"
#include "platform/rtfreader.h"

#include <cstdint>
#include <cstdlib>

// The reader logs code pages it cannot convert; a line per input would only
// slow the run down.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    DebugLog::setSink([](const QString &) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const RtfText result = RtfReader::plainText(bytes);
    if (!result.text.isValidUtf16() || result.text.contains(u'\r') ||
        result.text.size() > bytes.size())
        std::abort();
    if (result.error.isEmpty() != RtfReader::isRtf(bytes))
        std::abort();
    return 0;
}
