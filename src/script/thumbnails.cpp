#include "script/thumbnails.h"

#include "platform/userfile.h"

#include <QBuffer>
#include <QCache>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <algorithm>

namespace scriptglobals {

namespace {

// More than any picture file a graphic event is made from; Qt's own limit
// on a picture's memory still applies to what the file decodes to.
constexpr qint64 maxpicturebytes = qint64(256) * 1024 * 1024;

QImage decodejpeg(const QString &base64)
{
    QByteArray bytes = QByteArray::fromBase64(base64.toLatin1());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // Only JPEG: what a record holds is read as a JPEG or not at all.
    QImageReader reader(&buffer, QByteArrayLiteral("jpeg"));
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace

QImage thumbnailpicture(const QString &base64)
{
    // Costs in KiB: room for a few dozen 320 x 240 thumbnails.
    static QCache<QString, QImage> cache(16 * 1024);
    if (const QImage *cached = cache.object(base64))
        return *cached;
    auto *picture = new QImage(decodejpeg(base64));
    const QImage result = *picture;
    // The text counts as well: thousands of broken thumbnails, at no picture
    // cost, would otherwise keep megabytes of Base64 text.
    const qsizetype bytes = picture->sizeInBytes() + base64.size() * qsizetype(sizeof(QChar));
    cache.insert(base64, picture, std::max<qsizetype>(1, bytes / 1024));
    return result;
}

QString thumbnailtext(const QImage &picture)
{
    QImage thumbnail(320, 240, QImage::Format_RGB32);
    thumbnail.fill(Qt::black);
    if (!picture.isNull()) {
        QPainter painter(&thumbnail);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(thumbnail.rect(), picture);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // 50 of Qt's 0 to 100 is the middle quality the records have always held.
    thumbnail.save(&buffer, "JPG", 50);
    return QString::fromLatin1(bytes.toBase64());
}

QImage picturefile(const QString &path)
{
    const UserFile::Read file = UserFile::read(path, maxpicturebytes);
    if (!file.ok())
        return QImage();
    QBuffer buffer;
    buffer.setData(file.bytes);
    buffer.open(QIODevice::ReadOnly);
    // The name's suffix is a hint only: the content decides.
    QImageReader reader(&buffer, QFileInfo(path).suffix().toLatin1());
    // Turned by their orientation tag, as photos are seen elsewhere.
    reader.setAutoTransform(true);
    return reader.read();
}

} // namespace scriptglobals
