// libFuzzer target for the RTF reader. Besides crashes and hangs it checks
// what callers rely on: the text is valid UTF-16, has LF line ends only and
// is never longer than the input.
#include "platform/rtfreader.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const RtfText result = RtfReader::plainText(bytes);
    if (!result.text.isValidUtf16() || result.text.contains(u'\r') || result.text.size() > bytes.size())
        std::abort();
    if (result.error.isEmpty() != RtfReader::isRtf(bytes))
        std::abort();
    return 0;
}
