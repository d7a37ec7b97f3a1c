/*
 * Checks that ToolbarUtilities::DisplayMode and DisplaySize map numeric choices onto a DWTB
 * toolbar's button style and icon size. Each row applies its values in order, so the last
 * recognised value wins and unrecognised ones leave the previous setting.
 */
#include "windowing/dwtb.h"
#include "windowing/toolbarutilities.h"

#include <QMainWindow>
#include <QTest>

class TestToolbar : public QObject
{
    Q_OBJECT

private slots:
    void displayMode_data();
    void displayMode();
    void displaySize_data();
    void displaySize();
};

void TestToolbar::displayMode_data()
{
    QTest::addColumn<QList<int>>("modes"); // assigned in this order
    QTest::addColumn<Qt::ToolButtonStyle>("style");

    QTest::newRow("icon and label") << QList<int>{1} << Qt::ToolButtonTextUnderIcon;
    QTest::newRow("icon") << QList<int>{2} << Qt::ToolButtonIconOnly;
    QTest::newRow("label") << QList<int>{3} << Qt::ToolButtonTextOnly;
    QTest::newRow("icon, then icon and label") << QList<int>{2, 1} << Qt::ToolButtonTextUnderIcon;
    // Mode 3 sets text only; 0 and 4 match no mode and change nothing.
    QTest::newRow("unknown mode keeps") << QList<int>{3, 0, 4} << Qt::ToolButtonTextOnly;
}

void TestToolbar::displayMode()
{
    QFETCH(QList<int>, modes);
    QFETCH(Qt::ToolButtonStyle, style);

    QMainWindow window;
    auto *toolbar = new DWTB(&window);
    window.addToolBar(toolbar);
    for (int mode : modes)
        ToolbarUtilities::DisplayMode(toolbar, mode);
    QCOMPARE(toolbar->toolButtonStyle(), style);
}

void TestToolbar::displaySize_data()
{
    QTest::addColumn<QList<int>>("sizes");
    QTest::addColumn<int>("iconSize");

    // Size 1 gives 32-pixel icons and size 2 gives 24; 0 and 3 change nothing.
    QTest::newRow("normal") << QList<int>{1} << 32;
    QTest::newRow("small") << QList<int>{2} << 24;
    QTest::newRow("small, then normal") << QList<int>{2, 1} << 32;
    QTest::newRow("unknown size keeps") << QList<int>{2, 0, 3} << 24;
}

void TestToolbar::displaySize()
{
    QFETCH(QList<int>, sizes);
    QFETCH(int, iconSize);

    QMainWindow window;
    auto *toolbar = new DWTB(&window);
    window.addToolBar(toolbar);
    for (int size : sizes)
        ToolbarUtilities::DisplaySize(toolbar, size);
    QCOMPARE(toolbar->iconSize(), QSize(iconSize, iconSize));
}

QTEST_MAIN(TestToolbar)
#include "tst_toolbar.moc"
