#include "platform/fontsubstitutes.h"
#include "prompter/promptlayout.h"
#include "prompter/promptlines.h"
#include "prompter/promptscreen.h"

#include <QTextLayout>
#include <QtTest>

namespace {

// The prompter's type and the width of its prompt area on a screen of that
// size.
struct Geometry {
    QFont font;
    int width = 0;
};

Geometry onscreen(const QSize &size)
{
    const PromptScreen screen = choosescreen({QRect(QPoint(0, 0), size)});
    return {FontSubstitutes::pixelfont(QStringLiteral("Geneva"), screen.fontsize),
            screen.canvas.width()};
}

qreal laidout(QTextLayout &layout, const QString &paragraph, const Geometry &g)
{
    return PromptLines::layout(layout, paragraph, true, paragraph.isRightToLeft(), g.font, g.width);
}

// The first count words of the spoken text, one blank between each two.
QString words(int count)
{
    static const QStringList vocabulary =
        QStringLiteral("This is the first line of the prompt and the presenter reads on "
                       "while the pictures of the harbour bridge roll")
            .split(QLatin1Char(' '));
    QStringList result;
    for (int i = 0; i < count; ++i)
        result << vocabulary[i % vocabulary.size()];
    return result.join(QLatin1Char(' '));
}

// Where each line of the layout starts on the screen, from the left.
QList<qreal> lineedges(const QTextLayout &layout, bool rightedge)
{
    QList<qreal> edges;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QRectF drawn = layout.lineAt(i).naturalTextRect();
        edges << (rightedge ? drawn.right() : drawn.left());
    }
    return edges;
}

// The leftmost and rightmost columns with a bright pixel, or -1 for none.
std::pair<int, int> brightcolumns(const QImage &image)
{
    int left = -1;
    int right = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (qGray(image.pixel(x, y)) > 128) {
                if (left < 0)
                    left = x;
                right = x;
                break;
            }
        }
    }
    return {left, right};
}

} // namespace

class TestPromptLines : public QObject
{
    Q_OBJECT

private slots:
    void anEventLineIsNeverBroken_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QString>("before");
        const QList<QSize> screens{QSize(800, 600), QSize(1024, 768), QSize(1280, 1024),
                                   QSize(1366, 768), QSize(1920, 1080)};
        const QList<std::pair<const char *, QString>> befores{
            {"letter", QString()},
            {"full stop", QStringLiteral(".")},
            {"comma", QStringLiteral(",")},
            {"quote", QStringLiteral("\"")},
            {"digit", QStringLiteral(" 12")},
            {"none", QStringLiteral("\n")},
        };
        for (const QSize &screen : screens) {
            for (const auto &[name, before] : befores)
                QTest::addRow("%dx%d, %s", screen.width(), screen.height(), name)
                    << screen << before;
        }
    }
    void anEventLineIsNeverBroken()
    {
        QFETCH(QSize, screen);
        QFETCH(QString, before);
        const Geometry g = onscreen(screen);
        // However many words come first, the event falls at every place of
        // the line, its end among them.
        for (int count = 1; count <= 40; ++count) {
            QString paragraph = words(count) + before + QStringLiteral("[ V/O 0:12 ]");
            // The event line of a paragraph of its own.
            paragraph = paragraph.mid(paragraph.lastIndexOf(QLatin1Char('\n')) + 1);
            QTextLayout layout;
            laidout(layout, paragraph, g);
            const QString shown = layout.text();
            const qsizetype event = PromptLines::eventstart(shown);
            QVERIFY(event >= 0);
            const QTextLine line = layout.lineForTextPosition(int(event));
            QVERIFY2(line.textStart() + line.textLength() == shown.size(),
                     qPrintable(QStringLiteral("%1 words: \"%2\"")
                                    .arg(count)
                                    .arg(shown.mid(line.textStart(), line.textLength()))));
            QVERIFY(line.naturalTextWidth() <= g.width);
            // Nothing is lost or shown twice; a line end before the event is
            // all the layout may add.
            QCOMPARE(QString(shown).remove(QChar::LineSeparator), paragraph);
        }
    }

    void aRightToLeftParagraphStandsFlushRight_data()
    {
        QTest::addColumn<QString>("paragraph");
        QTest::addColumn<bool>("righttoleft");
        const QString hebrew = QStringLiteral("ערב טוב, זו השורה הראשונה של הקריאה");
        const QString arabic = QStringLiteral("مساء الخير، هذا هو السطر الأول من القراءة");
        QTest::newRow("Hebrew") << hebrew << true;
        QTest::newRow("Arabic") << arabic << true;
        QTest::newRow("Hebrew over lines") << hebrew + ' ' + hebrew + ' ' + hebrew << true;
        QTest::newRow("Arabic over lines") << arabic + ' ' + arabic + ' ' + arabic << true;
        QTest::newRow("Hebrew with an event") << hebrew + QStringLiteral("[ V/O 0:12 ]") << true;
        QTest::newRow("Hebrew over lines with an event")
            << hebrew + ' ' + hebrew + ' ' + hebrew + QStringLiteral("[ SOT 1:05 ]") << true;
        QTest::newRow("English stays flush left") << words(30) << false;
        QTest::newRow("English with an event stays flush left")
            << words(30) + QStringLiteral(".[ V/O 0:12 ]") << false;
    }
    void aRightToLeftParagraphStandsFlushRight()
    {
        QFETCH(QString, paragraph);
        QFETCH(bool, righttoleft);
        const Geometry g = onscreen(QSize(1024, 768));
        QTextLayout layout;
        laidout(layout, paragraph, g);
        // Each line stands against the side it is read from, as the script
        // window shows the paragraph; the last line, shorter, too.
        for (qreal edge : lineedges(layout, righttoleft)) {
            if (righttoleft)
                QVERIFY2(qAbs(edge - g.width) < 1, qPrintable(QString::number(edge)));
            else
                QVERIFY2(qAbs(edge) < 1, qPrintable(QString::number(edge)));
        }

        // And so it is drawn: a short line leaves the other side dark.
        PromptLayout::Style style;
        style.font = g.font;
        style.text = Qt::white;
        style.background = Qt::black;
        style.baseline = g.font.pixelSize();
        style.width = g.width;
        PromptLayout prompt(paragraph.section(QLatin1Char(' '), 0, 1), style);
        const auto [left, right] = brightcolumns(prompt.draw(0, 2 * g.font.pixelSize()));
        QVERIFY(left >= 0);
        if (righttoleft) {
            QVERIFY2(right > g.width - g.font.pixelSize() / 4, qPrintable(QString::number(right)));
            QVERIFY(left > g.width / 2);
        } else {
            QVERIFY(left < g.font.pixelSize() / 4);
            QVERIFY(right < g.width / 2);
        }
    }
};

QTEST_MAIN(TestPromptLines)
#include "tst_promptlines.moc"
