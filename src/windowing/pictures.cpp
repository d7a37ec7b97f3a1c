#include "windowing/pictures.h"

#include "platform/folders.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QImageReader>

namespace {

// One cached picture per file name.
QHash<QString, QImage> &cache()
{
    static QHash<QString, QImage> pictures;
    return pictures;
}

QImage readresource(const QString &fileName)
{
    const QString folder = Folders::resourcesFolder();
    if (folder.isEmpty())
        return QImage();
    QFile file(QDir(folder).filePath(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    // The files keep names such as "ianchor.pct"; their content decides the
    // format. Most are PNG: read as PNG first, they spare loading every image
    // format plugin to probe the content.
    QImageReader png(&file, QByteArrayLiteral("png"));
    png.setAutoDetectImageFormat(false);
    if (QImage image = png.read(); !image.isNull())
        return image;
    file.seek(0);
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

// Returns the cached picture, or reads it; prepare runs once, on a picture
// that was read just now.
QImage picture(const QString &fileName, void (*prepare)(QImage &) = nullptr)
{
    const auto found = cache().constFind(fileName);
    if (found != cache().constEnd())
        return *found;
    QImage image = readresource(fileName);
    if (image.isNull())
        return image;
    if (prepare)
        prepare(image);
    cache().insert(fileName, image);
    return image;
}

void whitetotransparent(QImage &image)
{
    image.convertTo(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] & RGB_MASK) == RGB_MASK)
                line[x] = qRgba(255, 255, 255, 0);
        }
    }
}

// The mask's grey level sets the logo's transparency: black keeps a pixel,
// white clears it. Pixels the mask does not cover stay as they are.
void applylogomask(QImage &image)
{
    const QImage mask = osxlogomask();
    if (mask.isNull())
        return;
    image.convertTo(QImage::Format_ARGB32);
    const int width = qMin(image.width(), mask.width());
    const int height = qMin(image.height(), mask.height());
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]),
                            255 - qGray(mask.pixel(x, y)));
    }
}

} // namespace

QImage ianchor()
{
    return picture(QStringLiteral("ianchor.pct"));
}
QImage isot()
{
    return picture(QStringLiteral("isot.pct"));
}
QImage ivo()
{
    return picture(QStringLiteral("ivo.pct"));
}
QImage ipackage()
{
    return picture(QStringLiteral("ipackage.pct"));
}
QImage ifont()
{
    return picture(QStringLiteral("ifont.pct"));
}
QImage igraphic()
{
    return picture(QStringLiteral("igraphic.pct"));
}
QImage iremote()
{
    return picture(QStringLiteral("iremote.pct"));
}
QImage idve()
{
    return picture(QStringLiteral("idve.pct"));
}
QImage prompticon()
{
    return picture(QStringLiteral("prompticon.pct"));
}

QImage spellingicon()
{
    return picture(QStringLiteral("spellingicon.pct"), whitetotransparent);
}

QImage splash()
{
    return picture(QStringLiteral("splash.pct"));
}
QImage appicon()
{
    return picture(QStringLiteral("appicon.png"));
}

QImage MacOSX_Universal_60px()
{
    return picture(QStringLiteral("MacOSX_Universal_60px.gif"), applylogomask);
}

QImage osxlogomask()
{
    return picture(QStringLiteral("osxlogomask.pct"));
}

void forgetpictures()
{
    cache().clear();
}
