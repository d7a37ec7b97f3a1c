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

QTEST_MAIN(TestScreenFit)
#include "tst_screenfit.moc"
