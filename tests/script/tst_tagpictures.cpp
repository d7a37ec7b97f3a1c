/*
 * Checks the cache of tag pictures in scriptglobals. initTestCase empties the cache, then asks for
 * one picture, which must fill all twelve entries; the later slots use that filled cache without
 * rebuilding it. Entry 0 is a grey bar, and entries 1 to 11 are labelled plates. Each plate is
 * checked by sampling its pixels: its border, frame, plate colour, and how wide and how centred
 * its label ink is against the font metrics.
 */
#include "foundation/scriptglobals.h"
#include "platform/fontsubstitutes.h"
#include "script/tagpictures.h"

#include <QFontMetrics>
#include <QtTest>

// Sum of the absolute red, green and blue differences, ignoring alpha, so it ranges from 0 to 765:
// black against white gives 765.
static int distance(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
}

// The first and last columns, within the area, of pixels nearer to the ink
// colour than to the ground colour: where antialiased text in that ink lies.
static QPair<int, int> inkspan(const QImage &image, QRgb ink, QRgb ground, const QRect &area)
{
    int first = -1;
    int last = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Ties count as ground. For black ink on 0xFFFF00, the pixel 0x808000 is 256 from the
            // ink and 254 from the ground, so it is skipped.
            if (distance(pixel, ink) >= distance(pixel, ground))
                continue;
            // Each row restarts at the left edge, so the minimum and maximum must be kept across
            // all rows, not taken from the first and last hits.
            if (first < 0 || x < first)
                first = x;
            last = std::max(last, x);
        }
    }
    // Both values stay -1 when no pixel in the area is nearer the ink.
    return {first, last};
}

static QRgb rgb(const QImage &image, int x, int y)
{
    // Masks off alpha so the result can be compared with plain 0xRRGGBB constants whatever the
    // alpha byte holds.
    return image.pixel(x, y) & 0xFFFFFF;
}

class TestTagPictures : public QObject
{
    Q_OBJECT
private slots:
    // The first picture asked for draws them all.
    void initTestCase()
    {
        scriptglobals::mytagpics.clear();
        // Asking for index 5 with an empty cache must build every picture, not just the one asked
        // for.
        const QImage sot = scriptglobals::tagpicture(5);
        QCOMPARE(scriptglobals::mytagpics.size(), 12);
        QCOMPARE(sot, scriptglobals::mytagpics.at(5));
        // Index 12 is one past the last entry and must give a null image rather than fail.
        QVERIFY(scriptglobals::tagpicture(12).isNull());
    }

    void builtOnce()
    {
        QCOMPARE(scriptglobals::mytagpics.size(), 12);
        // Building again must not append a second set, so the size stays 12.
        scriptglobals::buildtagpics();
        QCOMPARE(scriptglobals::mytagpics.size(), 12);
        for (const QImage &picture : scriptglobals::mytagpics)
            QCOMPARE(picture.depth(), 32);
    }

    void greyBar()
    {
        const QImage bar = scriptglobals::mytagpics.at(0);
        QCOMPARE(bar.size(), QSize(2, 20));
        for (int y = 0; y < bar.height(); ++y)
            for (int x = 0; x < bar.width(); ++x)
                QCOMPARE(rgb(bar, x, y), QRgb(0x999999));
    }

    void plates_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QRgb>("plate");
        QTest::addColumn<QRgb>("text");
        QTest::newRow("1 ANCHOR") << 1 << "ANCHOR" << QRgb(0xFFFF00) << QRgb(0x000000);
        QTest::newRow("2 V/O") << 2 << "V/O" << QRgb(0x6666FF) << QRgb(0xFFFFFF);
        QTest::newRow("3 ANCHOR") << 3 << "ANCHOR" << QRgb(0xFFFF00) << QRgb(0x000000);
        QTest::newRow("4 PACKAGE") << 4 << "PACKAGE" << QRgb(0x008000) << QRgb(0xFFFFFF);
        QTest::newRow("5 SOT") << 5 << "SOT" << QRgb(0x800040) << QRgb(0xFFFFFF);
        QTest::newRow("6 GRAPHIC") << 6 << "GRAPHIC" << QRgb(0xFF8000) << QRgb(0x000000);
        QTest::newRow("7 FONT") << 7 << "FONT" << QRgb(0x0000FF) << QRgb(0xFFFFFF);
        QTest::newRow("8 #######") << 8 << "#######" << QRgb(0x0000FF) << QRgb(0xFFFFFF);
        QTest::newRow("9 REMOTE") << 9 << "REMOTE" << QRgb(0xFF00FF) << QRgb(0x000000);
        QTest::newRow("10 DVE") << 10 << "DVE" << QRgb(0x0000FF) << QRgb(0xFFFFFF);
        QTest::newRow("11 NOTES") << 11 << "NOTES" << QRgb(0xC0C0C0) << QRgb(0x000000);
    }

    void plates()
    {
        QFETCH(int, index);
        QFETCH(QString, label);
        QFETCH(QRgb, plate);
        QFETCH(QRgb, text);
        const QImage picture = scriptglobals::mytagpics.at(index);
        const QFont font = FontSubstitutes::pixelfont(QStringLiteral("Gill Sans"), 14);

        // One line of label: the plate is the line's height plus 8.
        QCOMPARE(picture.width(), 100);
        const int h = picture.height();
        // Allows one pixel of rounding: a line spacing of 17 accepts heights from 24 to 26.
        QVERIFY(qAbs(h - 8 - QFontMetrics(font).lineSpacing()) <= 1);
        QCOMPARE(picture.dotsPerMeterX(), 11811);
        QCOMPARE(picture.dotsPerMeterY(), 11811);

        // Black border outside a white inner frame on every side; the last
        // column and row are not covered by the plate.
        const int mid = h / 2;
        // Columns 0 and 1 are border and frame, 2 is plate, 97 and 98 are frame and border, and 99
        // lies outside the plate.
        QCOMPARE(rgb(picture, 0, mid), QRgb(0x000000));
        QCOMPARE(rgb(picture, 1, mid), QRgb(0xFFFFFF));
        QCOMPARE(rgb(picture, 2, mid), plate);
        QCOMPARE(rgb(picture, 97, mid), QRgb(0xFFFFFF));
        QCOMPARE(rgb(picture, 98, mid), QRgb(0x000000));
        QCOMPARE(rgb(picture, 99, mid), QRgb(0xFFFFFF));
        QCOMPARE(rgb(picture, 50, 0), QRgb(0x000000));
        QCOMPARE(rgb(picture, 50, 1), QRgb(0xFFFFFF));
        QCOMPARE(rgb(picture, 50, h - 3), QRgb(0xFFFFFF));
        QCOMPARE(rgb(picture, 50, h - 2), QRgb(0x000000));
        QCOMPARE(rgb(picture, 50, h - 1), QRgb(0xFFFFFF));
        QCOMPARE(rgb(picture, 1, 1), QRgb(0xFFFFFF));

        // The label, in its colour, is as wide as its text and centred.
        const auto [first, last] = inkspan(picture, text, plate, QRect(3, 3, 94, h - 6));
        QVERIFY2(first >= 0, "no pixel in the label colour");
        const int tw = QFontMetrics(font).horizontalAdvance(label);
        // Antialiased edges may add or lose a few columns, so a difference of up to 4 pixels is
        // accepted.
        QVERIFY2(qAbs((last - first + 1) - tw) <= 4,
                 qPrintable(
                     QStringLiteral("label span %1, text width %2").arg(last - first + 1).arg(tw)));
        // The span's midpoint must be within 2 of column 50, half the 100-pixel width. A span of
        // 30 to 69 gives (30+69+1)/2 = 50.
        QVERIFY(qAbs((first + last + 1) / 2 - 50) <= 2);
    }

    void sameAnchorTwice()
    {
        // Entries 1 and 3 both carry ANCHOR in the same colours, so their images must be equal.
        QCOMPARE(scriptglobals::mytagpics.at(3), scriptglobals::mytagpics.at(1));
    }
};

QTEST_MAIN(TestTagPictures)
#include "tst_tagpictures.moc"
