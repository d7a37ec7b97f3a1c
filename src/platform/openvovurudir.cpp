#include "platform/openvovurudir.h"

#include "platform/rtfreader.h"
#include "platform/textdecoder.h"
#include "platform/userfile.h"

#include <QFileInfo>

namespace {

// Far more text than a script holds; the limit keeps a wrong choice (a disk
// image, a movie) from exhausting memory.
constexpr qint64 kMaxImportBytes = qint64(256) * 1024 * 1024;

ImportedText failure(const QString &path, const QString &reason)
{
    return {QString(), QStringLiteral("The file \"%1\" could not be read. %2.")
                           .arg(QFileInfo(path).fileName(), reason)};
}

} // namespace

ImportedText OpenVovuRudir(const QString &path)
{
    const UserFile::Read file = UserFile::read(path, kMaxImportBytes);
    if (!file.ok())
        return failure(path, file.error);
    const QByteArray &bytes = file.bytes;

    QString text;
    if (RtfReader::isRtf(bytes))
        text = RtfReader::plainText(bytes).text;
    else if (TextDecoder::looksBinary(bytes))
        return failure(path, QStringLiteral("It is neither plain text nor RTF"));
    else
        text = TextDecoder::decode(bytes);
    // To the editor every U+FFFC is an event tag; one in the file must not
    // pose as a tag that has no record.
    text.remove(QChar::ObjectReplacementCharacter);
    return {text, QString()};
}
