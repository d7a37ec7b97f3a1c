#include "platform/fontsubstitutes.h"
#include "prompter/promptlayout.h"
#include "prompter/prompttiles.h"
#include "prompter/scrollengine.h"

#include <QFontMetrics>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

namespace {

PromptLayout::Style style(int width = 600, int size = 40)
{
    PromptLayout::Style s;
    s.font = FontSubstitutes::pixelfont(QStringLiteral("Geneva"), size);
    s.text = Qt::white;
    s.background = Qt::black;
    s.baseline = size;
    s.width = width;
    return s;
}

QString lines(int count)
{
    QStringList result;
    for (int i = 0; i < count; ++i)
        result << QStringLiteral("Line %1").arg(i);
    return result.join(QLatin1Char('\n'));
}

QImage view(const PromptTiles &tiles, qint64 row, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    tiles.paint(painter, row);
    return image;
}

int brightrows(const QImage &image)
{
    int rows = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) > 200) {
                ++rows;
                break;
            }
        }
    }
    return rows;
}

} // namespace

class tst_prompttiles : public QObject
{
    Q_OBJECT

private slots:
    void heightIsOneLinePerLineEndFromTheBaseline()
    {
        const PromptLayout::Style s = style();
        auto height = [&s](const QString &text) {
            PromptLayout layout(text, s);
            layout.measure(0, qint64(1e9));
            return layout.measuredheight();
        };
        const qint64 one = height(QStringLiteral("One"));
        const qint64 line = height(QStringLiteral("One\nTwo")) - one;
        QVERIFY(qAbs(line - QFontMetrics(s.font).height()) <= 1);
        // Every line end, empty lines too, adds a line.
        QCOMPARE(height(QStringLiteral("\n\n\n\nOne\nTwo")), one + 5 * line);
        // The first line's top lies its ascent above the first baseline.
        QVERIFY(qAbs(one - line - (s.baseline - QFontMetrics(s.font).ascent())) <= 1);
    }

    void longLinesWrapToTheWidth()
    {
        const PromptLayout::Style narrow = style(200);
        PromptLayout layout(QStringLiteral("many words that cannot fit on one narrow line"),
                            narrow);
        layout.measure(0, qint64(1e9));
        QVERIFY(layout.measuredheight() > 3 * QFontMetrics(narrow.font).height());
    }

    void anEventStaysOnOneLine_data()
    {
        QTest::addColumn<QString>("event");
        QTest::newRow("fits the width") << QStringLiteral("[ V/O 0:30 ]");
        QTest::newRow("set smaller") << QStringLiteral("[ Anchor 1 Newsdesk ]");
        QTest::newRow("cut short")
            << QStringLiteral("[ Anchor 1 The newsdesk in studio three, beside the weather map ]");
    }
    void anEventStaysOnOneLine()
    {
        QFETCH(QString, event);
        const PromptLayout::Style narrow = style(330);
        auto height = [&narrow](const QString &text) {
            PromptLayout layout(text, narrow);
            layout.measure(0, qint64(1e9));
            return layout.measuredheight();
        };
        const qint64 line = height(QStringLiteral("One\nTwo")) - height(QStringLiteral("One"));
        // After words that leave too little room it starts a line of its own,
        // and that line is the whole event.
        const QString words = QStringLiteral("Good evening");
        QVERIFY(height(words + event) <= height(words) + line);
        PromptLayout joined(words + event, narrow);
        PromptLayout apart(words + QLatin1Char('\n') + event, narrow);
        QCOMPARE(joined.draw(0, 200), apart.draw(0, 200));
        PromptLayout alone(words, narrow);
        QVERIFY(brightrows(joined.draw(0, 200)) > brightrows(alone.draw(0, 200)));
    }

    void drawsTheTextAtItsRows()
    {
        PromptLayout layout(QStringLiteral("\n\n\n\nWords"), style());
        const QFontMetrics metrics(style().font);
        const int linetop = 40 - metrics.ascent() + 4 * metrics.height();
        QCOMPARE(brightrows(layout.draw(0, linetop)), 0);
        QVERIFY(brightrows(layout.draw(linetop, metrics.height())) > 0);
    }

    void aShortTextMakesAFrameOfTheViewAnd20()
    {
        PromptTiles tiles;
        QCOMPARE(tiles.frameheight(), ScrollEngine::heightnotknown);
        tiles.settext(QStringLiteral("Short"), style(), 500);
        QTRY_VERIFY(tiles.frameheight() >= 0);
        QCOMPARE(tiles.frameheight(), 520);
        QTRY_VERIFY(tiles.covers(0));
        // Above the frame and below the text, black.
        QCOMPARE(brightrows(view(tiles, -500, 600, 500)), 0);
        QVERIFY(brightrows(view(tiles, 0, 600, 500)) > 0);
    }

    void keepsAFewTilesWhateverTheLength()
    {
        PromptTiles tiles;
        const int viewheight = 500;
        tiles.settext(lines(3000), style(), viewheight);
        QTRY_VERIFY(tiles.frameheight() > 100'000);
        int most = 0;
        for (qint64 row = 0; row < 100'000; row += 2000) {
            tiles.prefetch(row, 1);
            QTRY_VERIFY(tiles.covers(row));
            most = std::max(most, tiles.keptcount());
        }
        QVERIFY2(most <= 2 + 3 * viewheight / PromptTiles::tileheight + 4,
                 QByteArray::number(most));
        // Deep in the text, once its tiles are there, the words show.
        tiles.prefetch(99'000, 1);
        QTRY_VERIFY(tiles.covers(99'000));
        QVERIFY(brightrows(view(tiles, 99'000, 600, viewheight)) > 0);
    }

    void aTextThatCannotBeDrawnKeepsTheOldView()
    {
        PromptTiles tiles;
        tiles.settext(QStringLiteral("Old text"), style(), 500);
        QTRY_VERIFY(tiles.covers(0));
        QTRY_VERIFY(tiles.frameheight() >= 0);
        const QImage before = view(tiles, 0, 600, 500);
        QSignalSpy failed(&tiles, &PromptTiles::failed);
        // No picture that wide can be made.
        tiles.settext(QStringLiteral("New text"), style(100'000'000), 500);
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(view(tiles, 0, 600, 500), before);
        QCOMPARE(tiles.frameheight(), 520);
        // The old text goes on scrolling: its tiles can still be drawn.
        tiles.prefetch(2000, 1);
        tiles.prefetch(0, 1);
        QTRY_VERIFY(tiles.covers(0));
        QCOMPARE(view(tiles, 0, 600, 500), before);
    }

    void aNewTextReplacesTheOldOnlyOnceItIsDrawn()
    {
        PromptTiles tiles;
        tiles.settext(QStringLiteral("First"), style(), 500);
        QTRY_VERIFY(tiles.covers(0));
        const QImage first = view(tiles, 0, 600, 500);
        tiles.settext(QStringLiteral("Second, longer"), style(), 500);
        // Until the new tiles come, the old view stays.
        QVERIFY(brightrows(view(tiles, 0, 600, 500)) > 0);
        QTRY_VERIFY(tiles.covers(0));
        QVERIFY(view(tiles, 0, 600, 500) != first);
    }
};

QTEST_MAIN(tst_prompttiles)
#include "tst_prompttiles.moc"
