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
    const QImage shown = ours.standardIcon(which, &option).pixmap(size).toImage();
    QVERIFY(!shown.isNull());
    QCOMPARE(shown, plain.standardIcon(which, &option).pixmap(size).toImage());
}

QTEST_MAIN(TestPngIconStyle)
#include "tst_pngiconstyle.moc"
