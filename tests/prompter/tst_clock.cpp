/*
 * Checks that clocktext formats a QTime as the prompter's clock text, and that the clock canvas
 * paints white text on black once it is given a time. It also checks that the clock and name
 * canvases show only black before any text reaches them. Each check grabs the resized widget into
 * a QImage and reads single pixels.
 */
#include "prompter/clockcanvas.h"

#include <QImage>
#include <QtTest>

class TestClock : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs a time with the text clocktext must give: the hour is unpadded and the
    // minutes and seconds have two digits, so 9:05:07 stays "9:05:07" and midnight is "0:00:00".
    void texts_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("text");
        QTest::newRow("no leading zero on the hour") << QTime(9, 5, 7) << "9:05:07";
        QTest::newRow("afternoon") << QTime(14, 30, 0) << "14:30:00";
        QTest::newRow("just after midnight") << QTime(0, 0, 59) << "0:00:59";
        QTest::newRow("midnight") << QTime(0, 0, 0) << "0:00:00";
        QTest::newRow("a second before midnight") << QTime(23, 59, 59) << "23:59:59";
    }
    void texts()
    {
        QFETCH(QTime, time);
        QTEST(clocktext(time), "text");
    }

    void drawsWhiteOnBlack()
    {
        myclockcanvas clock;
        clock.resize(124, 35);
        clock.update(QStringLiteral("9:05:07"));
        const QImage image = clock.grab().toImage();
        // The bottom-right pixel of the 124x35 canvas is expected to stay background black after
        // drawing.
        QCOMPARE(image.pixelColor(123, 34), QColor(0, 0, 0));
        // The scan stops at the first pure white pixel; one is enough to show that the text was
        // painted.
        bool white = false;
        for (int y = 0; y < image.height() && !white; ++y)
            for (int x = 0; x < image.width() && !white; ++x)
                white = image.pixelColor(x, y) == QColor(255, 255, 255);
        QVERIFY(white);
    }

    // No update call is made here, so neither canvas has any text yet and the sampled pixel must
    // be black.
    void blankBeforeTheFirstTick()
    {
        myclockcanvas clock;
        clock.resize(124, 35);
        const QImage image = clock.grab().toImage();
        QCOMPARE(image.pixelColor(10, 20), QColor(0, 0, 0));
        mynamecanvas name;
        name.resize(159, 33);
        QCOMPARE(name.grab().toImage().pixelColor(10, 20), QColor(0, 0, 0));
    }
};

QTEST_MAIN(TestClock)
#include "tst_clock.moc"
