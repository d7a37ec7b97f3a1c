#include "platform/openvovurudir.h"

#include "platform/rtfreader.h"
#include "platform/textdecoder.h"
#include "platform/userfile.h"

#include <QFileInfo>

namespace {

ImportedText failure(const QString &path, const QString &reason)
{
    return {QString(), importFailure(path, reason)};
}

} // namespace

QString importFailure(const QString &path, const QString &reason)
{
    return QStringLiteral("The file \"%1\" could not be read. %2.")
        .arg(QFileInfo(path).fileName(), reason);
}

ImportedText OpenVovuRudir(const QString &path, qint64 limit)
{
    const UserFile::Read file = UserFile::read(path, limit);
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
