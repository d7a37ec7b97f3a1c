#include "videocolumn/leftfieldlayout.h"

#include <QtTest>
#include <optional>

using Tops = QList<std::optional<int>>;
Q_DECLARE_METATYPE(Tops)

// Where the left fields stand, worked out from numbers alone: the line tops
// of the tags from the first that may be in view, and their fields' heights.
class TestLeftFieldLayout : public QObject
{
    Q_OBJECT
private slots:
    void fieldTops_data();
    void fieldTops();
    void endScroll_data();
    void endScroll();
};

void TestLeftFieldLayout::fieldTops_data()
{
    QTest::addColumn<QList<int>>("tagtops");
    QTest::addColumn<QList<int>>("heights");
    QTest::addColumn<int>("gap");
    QTest::addColumn<Tops>("tops");
    const std::optional<int> none;
    // A view 400 high.
    QTest::newRow("no tags") << QList<int>{} << QList<int>{} << 14 << Tops{};
    QTest::newRow("each beside its tag")
        << QList<int>{0, 100, 200} << QList<int>{50, 50, 50} << 14 << Tops{0, 100, 200};
    // With the font at 16, the next field starts 30 - 16 below the one before.
    QTest::newRow("a tall field pushes the next")
        << QList<int>{0, 40} << QList<int>{130, 50} << 14 << Tops{0, 144};
    QTest::newRow("and the pushed one pushes on")
        << QList<int>{0, 40, 60, 300} << QList<int>{130, 50, 50, 20} << 14
        << Tops{0, 144, 208, 300};
    QTest::newRow("tags on one line stack")
        << QList<int>{10, 10, 10} << QList<int>{77, 77, 77} << 14 << Tops{10, 101, 192};
    QTest::newRow("a tag above the view gets none")
        << QList<int>{-30, 20} << QList<int>{500, 50} << 14 << Tops{none, 20};
    QTest::newRow("nor do tags above pushing tall fields")
        << QList<int>{-900, -600, -5, 0, 60} << QList<int>{2000, 2000, 2000, 40, 40} << 14
        << Tops{none, none, none, 0, 60};
    QTest::newRow("a tag at the view's height is in view")
        << QList<int>{100, 400} << QList<int>{50, 50} << 14 << Tops{100, 400};
    QTest::newRow("the first tag below ends the list, however far the field above reaches")
        << QList<int>{350, 401, 500} << QList<int>{300, 50, 50} << 14 << Tops{350};
    QTest::newRow("fields pushed past the view's bottom keep their tags")
        << QList<int>{300, 310, 320} << QList<int>{80, 80, 80} << 14 << Tops{300, 394, 488};
    QTest::newRow("a large font lets a field start above the one before")
        << QList<int>{0, 10} << QList<int>{60, 50} << -10 << Tops{0, 50};
}

void TestLeftFieldLayout::fieldTops()
{
    QFETCH(QList<int>, tagtops);
    QFETCH(QList<int>, heights);
    QFETCH(int, gap);
    QFETCH(Tops, tops);
    QCOMPARE(leftFieldTops(tagtops, heights, 400, gap), tops);
}

void TestLeftFieldLayout::endScroll_data()
{
    QTest::addColumn<QList<int>>("tagtops"); // in the text, from the first in view
    QTest::addColumn<QList<int>>("heights");
    QTest::addColumn<int>("scroll");
    QTest::addColumn<int>("endscroll");
    // A view 400 high, a gap of 14.
    QTest::newRow("the last field in view already")
        << QList<int>{1000, 1100} << QList<int>{50, 50} << 900 << 900;
    QTest::newRow("the last field alone, below the view's bottom")
        << QList<int>{1000, 1250} << QList<int>{50, 200} << 900 << 1050;
    // Pushed by the fields above, it comes up to its tag as they leave the view.
    QTest::newRow("a chain shorter from the second tag on")
        << QList<int>{1000, 1020, 1040} << QList<int>{300, 300, 300} << 1000 << 1021;
    QTest::newRow("only the last tag's own field fits")
        << QList<int>{1000, 1020, 1040} << QList<int>{300, 300, 390} << 1000 << 1030;
    QTest::newRow("tags on one line: their line at the view's top")
        << QList<int>{1000, 1000, 1000} << QList<int>{300, 300, 300} << 900 << 1000;
}

void TestLeftFieldLayout::endScroll()
{
    QFETCH(QList<int>, tagtops);
    QFETCH(QList<int>, heights);
    QFETCH(int, scroll);
    QFETCH(int, endscroll);
    const int at = leftFieldsEndScroll(tagtops, heights, scroll, 400, 14);
    QCOMPARE(at, endscroll);
    // There the last tag is in view and its field stands whole in it, or
    // its line is at the view's top.
    QList<int> inview;
    for (const int top : std::as_const(tagtops))
        inview << top - at;
    const QList<std::optional<int>> tops = leftFieldTops(inview, heights, 400, 14);
    QCOMPARE(tops.size(), tagtops.size());
    QVERIFY(tops.constLast());
    QVERIFY(*tops.constLast() + heights.constLast() <= 400 || inview.constLast() == 0);
}

QTEST_MAIN(TestLeftFieldLayout)
#include "tst_leftfieldlayout.moc"
