/*
 * Tests the picture accessors, each of which loads one named file from the resources folder set
 * through Folders and keeps the image once it loads. While a file is missing or unreadable, an
 * accessor returns a null image and tries again on the next call. init clears the cache with
 * forgetpictures and points the resources folder at a fresh temporary directory, so each case
 * writes only the files it needs; cleanup unsets the folder before deleting the directory. Some
 * cases point at the shipped resources instead, to check real sizes and the logo's alpha taken
 * from a separate mask file.
 */
#include "platform/folders.h"
#include "windowing/pictures.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>

using Accessor = QImage (*)();

namespace {

// Maps each file name to its accessor, and the data functions iterate it to give every accessor a
// row; QHash order is unspecified, which affects only the row order.
const QHash<QString, Accessor> accessors{
    {"ianchor.pct", ianchor},
    {"isot.pct", isot},
    {"ivo.pct", ivo},
    {"ipackage.pct", ipackage},
    {"ifont.pct", ifont},
    {"igraphic.pct", igraphic},
    {"iremote.pct", iremote},
    {"idve.pct", idve},
    {"prompticon.pct", prompticon},
    {"spellingicon.pct", spellingicon},
    {"splash.pct", splash},
    {"MacOSX_Universal_60px.gif", MacOSX_Universal_60px},
    {"osxlogomask.pct", osxlogomask},
};

// Resolves a file in the shipped resources directory, whose path comes from a compile-time macro.
QString shipped(const QString &file)
{
    return QDir(QStringLiteral(TARVO_RESOURCES_DIR)).filePath(file);
}

} // namespace

// Every case starts with an empty cache and an empty resources folder of its own.
class TestPictures : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void missingThenAdded_data();
    void missingThenAdded();
    void shippedPictures_data();
    void shippedPictures();
    void whiteTransparency_data();
    void whiteTransparency();
    void logoTakesItsMask();
    void logoWithoutMaskIsReturnedAsStored();
    void shippedLogoFitsItsMask();
    void unreadableFileGivesNothing();

private:
    void put(const QString &file, const QImage &image);
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestPictures::init()
{
    forgetpictures();
    m_dir = std::make_unique<QTemporaryDir>();
    Folders::setResourcesFolder(m_dir->path());
}

void TestPictures::cleanup()
{
    Folders::setResourcesFolder(QString());
    m_dir.reset();
}

void TestPictures::put(const QString &file, const QImage &image)
{
    // PNG data under the program's file names, whatever they end in.
    QVERIFY(image.save(QDir(m_dir->path()).filePath(file), "PNG"));
}

void TestPictures::missingThenAdded_data()
{
    QTest::addColumn<QString>("file");
    for (auto it = accessors.cbegin(); it != accessors.cend(); ++it)
        QTest::newRow(qPrintable(it.key())) << it.key();
}

void TestPictures::missingThenAdded()
{
    QFETCH(QString, file);
    const Accessor accessor = accessors.value(file);

    // Called twice while the file is missing, to show that a failed load is not kept; otherwise
    // the file copied below would never be read.
    QVERIFY(accessor().isNull());
    QVERIFY(accessor().isNull());

    QVERIFY(QFile::copy(shipped(file), QDir(m_dir->path()).filePath(file)));
    const QImage first = accessor();
    QVERIFY(!first.isNull());
    // An equal cacheKey shows that the second call returns the kept image rather than a fresh
    // read.
    QCOMPARE(accessor().cacheKey(), first.cacheKey());

    // Once read, the picture is kept even when its file goes away.
    QVERIFY(QFile::remove(QDir(m_dir->path()).filePath(file)));
    QCOMPARE(accessor().cacheKey(), first.cacheKey());
}

void TestPictures::shippedPictures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size");
    for (auto it = accessors.cbegin(); it != accessors.cend(); ++it) {
        // Icons are 32 by 32; the splash and the logo with its mask have sizes of their own.
        QSize size(32, 32);
        if (it.key() == "splash.pct")
            size = QSize(140, 205);
        else if (it.key().startsWith("MacOSX") || it.key().startsWith("osxlogomask"))
            size = QSize(100, 60);
        QTest::newRow(qPrintable(it.key())) << it.key() << size;
    }
}

void TestPictures::shippedPictures()
{
    QFETCH(QString, file);
    QFETCH(QSize, size);
    Folders::setResourcesFolder(QStringLiteral(TARVO_RESOURCES_DIR));
    QCOMPARE(accessors.value(file)().size(), size);
}

void TestPictures::whiteTransparency_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("whiteIsTransparent");
    QTest::newRow("SpellCheck icon") << "spellingicon.pct" << true;
    QTest::newRow("Anchor icon") << "ianchor.pct" << false;
    QTest::newRow("product picture") << "splash.pct" << false;
}

void TestPictures::whiteTransparency()
{
    QFETCH(QString, file);
    QFETCH(bool, whiteIsTransparent);
    // Holds one white, one coloured and one near-white pixel: only exact white may lose its alpha,
    // and the other two must keep their colours.
    QImage stored(3, 1, QImage::Format_RGB32);
    stored.setPixel(0, 0, qRgb(255, 255, 255));
    stored.setPixel(1, 0, qRgb(200, 30, 30));
    stored.setPixel(2, 0, qRgb(254, 255, 255));
    put(file, stored);

    const QImage image = accessors.value(file)();
    QCOMPARE(qAlpha(image.pixel(0, 0)), whiteIsTransparent ? 0 : 255);
    QCOMPARE(image.pixel(1, 0), qRgb(200, 30, 30));
    QCOMPARE(image.pixel(2, 0), qRgb(254, 255, 255));
}

void TestPictures::logoTakesItsMask()
{
    QImage logo(4, 2, QImage::Format_RGB32);
    logo.fill(qRgb(10, 120, 200));
    // The mask is one row high. Black keeps the logo opaque, white clears it, and grey 128 gives
    // alpha 127, that is 255 minus the grey level.
    QImage mask(4, 1, QImage::Format_RGB32);
    mask.setPixel(0, 0, qRgb(0, 0, 0));
    mask.setPixel(1, 0, qRgb(255, 255, 255));
    mask.setPixel(2, 0, qRgb(128, 128, 128));
    mask.setPixel(3, 0, qRgb(0, 0, 0));
    put("MacOSX_Universal_60px.gif", logo);
    put("osxlogomask.pct", mask);

    const QImage image = MacOSX_Universal_60px();
    QCOMPARE(qAlpha(image.pixel(0, 0)), 255);
    QCOMPARE(qAlpha(image.pixel(1, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(2, 0)), 127);
    QCOMPARE(qAlpha(image.pixel(3, 0)), 255);
    // The second row lies beyond the mask and stays as stored.
    QCOMPARE(image.pixel(1, 1), qRgb(10, 120, 200));
}

void TestPictures::logoWithoutMaskIsReturnedAsStored()
{
    // Without a mask file the logo still loads, unchanged.
    QImage logo(2, 2, QImage::Format_RGB32);
    logo.fill(qRgb(10, 120, 200));
    put("MacOSX_Universal_60px.gif", logo);

    const QImage image = MacOSX_Universal_60px();
    QVERIFY(!image.isNull());
    QCOMPARE(image.pixel(1, 1), qRgb(10, 120, 200));
}

void TestPictures::shippedLogoFitsItsMask()
{
    Folders::setResourcesFolder(QStringLiteral(TARVO_RESOURCES_DIR));
    const QImage logo = MacOSX_Universal_60px();
    QCOMPARE(qAlpha(logo.pixel(0, 0)), 0);     // beside the emblem
    QCOMPARE(qAlpha(logo.pixel(22, 37)), 255); // the penguin's white front
    QCOMPARE(logo.pixel(22, 37), qRgb(255, 255, 255));
}

void TestPictures::unreadableFileGivesNothing()
{
    // Bytes that no image reader understands give a null image, and that failure is not kept, so a
    // readable file under the same name loads on the next call.
    QFile file(QDir(m_dir->path()).filePath("ivo.pct"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("PICT data that no reader knows");
    file.close();
    QVERIFY(ivo().isNull());

    put("ivo.pct", QImage(5, 5, QImage::Format_RGB32));
    QCOMPARE(ivo().size(), QSize(5, 5));
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
