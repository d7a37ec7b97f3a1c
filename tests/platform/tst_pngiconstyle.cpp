/*
 * Tests PngIconStyle by comparing its standard icons with those of a plain QProxyStyle. One test
 * asks for the toolbar extension arrows and then probes the GIF image format plugin with dlopen
 * and RTLD_NOLOAD, which finds a library only if it is already in the process. A data-driven test
 * checks that, for each direction and size, each icon's image equals the plain style's image. A
 * last test asks for the arrow in both directions in turn and checks that a later left-to-right
 * request returns an icon with the first one's cache key.
 */
#include "platform/pngiconstyle.h"

#include <QLibraryInfo>
#include <QStyleOption>
#include <QTest>
#include <dlfcn.h>

class TestPngIconStyle : public QObject
{
    Q_OBJECT
private slots:
    void arrowsLoadNoImagePlugin();
    void arrowsAreTheStylesOwn_data();
    void arrowsAreTheStylesOwn();
    void arrowsAreReadOnceForEachDirection();
};

// A toolbar asks for its arrows as it is made: reading them must not bring
// in the image format plugins (GIF stands for all of them).
void TestPngIconStyle::arrowsLoadNoImagePlugin()
{
    PngIconStyle style;
    for (const auto which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton})
        QVERIFY(!style.standardIcon(which).pixmap(16).isNull());
    const QByteArray plugin =
        (QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/imageformats/libqgif.so").toLocal8Bit();
    // RTLD_NOLOAD makes dlopen return a handle only when the library is already loaded, so this
    // call loads nothing, and a non-null handle means reading the arrows brought the plugin in.
    void *handle = dlopen(plugin.constData(), RTLD_NOW | RTLD_NOLOAD);
    QVERIFY2(!handle, plugin.constData());
}

void TestPngIconStyle::arrowsAreTheStylesOwn_data()
{
    QTest::addColumn<QStyle::StandardPixmap>("which");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<int>("size");
    QTest::newRow("horizontal") << QStyle::SP_ToolBarHorizontalExtensionButton << Qt::LeftToRight
                                << 16;
    QTest::newRow("horizontal, large")
        << QStyle::SP_ToolBarHorizontalExtensionButton << Qt::LeftToRight << 32;
    QTest::newRow("horizontal, right to left")
        << QStyle::SP_ToolBarHorizontalExtensionButton << Qt::RightToLeft << 16;
    QTest::newRow("vertical") << QStyle::SP_ToolBarVerticalExtensionButton << Qt::LeftToRight << 10;
    // A non-arrow icon must match the plain style as well.
    QTest::newRow("another icon") << QStyle::SP_MessageBoxWarning << Qt::LeftToRight << 32;
}

void TestPngIconStyle::arrowsAreTheStylesOwn()
{
    QFETCH(QStyle::StandardPixmap, which);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(int, size);
    QStyleOption option;
    option.direction = direction;
    PngIconStyle ours;
    QProxyStyle plain;
    // pixmap(size) renders at that size; comparing QImages compares their size, format and every
    // pixel.
    const QImage shown = ours.standardIcon(which, &option).pixmap(size).toImage();
    QVERIFY(!shown.isNull());
    QCOMPARE(shown, plain.standardIcon(which, &option).pixmap(size).toImage());
}

// Every window's menu bar and toolbar ask for an arrow: it is read once, and
// the arrows of the two directions are kept apart.
void TestPngIconStyle::arrowsAreReadOnceForEachDirection()
{
    PngIconStyle ours;
    QProxyStyle plain;
    QStyleOption lefttoright;
    QStyleOption righttoleft;
    righttoleft.direction = Qt::RightToLeft;
    const auto which = QStyle::SP_ToolBarHorizontalExtensionButton;
    // Kept so that its cache key can be checked at the end, after requests in the other direction
    // have come between.
    const QIcon first = ours.standardIcon(which, &lefttoright);
    for (const QStyleOption *option : {&righttoleft, &lefttoright, &righttoleft})
        QCOMPARE(ours.standardIcon(which, option).pixmap(16).toImage(),
                 plain.standardIcon(which, option).pixmap(16).toImage());
    // An equal cacheKey means the same icon came back, so the right-to-left requests neither
    // replaced nor rebuilt the left-to-right arrow.
    QCOMPARE(ours.standardIcon(which, &lefttoright).cacheKey(), first.cacheKey());
}

QTEST_MAIN(TestPngIconStyle)
#include "tst_pngiconstyle.moc"
