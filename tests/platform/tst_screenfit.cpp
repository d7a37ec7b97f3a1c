#include "platform/screenfit.h"

#include <QTest>

// Where the pick lists and the spelling drawer go on a 1000 x 700 screen
// whose panel takes the top 20 pixels.
class TestScreenFit : public QObject
{
    Q_OBJECT
private slots:
    void placement_data();
    void placement();
    void previewBesideTheColumn_data();
    void previewBesideTheColumn();
};

namespace {
const QRect area(0, 20, 1000, 680);
const QSize list(107, 148);
const QSize drawer(287, 300);
} // namespace

void TestScreenFit::placement_data()
{
    QTest::addColumn<QString>("kind");  // "caret": at a caret's top; "beside": beside a frame
    QTest::addColumn<QRect>("anchor");  // the caret's top-left, or the window's frame
    QTest::addColumn<QPoint>("placed"); // top-left corner

    QTest::newRow("list: below the caret") << "caret" << QRect(300, 200, 1, 1) << QPoint(300, 200);
    QTest::newRow("list: just fits below")
        << "caret" << QRect(300, 700 - 148, 1, 1) << QPoint(300, 700 - 148);
    QTest::newRow("list: above the caret near the foot")
        << "caret" << QRect(300, 650, 1, 1) << QPoint(300, 650 - 148);
    QTest::newRow("list: in from the right edge")
        << "caret" << QRect(980, 200, 1, 1) << QPoint(1000 - 107, 200);
    QTest::newRow("list: above and in, in the corner")
        << "caret" << QRect(990, 690, 1, 1) << QPoint(1000 - 107, 690 - 148);
    QTest::newRow("list: below the panel at the top")
        << "caret" << QRect(-30, 5, 1, 1) << QPoint(0, 20);

    QTest::newRow("drawer: right of the window")
        << "beside" << QRect(100, 50, 500, 400) << QPoint(600, 50);
    QTest::newRow("drawer: left of a window at the right edge")
        << "beside" << QRect(500, 50, 450, 400) << QPoint(500 - 287, 50);
    QTest::newRow("drawer: over a window as wide as the screen")
        << "beside" << QRect(0, 50, 1000, 400) << QPoint(1000 - 287, 50);
    QTest::newRow("drawer: over a window wider than the screen")
        << "beside" << QRect(-200, 50, 1600, 400) << QPoint(1000 - 287, 50);
    QTest::newRow("drawer: up from the foot")
        << "beside" << QRect(100, 600, 300, 90) << QPoint(400, 700 - 300);
}

void TestScreenFit::placement()
{
    QFETCH(QString, kind);
    QFETCH(QRect, anchor);
    QFETCH(QPoint, placed);
    const QSize size = kind == "caret" ? list : drawer;
    const QPoint at = kind == "caret" ? ScreenFit::atCaret(anchor.topLeft(), size, area)
                                      : ScreenFit::beside(anchor, anchor.top(), size, area);
    QCOMPARE(at, placed);
    QVERIFY(area.contains(QRect(at, size)));
}

// The clip preview beside a window's left column (its edge up to the right
// column), level with the clicked box: over the right column, else left of
// the window, always on the screen.
void TestScreenFit::previewBesideTheColumn_data()
{
    QTest::addColumn<QRect>("screen"); // the available area
    QTest::addColumn<QRect>("column");
    QTest::addColumn<int>("box"); // the box's top
    QTest::addColumn<QPoint>("placed");

    QTest::newRow("box near the left")
        << area << QRect(100, 60, 313, 500) << 200 << QPoint(413, 200);
    QTest::newRow("box near the foot of the screen")
        << area << QRect(100, 60, 313, 630) << 680 << QPoint(413, 700 - 258);
    QTest::newRow("window partly off the left")
        << area << QRect(-250, 60, 313, 500) << 100 << QPoint(63, 100);
    QTest::newRow("window partly off the right")
        << area << QRect(800, 60, 313, 500) << 100 << QPoint(800 - 320, 100);
    QTest::newRow("box above the panel") << area << QRect(100, 0, 313, 500) << 5 << QPoint(413, 20);
    // No room on either side: over the column's right end, where the boxes
    // show least.
    QTest::newRow("small screen") << QRect(0, 0, 640, 480) << QRect(0, 30, 400, 450) << 100
                                  << QPoint(320, 100);
}

void TestScreenFit::previewBesideTheColumn()
{
    QFETCH(QRect, screen);
    QFETCH(QRect, column);
    QFETCH(int, box);
    QFETCH(QPoint, placed);
    const QSize preview(320, 258);
    const QPoint at = ScreenFit::beside(column, box, preview, screen);
    QCOMPARE(at, placed);
    QVERIFY(screen.contains(QRect(at, preview)));
}

QTEST_MAIN(TestScreenFit)
#include "tst_screenfit.moc"
