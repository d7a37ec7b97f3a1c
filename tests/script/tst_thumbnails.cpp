/*
 * Checks how a picture becomes thumbnail text and back, and how picture files are loaded.
 * thumbnailtext turns a QImage into one line of base64 whose bytes read as JPEG, and
 * thumbnailpicture decodes such text into a 320 x 240 image, so the tests check both ends
 * together. picturefile loads a path into a QImage, which the rows expect to be null for a
 * missing, corrupt or non-picture file and for one past Qt's allocation limit.
 */
#include "script/thumbnails.h"
#include "support/testmedia.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTest>

namespace {

QByteArray formatof(const QString &base64)
{
    // The buffer carries no file name, so the format is judged from the decoded bytes alone.
    QByteArray bytes = QByteArray::fromBase64(base64.toLatin1());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader::imageFormat(&buffer);
}

} // namespace

class TestThumbnails : public QObject
{
    Q_OBJECT
private slots:
    // Any shape is stretched to fill 320 x 240: the halves of a 4:1 picture
    // stay halves.
    void fillsThe4To3Picture()
    {
        const QString text = scriptglobals::thumbnailtext(QImage(TestMedia::widejpeg()));
        QVERIFY(!text.contains(QLatin1Char('\n')));
        QCOMPARE(formatof(text), QByteArray("jpeg"));
        const QImage thumbnail = scriptglobals::thumbnailpicture(text);
        QCOMPARE(thumbnail.size(), QSize(320, 240));
        // Samples on either side of x = 160 check that each half of the 400 x 100 source fills its
        // own half of the stretched thumbnail.
        QVERIFY(TestMedia::near(thumbnail.pixelColor(20, 120).red(), 255));
        QVERIFY(TestMedia::near(thumbnail.pixelColor(150, 10).blue(), 0));
        QVERIFY(TestMedia::near(thumbnail.pixelColor(300, 230).blue(), 255));
        QVERIFY(TestMedia::near(thumbnail.pixelColor(170, 230).red(), 0));

        const QImage tall = scriptglobals::thumbnailpicture(
            scriptglobals::thumbnailtext(QImage(TestMedia::tallpng())));
        // The 100 x 300 source is stretched the other way, so its parts are told apart by samples
        // above and below the middle row.
        QVERIFY(TestMedia::near(tall.pixelColor(160, 70).green(), 255));
        QVERIFY(TestMedia::near(tall.pixelColor(160, 70).red(), 0));
        QVERIFY(TestMedia::near(tall.pixelColor(160, 170).red(), 255));
    }

    void nullPictureGivesABlackThumbnail()
    {
        // An empty QImage still gives text that decodes to a full-size picture, near black within
        // a tolerance of 8.
        const QImage thumbnail = scriptglobals::thumbnailpicture(scriptglobals::thumbnailtext({}));
        QCOMPARE(thumbnail.size(), QSize(320, 240));
        QVERIFY(TestMedia::near(thumbnail.pixelColor(160, 120).value(), 0, 8));
    }

    // Middle quality: a busy 320 x 240 picture stays far below what the
    // highest quality would take.
    void middleQuality()
    {
        QImage noise(320, 240, QImage::Format_RGB32);
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x)
                noise.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, (x ^ y) % 256));
        const qsizetype size =
            QByteArray::fromBase64(scriptglobals::thumbnailtext(noise).toLatin1()).size();
        QBuffer best;
        best.open(QIODevice::WriteOnly);
        noise.save(&best, "JPG", 95);
        QVERIFY2(size < best.size() / 2, qPrintable(QString::number(size)));
    }

    void picturesFromFiles_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        QTest::newRow("JPEG") << TestMedia::widejpeg() << QSize(400, 100);
        QTest::newRow("PNG") << TestMedia::tallpng() << QSize(100, 300);
        QTest::newRow("corrupt") << TestMedia::corruptjpeg() << QSize();
        QTest::newRow("movie") << TestMedia::notamovie() << QSize();
        QTest::newRow("missing") << TestMedia::tallpng() + QStringLiteral(".gone") << QSize();
    }
    void picturesFromFiles()
    {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        const QImage picture = scriptglobals::picturefile(path);
        // A default QSize is invalid and therefore empty, which marks the rows where a null
        // picture is expected.
        QCOMPARE(picture.isNull(), size.isEmpty());
        if (!size.isEmpty())
            QCOMPARE(picture.size(), size);
    }

    // Qt's limit on one picture's memory stays: a picture claiming to be
    // 30000 x 30000 (2.7 GB) is refused, not allocated.
    void hugePictureIsRefused()
    {
        QVERIFY(QImageReader::allocationLimit() > 0);
        // A minimal BMP: a file header giving the total size of 70 bytes and the pixel offset of
        // 54, then a 40-byte info header claiming 30000 x 30000 pixels at 24 bits, one plane and
        // no compression. Only 16 bytes of pixel data follow.
        QByteArray bmp("BM");
        // Writes v as four bytes, least significant first, the byte order of BMP fields.
        auto le32 = [&](quint32 v) {
            for (int i = 0; i < 4; ++i)
                bmp.append(char((v >> (8 * i)) & 0xFF));
        };
        le32(54 + 16);
        le32(0);
        le32(54);
        le32(40);
        le32(30000);
        le32(30000);
        bmp.append(char(1)).append(char(0)).append(char(24)).append(char(0));
        le32(0);
        le32(0);
        le32(0);
        le32(0);
        le32(0);
        le32(0);
        bmp.append(QByteArray(16, '\0'));
        // The process id in the name keeps runs that happen at the same time from sharing one
        // file.
        const QString path =
            QDir::tempPath() +
            QStringLiteral("/tarvo-huge-%1.bmp").arg(QCoreApplication::applicationPid());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bmp);
        file.close();
        QVERIFY(scriptglobals::picturefile(path).isNull());
        QFile::remove(path);
    }
};

QTEST_MAIN(TestThumbnails)
#include "tst_thumbnails.moc"
