// libFuzzer target for the movie header reader, which reads files a shared
// script names. Besides crashes and hangs it checks that a header without a
// usable time scale is never reported as found, and turns the poster time
// into seconds as the movie does, where a real out of an int's range is caught.
#include "platform/mvhdreader.h"

#include <QBuffer>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const MovieHeader header = MvhdReader::read(buffer);
    if (header.timescale == 0 ||
        (!header.found && (header.timescale != 600 || header.postertime != 0)) ||
        header.posterseconds() < 0)
        std::abort();
    return 0;
}
