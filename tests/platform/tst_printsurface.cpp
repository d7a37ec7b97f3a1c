#include "platform/printmodule/qtprinting.h"
#include "platform/printmodule/qtprintsurface.h"
#include "support/testfiles.h"

#include <QFile>
#include <QImage>
#include <QMap>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTextLayout>

#include <memory>

namespace {

QPageLayout letter(double margin)
{
    return QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                       QMarginsF(margin, margin, margin, margin), QPageLayout::Point);
}

// A printer onto a new PDF file on US Letter with quarter-inch margins.
std::unique_ptr<QPrinter> pdfprinter(const QString &path)
{
    QFile::remove(path);
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    printer->setPageLayout(letter(18));
    return printer;
}

// Word boxes of a PDF as pdftotext gives them: page, word, left, top, right, bottom.
struct Word {
    int page;
    QString text;
    QRectF box;
};

QList<Word> words(const QString &pdf)
{
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    tool.waitForFinished();
    const QString html = QString::fromUtf8(tool.readAllStandardOutput());
    static const QRegularExpression word(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<Word> result;
    int page = 0;
    for (const QRegularExpressionMatch &m : word.globalMatch(html)) {
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        result.append({page, m.captured(5),
                       QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                              QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return result;
}

// Colours as a rendered page shows them, give or take a shade.
bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) < 8 && qAbs(a.green() - b.green()) < 8 &&
           qAbs(a.blue() - b.blue()) < 8;
}

// The text laid out alone on one line of the width, in DejaVu Sans at the
// size, running in the direction, the line's top-left at the point.
std::unique_ptr<QTextLayout> oneline(const QString &text, Qt::LayoutDirection direction, int size,
                                     qreal width, QPointF at = {})
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(size);
    auto layout = std::make_unique<QTextLayout>(text, font);
    QTextOption option;
    option.setTextDirection(direction);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    line.setLineWidth(width);
    line.setPosition(at);
    layout->endLayout();
    return layout;
}

} // namespace

// The print layer on Qt's printer: page geometry in points, and a surface
// that puts text, rectangles and pictures where it is told, page by page.
class TestPrintSurface : public QObject
{
    Q_OBJECT
private slots:
    void geometry_data();
    void geometry();
    void setupReachesThePrinter();
    void defaultSetup();
    void drawsInPointsFromThePrintableArea();
    void rightToLeftStartsAtItsRightEdge();
    void laidOutTextStandsWhereItsOwnLayoutWould_data();
    void laidOutTextStandsWhereItsOwnLayoutWould();
    void stretchEnds_data();
    void stretchEnds();
};

void TestPrintSurface::geometry_data()
{
    QTest::addColumn<QPageLayout>("layout");
    QTest::addColumn<QRect>("expected"); // PageLeft, PageTop, Width, Height
    QTest::addColumn<QSize>("printable");

    QTest::newRow("letter, quarter inch")
        << letter(18) << QRect(18, 18, 612, 792) << QSize(576, 756);
    QTest::newRow("letter, no margins") << letter(0) << QRect(0, 0, 612, 792) << QSize(612, 792);
    QTest::newRow("A4 landscape, 10 mm")
        << QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                       QPageLayout::Millimeter)
        << QRect(28, 28, 842, 595) << QSize(786, 539);
}

void TestPrintSurface::geometry()
{
    QFETCH(QPageLayout, layout);
    QFETCH(QRect, expected);
    QFETCH(QSize, printable);
    PrinterSetup setup;
    setup.pagelayout = layout;
    QCOMPARE(QRect(setup.PageLeft(), setup.PageTop(), setup.Width(), setup.Height()), expected);
    QCOMPARE(QSize(setup.PrintableWidth(), setup.PrintableHeight()), printable);
}

void TestPrintSurface::setupReachesThePrinter()
{
    PrinterSetup setup;
    setup.pagelayout = letter(18);
    setup.outputfile = TestFiles::outputDir() + QStringLiteral("/setup.pdf");
    const std::unique_ptr<QPrinter> printer = QtPrinting::printerfor(setup);
    QCOMPARE(printer->outputFormat(), QPrinter::PdfFormat);
    QCOMPARE(printer->outputFileName(), setup.outputfile);
    QCOMPARE(printer->pageLayout().pageSize().id(), QPageSize::Letter);
    QCOMPARE(printer->pageLayout().margins(QPageLayout::Point), QMarginsF(18, 18, 18, 18));
    QCOMPARE(printer->resolution() > 72, true);
}

void TestPrintSurface::defaultSetup()
{
    const PrinterSetup setup = QtPrinting([](const QString &) {}).NewPrinterSetup();
    QVERIFY(setup.pagelayout.isValid());
    QVERIFY(setup.Width() > 500 && setup.Height() > 700);
    QVERIFY(setup.PageLeft() >= 0 && setup.PageTop() >= 0);
}

void TestPrintSurface::drawsInPointsFromThePrintableArea()
{
    const QString pdf = TestFiles::outputDir() + QStringLiteral("/printsurface.pdf");
    {
        QtPrintSurface surface(pdfprinter(pdf));
        QVERIFY(surface.isActive());
        surface.setTextFont(QStringLiteral("DejaVu Sans"));
        surface.setTextSize(20);
        surface.setForeColor(Qt::black);
        QVERIFY(surface.TextAscent() > 15 && surface.TextAscent() < 22);
        QVERIFY(surface.StringWidth(QStringLiteral("Baseline")) > 60);
        surface.DrawString(QStringLiteral("Baseline"), 100, 200);
        surface.DrawString(QStringLiteral("one two three four"), 100, 300, 60);
        surface.setForeColor(Qt::red);
        surface.FillRect(-18, -18, 612, 50);
        QImage picture(72, 36, QImage::Format_ARGB32);
        picture.fill(Qt::blue);
        surface.DrawPicture(picture, 200, 400);
        surface.NextPage();
        surface.setForeColor(Qt::black);
        surface.DrawString(QStringLiteral("Second"), 0, 20);
    }

    const QList<Word> found = words(pdf);
    QCOMPARE(found.size(), 6);
    // The origin is the printable area's corner, 18 points in.
    const Word baseline = found.at(0);
    QCOMPARE(baseline.text, QStringLiteral("Baseline"));
    QCOMPARE(baseline.page, 1);
    QVERIFY(qAbs(baseline.box.left() - 118) < 2);
    QVERIFY(baseline.box.top() < 218 && baseline.box.bottom() > 218);
    // Wrapped text goes on below its first baseline.
    QStringList wrapped;
    for (int i = 1; i < 5; ++i) {
        wrapped << found.at(i).text;
        QVERIFY(qAbs(found.at(i).box.left() - 118) < 2);
    }
    QCOMPARE(wrapped, (QStringList{"one", "two", "three", "four"}));
    QVERIFY(found.at(1).box.top() < 318 && found.at(1).box.bottom() > 318);
    QVERIFY(found.at(4).box.top() > found.at(1).box.bottom());
    QCOMPARE(found.at(5).text, QStringLiteral("Second"));
    QCOMPARE(found.at(5).page, 2);

    // At 72 dots per inch a dot is a point.
    QProcess render;
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("72"),
                  QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                  QStringLiteral("1"), pdf,
                  TestFiles::outputDir() + QStringLiteral("/printsurface")});
    QVERIFY(render.waitForFinished());
    const QImage page(TestFiles::outputDir() + QStringLiteral("/printsurface-1.png"));
    QCOMPARE(page.size(), QSize(612, 792));
    QVERIFY(near(page.pixelColor(2, 2), Qt::red));
    QVERIFY(near(page.pixelColor(609, 48), Qt::red));
    QVERIFY(near(page.pixelColor(300, 52), Qt::white));
    QVERIFY(near(page.pixelColor(219, 419), Qt::blue));
    QVERIFY(near(page.pixelColor(289, 453), Qt::blue));
    QVERIFY(near(page.pixelColor(292, 456), Qt::white));
}

// Text that runs right to left starts at x on its right, wrapped or not;
// left to right text starts there on its left.
void TestPrintSurface::rightToLeftStartsAtItsRightEdge()
{
    const QString pdf = TestFiles::outputDir() + QStringLiteral("/printsurface-rtl.pdf");
    {
        QtPrintSurface surface(pdfprinter(pdf));
        QVERIFY(surface.isActive());
        surface.setTextFont(QStringLiteral("DejaVu Sans"));
        surface.setTextSize(20);
        surface.DrawString(QStringLiteral("שלום עולם."), 400, 100, 0, Qt::RightToLeft);
        surface.DrawString(QStringLiteral("אחת שתיים שלוש ארבע"), 400, 200, 60, Qt::RightToLeft);
        surface.DrawString(QStringLiteral("Good evening."), 400, 400, 0, Qt::LeftToRight);
    }

    // pdftotext gives Hebrew letter by letter: the glyphs by line.
    QMap<int, QRectF> lines;
    QMap<int, QString> rightmost;
    for (const Word &w : words(pdf)) {
        const int line = qRound(w.box.top());
        if (!lines.contains(line) || w.box.right() > lines.value(line).right())
            rightmost[line] = w.text;
        lines[line] = lines.value(line).united(w.box);
    }
    QVERIFY(lines.size() >= 4); // the wrapped text took more than one line
    for (auto line = lines.cbegin(); line != lines.cend(); ++line) {
        if (line.key() > 350) {
            QVERIFY(qAbs(line.value().left() - 418) < 2);
            continue;
        }
        QVERIFY2(qAbs(line.value().right() - 418) < 2, qPrintable(rightmost.value(line.key())));
        if (line.key() > 150) // wrapped in its column
            QVERIFY(line.value().left() > 418 - 60 - 2);
    }
    // Each line read from the right: the first letters of the texts stand there.
    QCOMPARE(rightmost.first(), QStringLiteral("ש"));
    QCOMPARE(rightmost.value(rightmost.keys().at(1)), QStringLiteral("א"));
}

void TestPrintSurface::laidOutTextStandsWhereItsOwnLayoutWould_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("left to right") << QStringLiteral("Good evening.") << Qt::LeftToRight;
    QTest::newRow("right to left") << QStringLiteral("שלום עולם.") << Qt::RightToLeft;
}

// Glyphs a layout placed, given with the text, stand where the text laid
// out by the surface would: their leading side at x, on the baseline.
void TestPrintSurface::laidOutTextStandsWhereItsOwnLayoutWould()
{
    QFETCH(QString, text);
    QFETCH(Qt::LayoutDirection, direction);
    // Laid out elsewhere, in a paragraph of its own, at some other place.
    const std::unique_ptr<QTextLayout> layout = oneline(text, direction, 20, 300, QPointF(40, 70));
    const QTextLine line = layout->lineAt(0);
    const bool oneway = PrintSurface::oneway(text, direction);
    QVERIFY(oneway);
    const PrintGlyphs glyphs{
        layout->glyphRuns(),
        QPointF(PrintSurface::leading(line, 0, line.textLength(), direction, oneway),
                line.y() + line.ascent())};

    const QString pdf = TestFiles::outputDir() + QStringLiteral("/printsurface-glyphs.pdf");
    {
        QtPrintSurface surface(pdfprinter(pdf));
        QVERIFY(surface.isActive());
        surface.setTextFont(QStringLiteral("DejaVu Sans"));
        surface.setTextSize(20);
        surface.DrawString(text, 300, 100, 0, direction);
        surface.DrawString(text, 300, 300, 0, direction, &glyphs);
    }
    // Each glyph of the second copy stands 200 points below its first.
    QMap<int, QList<QRectF>> lines;
    for (const Word &w : words(pdf))
        lines[w.box.top() < 218 ? 0 : 1].append(w.box);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.value(1).size(), lines.value(0).size());
    for (qsizetype i = 0; i < lines.value(0).size(); ++i) {
        const QRectF own = lines.value(0).at(i);
        const QRectF laid = lines.value(1).at(i);
        QVERIFY2(qAbs(laid.left() - own.left()) < 0.01 && qAbs(laid.right() - own.right()) < 0.01,
                 qPrintable(QStringLiteral("%1 %2").arg(own.left()).arg(laid.left())));
        QVERIFY(qAbs(laid.top() - own.top() - 200) < 0.01);
    }
}

void TestPrintSurface::stretchEnds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<bool>("oneway");
    QTest::newRow("English") << QStringLiteral("Good evening, 18 March.") << Qt::LeftToRight
                             << true;
    QTest::newRow("Hebrew") << QStringLiteral("ערב טוב לכולם.") << Qt::RightToLeft << true;
    QTest::newRow("Hebrew with a number")
        << QStringLiteral("ערב 18 טוב.") << Qt::RightToLeft << false;
    QTest::newRow("English with Hebrew")
        << QStringLiteral("Good ערב evening.") << Qt::LeftToRight << false;
    QTest::newRow("Arabic") << QStringLiteral("مساء الخير.") << Qt::RightToLeft << true;
}

// A stretch of a line ends where looking at every position between says it
// does, whether or not its paragraph runs one way; its leading side is the
// end its paragraph starts from.
void TestPrintSurface::stretchEnds()
{
    QFETCH(QString, text);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(bool, oneway);
    QCOMPARE(PrintSurface::oneway(text, direction), oneway);
    const std::unique_ptr<QTextLayout> layout = oneline(text, direction, 16, 400);
    const QTextLine line = layout->lineAt(0);
    for (int from = 0; from < text.size(); ++from) {
        for (int to = from + 1; to <= text.size(); ++to) {
            const auto every = PrintSurface::span(line, from, to, false);
            QCOMPARE(PrintSurface::span(line, from, to, oneway), every);
            QCOMPARE(PrintSurface::leading(line, from, to, direction, oneway),
                     direction == Qt::RightToLeft ? every.second : every.first);
        }
    }
}

QTEST_MAIN(TestPrintSurface)
#include "tst_printsurface.moc"
