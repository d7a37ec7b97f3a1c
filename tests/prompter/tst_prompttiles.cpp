/*
 * Tests the prompter's drawing. PromptLayout lays out one text at a style's font and width,
 * measures its height a range at a time, and draws any band of rows into an image. PromptTiles
 * draws such a text into tiles in the background, reports the frame height, and paints the tiles
 * it holds at a given row. The layout tests compare with a QTextLayout built whole. The tile tests
 * wait with QTRY for the event loop to bring tiles in, and check how many tiles are kept or left
 * waiting.
 */
#include "platform/fontsubstitutes.h"
#include "prompter/promptlayout.h"
#include "prompter/prompttiles.h"
#include "prompter/scrollengine.h"

#include <QFontMetrics>
#include <QPainter>
#include <QSignalSpy>
#include <QTextLayout>
#include <QtTest>

namespace {

// The default style is white on black, and the first baseline lies one font size below the top: 40
// rows for the default size.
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

// Paints the tiles into a black image for a view whose top is at row, so any rows the tiles do not
// cover stay black.
QImage view(const PromptTiles &tiles, qint64 row, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    tiles.paint(painter, row);
    return image;
}

// Counts the image rows holding at least one pixel brighter than 200 in grey; with white text on
// black, these are the rows the text reaches.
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

// One paragraph of at least length characters: the words in turn, each with
// a blank after it.
QString paragraph(qsizetype length, const QStringList &vocabulary)
{
    QString text;
    // The index is word * 7 + word / 5, modulo the vocabulary size, so the words do not repeat in
    // a short cycle; word 5, for instance, takes (35 + 1) modulo the size.
    for (int word = 0; text.size() < length; ++word)
        text += vocabulary[(word * 7 + word / 5) % vocabulary.size()] + QLatin1Char(' ');
    return text;
}

// A paragraph laid out whole, as one QTextLayout at the style's width,
// flush with the side it is read from; returns its height.
qreal layoutwhole(QTextLayout &layout, const PromptLayout::Style &s)
{
    QTextOption option;
    // Breaking inside a word when no word boundary fits lets the reference layout place words that
    // are longer than a line.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Direction and alignment follow the text's own direction, so a right-to-left paragraph starts
    // at the right edge.
    const bool righttoleft = layout.text().isRightToLeft();
    option.setTextDirection(righttoleft ? Qt::RightToLeft : Qt::LeftToRight);
    option.setAlignment(righttoleft ? Qt::AlignRight : Qt::AlignLeft);
    layout.setTextOption(option);
    layout.setFont(s.font);
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Each line takes the full style width and sits under the one before, so the returned y is
        // the sum of the line heights.
        line.setLineWidth(s.width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

// Rows top .. top + height - 1 of such a layout below the style's first
// baseline.
QImage drawwhole(const QTextLayout &layout, const PromptLayout::Style &s, qint64 top, int height)
{
    QImage image(s.width, height, QImage::Format_RGB32);
    image.fill(s.background);
    QPainter painter(&image);
    painter.setPen(s.text);
    // The layout is placed so its first line's top lies one ascent above the baseline, then moved
    // up by top, so image row 0 is row top of the prompt.
    layout.draw(&painter, QPointF(0, s.baseline - QFontMetricsF(s.font).ascent() - qreal(top)));
    return image;
}

} // namespace

class TestPromptTiles : public QObject
{
    Q_OBJECT

private slots:
    void heightIsOneLinePerLineEndFromTheBaseline()
    {
        const PromptLayout::Style s = style();
        // Measuring from 0 to 1e9 goes far past any height here, so measuredheight is the height
        // of the whole text.
        auto height = [&s](const QString &text) {
            PromptLayout layout(text, s);
            layout.measure(0, qint64(1e9));
            return layout.measuredheight();
        };
        const qint64 one = height(QStringLiteral("One"));
        // Two lines minus one line gives the height one line adds, which must be the font's line
        // height to within a pixel of rounding.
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
        // At 200 pixels these nine words need more than three lines, which shows that long lines
        // wrap.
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
        // The height one extra line adds at this width, used below as the most the event may add.
        const qint64 line = height(QStringLiteral("One\nTwo")) - height(QStringLiteral("One"));
        // After words that leave too little room it starts a line of its own,
        // and that line is the whole event.
        const QString words = QStringLiteral("Good evening");
        // Joined to the words, the event may add at most one line, however long it is.
        QVERIFY(height(words + event) <= height(words) + line);
        PromptLayout joined(words + event, narrow);
        PromptLayout apart(words + QLatin1Char('\n') + event, narrow);
        // With or without a line end before the event, the first 200 rows are the same image, so
        // the event went to a line of its own.
        QCOMPARE(joined.draw(0, 200), apart.draw(0, 200));
        PromptLayout alone(words, narrow);
        // More bright rows than the words alone give shows that the event line was drawn and not
        // dropped.
        QVERIFY(brightrows(joined.draw(0, 200)) > brightrows(alone.draw(0, 200)));
    }

    void aLongParagraphIsDrawnAsIfLaidOutWhole_data()
    {
        QTest::addColumn<QString>("text");
        // At five pieces long, the paragraph is laid out across piece boundaries, which must not
        // show in the result.
        const qsizetype length = 5 * PromptLayout::piecelength;
        QTest::newRow("words") << paragraph(
            length, QStringLiteral("the council voted tonight to reopen harbour bridge after "
                                   "months of repairs, said Friday's commuters")
                        .split(QLatin1Char(' ')));
        // The run of x starts about 30 characters before the first piece ends and is a full piece
        // long, so one word is wider than a line and crosses a piece boundary.
        QTest::newRow("a word longer than a line across pieces")
            << paragraph(PromptLayout::piecelength - 30, {QStringLiteral("bridge")}) +
                   QString(PromptLayout::piecelength, QLatin1Char('x')) +
                   paragraph(PromptLayout::piecelength, {QStringLiteral("harbour")});
        QTest::newRow("right to left, mixed with Latin") << paragraph(
            length, QStringLiteral("שלום bridge עולם harbour ערב").split(QLatin1Char(' ')));
    }
    void aLongParagraphIsDrawnAsIfLaidOutWhole()
    {
        QFETCH(QString, text);
        const PromptLayout::Style s = style(500);
        QTextLayout whole(text);
        const qreal height = layoutwhole(whole, s);
        PromptLayout layout(text, s);
        // Given the full qint64 range, measure must report true.
        QVERIFY(layout.measure(0, std::numeric_limits<qint64>::max()));
        // The measured height is the reference height plus the space above the first line,
        // baseline minus ascent, rounded up: the same offset drawwhole uses.
        QCOMPARE(layout.measuredheight(),
                 qint64(std::ceil(s.baseline - QFontMetricsF(s.font).ascent() + height)));
        for (qint64 top :
             {qint64(0), qint64(height / 3), qint64(height / 2), qint64(height) - 300}) {
            const QImage drawn = layout.draw(top, 300);
            QVERIFY2(drawn == drawwhole(whole, s, top, 300), QByteArray::number(top));
            QVERIFY(brightrows(drawn) > 0);
        }
    }

    void theFirstViewOfALongParagraphLaysOutOnlyItsStart_data()
    {
        QTest::addColumn<QString>("text");
        // A hundred pieces, so laying out the whole text would take far longer than the first view
        // needs.
        const QString words = paragraph(100 * PromptLayout::piecelength, {QStringLiteral("words")});
        // The four leading line ends match the four the prompter puts before every text.
        QTest::newRow("words") << QStringLiteral("\n\n\n\n") + words;
        QTest::newRow("words in brackets, as an event line is")
            << QStringLiteral("\n\n\n\n[ ") + words + QStringLiteral(" ]");
        QTest::newRow("one word of many lines")
            << QStringLiteral("\n\n\n\n") +
                   QString(100 * PromptLayout::piecelength, QLatin1Char('x'));
    }
    void theFirstViewOfALongParagraphLaysOutOnlyItsStart()
    {
        QFETCH(QString, text);
        PromptLayout whole(text, style());
        QVERIFY(whole.measure(0, std::numeric_limits<qint64>::max()));
        PromptLayout layout(text, style());
        QVERIFY(brightrows(layout.draw(0, 500)) > 0);
        // Drawing the first 500 rows lays out only the start: afterwards the layout is not fully
        // measured, and its measured height is under a fiftieth of the whole.
        QVERIFY(!layout.measured());
        QVERIFY(layout.measuredheight() < whole.measuredheight() / 50);
    }

    void aParagraphOfCharactersWithoutWidthIsMeasuredToItsEnd()
    {
        // Accents on one letter never fill a line, so a piece of them is one
        // line that ends where the piece does.
        const QString text =
            QLatin1Char('a') + QString(3 * PromptLayout::piecelength, QChar(0x301));
        PromptLayout layout(text, style());
        // Measuring to the end must succeed and give some height, even though the width never ends
        // a line.
        QVERIFY(layout.measure(0, std::numeric_limits<qint64>::max()));
        QVERIFY(layout.measuredheight() > 0);
    }

    void anEventEndsALongParagraphOnALineOfItsOwn()
    {
        const PromptLayout::Style s = style(500);
        const QString words = paragraph(3 * PromptLayout::piecelength, {QStringLiteral("bridge")});
        // Too wide to share a line with any word.
        const QString event = QStringLiteral("[ Anchor 1 Newsdesk at the harbour ]");
        PromptLayout joined(words + event, s);
        PromptLayout apart(words + QLatin1Char('\n') + event, s);
        // Both versions measure fully, their heights match, and their last 300 rows are the same
        // image.
        QVERIFY(joined.measure(0, std::numeric_limits<qint64>::max()));
        QVERIFY(apart.measure(0, std::numeric_limits<qint64>::max()));
        QCOMPARE(joined.measuredheight(), apart.measuredheight());
        const qint64 last = joined.measuredheight() - 300;
        QCOMPARE(joined.draw(last, 300), apart.draw(last, 300));
    }

    void drawsTheTextAtItsRows()
    {
        PromptLayout layout(QStringLiteral("\n\n\n\nWords"), style());
        const QFontMetrics metrics(style().font);
        // 40 is the default baseline. One ascent above it is the first line's top, and four line
        // heights below that is the top of the line that holds the words, after the four empty
        // lines.
        const int linetop = 40 - metrics.ascent() + 4 * metrics.height();
        QCOMPARE(brightrows(layout.draw(0, linetop)), 0);
        QVERIFY(brightrows(layout.draw(linetop, metrics.height())) > 0);
    }

    void aShortTextMakesAFrameOfTheViewAnd20()
    {
        PromptTiles tiles;
        // Before any text the frame height is ScrollEngine::heightnotknown, and QTRY waits until
        // the background layout gives a real one.
        QCOMPARE(tiles.frameheight(), ScrollEngine::heightnotknown);
        tiles.settext(QStringLiteral("Short"), style(), 500);
        QTRY_VERIFY(tiles.frameheight() >= 0);
        // A short text gets a frame of the view height plus 20, so 500 + 20 = 520.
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
        // 3000 lines make a frame of more than 100,000 rows, and the loop walks the first 100,000
        // in steps of 2000, far more than one view.
        tiles.settext(lines(3000), style(), viewheight);
        QTRY_VERIFY(tiles.frameheight() > 100'000);
        int most = 0;
        for (qint64 row = 0; row < 100'000; row += 2000) {
            tiles.prefetch(row, 1);
            QTRY_VERIFY(tiles.covers(row));
            most = std::max(most, tiles.keptcount());
        }
        // The kept count must stay within three views' worth of tiles plus six, so it does not
        // grow with the length of the text.
        QVERIFY2(most <= 2 + 3 * viewheight / PromptTiles::tileheight + 4,
                 QByteArray::number(most));
        // Deep in the text, once its tiles are there, the words show.
        tiles.prefetch(99'000, 1);
        QTRY_VERIFY(tiles.covers(99'000));
        QVERIFY(brightrows(view(tiles, 99'000, 600, viewheight)) > 0);
    }

    void tilesTheViewHasLeftAreNotWaitedFor()
    {
        PromptTiles tiles;
        const int viewheight = 500;
        // One paragraph of at least 600,000 characters.
        const QString text =
            paragraph(600'000, {QStringLiteral("harbour"), QStringLiteral("bridge")});
        tiles.settext(text, style(), viewheight);
        QTRY_VERIFY(tiles.covers(0));
        // The view runs on far faster than any tile is drawn: with no turn of
        // the event loop, no tile comes in.
        int most = 0;
        qint64 row = 0;
        // Rows 0 to 199,000 are asked for in steps of 1000 with no turn of the event loop, so
        // requests would pile up unless those the view has passed are dropped.
        for (; row < 200'000; row += 1000) {
            tiles.prefetch(row, 1);
            most = std::max(most, tiles.waitingcount());
        }
        // The waiting count stays within maxrun plus about three views of tiles.
        QVERIFY2(most <= PromptTiles::maxrun + 3 * viewheight / PromptTiles::tileheight + 4,
                 QByteArray::number(most));
        // Once it stops, the tiles of the view come, and nothing else is left to draw.
        QTRY_VERIFY(tiles.covers(row - 1000));
        QVERIFY(brightrows(view(tiles, row - 1000, 600, viewheight)) > 0);
        // After the view's tiles are drawn no request is left, including none from the rows that
        // were skipped.
        QTRY_COMPARE(tiles.waitingcount(), 0);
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
        // After a far row is asked for and then row 0 again, row 0 must come back covered and show
        // the old picture.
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
        // Once the new text's tiles cover row 0, the view differs from the first text's.
        QVERIFY(view(tiles, 0, 600, 500) != first);
    }
};

// QTEST_MAIN gives these tests a GUI application, which fonts and painting need.
QTEST_MAIN(TestPromptTiles)
#include "tst_prompttiles.moc"
