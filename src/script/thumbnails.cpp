#include "script/thumbnails.h"

#include "platform/userfile.h"

#include <QBuffer>
#include <QCache>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>

namespace scriptglobals {

namespace {

// More than any picture file a graphic event is made from; Qt's own limit
// on a picture's memory still applies to what the file decodes to.
constexpr qint64 maxpicturebytes = qint64(256) * 1024 * 1024;

// Pictures wider or higher than this are read scaled down where their
// format allows: the thumbnail and the preview need far fewer pixels, and a
// photo at full size would pass Qt's limit on the memory of one picture.
constexpr int largestside = 4096;

// An SVG drawing without the attributes that name other files: every link
// but those into the drawing itself ("#id") and data URLs inside it. The
// document type goes too, with any entities it would declare.
QByteArray selfcontainedsvg(const QByteArray &svg)
{
    QXmlStreamReader in(svg);
    QByteArray out;
    QXmlStreamWriter writer(&out);
    while (!in.atEnd()) {
        switch (in.readNext()) {
        case QXmlStreamReader::StartElement: {
            // Names as written, prefixes and their declarations kept.
            writer.writeStartElement(in.qualifiedName().toString());
            for (const QXmlStreamNamespaceDeclaration &declaration : in.namespaceDeclarations())
                writer.writeAttribute(declaration.prefix().isEmpty()
                                          ? QStringLiteral("xmlns")
                                          : QStringLiteral("xmlns:") +
                                                declaration.prefix().toString(),
                                      declaration.namespaceUri().toString());
            for (const QXmlStreamAttribute &attribute : in.attributes()) {
                const QStringView value = attribute.value().trimmed();
                if (attribute.name() == QLatin1String("href") &&
                    !value.startsWith(QLatin1Char('#')) &&
                    !value.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
                    continue;
                writer.writeAttribute(attribute.qualifiedName().toString(),
                                      attribute.value().toString());
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            writer.writeEndElement();
            break;
        case QXmlStreamReader::Characters:
            if (in.isCDATA())
                writer.writeCDATA(in.text().toString());
            else
                writer.writeCharacters(in.text().toString());
            break;
        default: // the declaration, document type, comments and instructions
            break;
        }
    }
    return in.hasError() ? QByteArray() : out;
}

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

QImage picturefile(const QString &path, QString *why)
{
    const UserFile::Read file = UserFile::read(path, maxpicturebytes);
    if (!file.ok()) {
        if (why)
            *why = file.error;
        return {};
    }
    QBuffer content;
    content.setData(file.bytes);
    content.open(QIODevice::ReadOnly);
    // The name's suffix is a hint only: the content decides, and the suffix
    // names the format only where the content cannot tell (a drawing with
    // blanks before its first tag).
    QByteArray format = QImageReader::imageFormat(&content);
    if (format.isEmpty())
        format = QFileInfo(path).suffix().toLower().toLatin1();
    if (format == "svgz") {
        if (why)
            *why = QStringLiteral("compressed SVG drawings are not read");
        return {};
    }
    // A drawing is read from a copy without its references to other
    // files, so it can neither show nor carry into the thumbnail a file it
    // names.
    if (format == "svg") {
        content.close();
        content.setData(selfcontainedsvg(file.bytes));
        content.open(QIODevice::ReadOnly);
    }
    // Only in the format found here: a reader left to find one of its own
    // could read a drawing from bytes that were never checked.
    QImageReader reader(&content, format);
    reader.setAutoDetectImageFormat(false);
    // Turned by their orientation tag, as photos are seen elsewhere.
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > largestside || size.height() > largestside) &&
        reader.supportsOption(QImageIOHandler::ScaledSize))
        reader.setScaledSize(size.scaled(largestside, largestside, Qt::KeepAspectRatio));
    const QImage picture = reader.read();
    if (picture.isNull() && why) {
        if (size.isValid() && (size.width() > largestside || size.height() > largestside))
            *why = QStringLiteral("at %1 x %2 pixels it is too large to read")
                       .arg(size.width())
                       .arg(size.height());
        else
            *why = QStringLiteral("it holds no picture that can be read");
    }
    return picture;
}

} // namespace scriptglobals
