#include "editor/columnsplitter.h"
#include "editor/docwin.h"
#include "editor/printing.h"
#include "editor/printtext.h"
#include "editor/qzwg.h"
#include "editor/scriptfiles.h"
#include "platform/printing.h"
#include "platform/printmodule/qtprintsurface.h"
#include "script/scriptformat.h"
#include "shell/foundation/scriptglobals.h"
#include "shell/windowing/menubar1.h"
#include "support/fakedialogs.h"
#include "support/fakeprinting.h"
#include "support/logcapture.h"
#include "support/placeholdertags.h"
#include "support/scriptbits.h"
#include "support/testfiles.h"
#include "videocolumn/leftfield.h"

#include <QAction>
#include <QFontMetricsF>
#include <QLabel>
#include <QLocale>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

namespace {

// The page of FakePrinting::lettersetup: its printable area, within margins
// of 18 points; and the default splitter position.
constexpr int pageleft = 0;
constexpr int pagetop = 0;
constexpr int pagewidth = 612 - 2 * 18;
constexpr int pageheight = 792 - 2 * 18;
constexpr int splitter = 298;
constexpr int bodytop = 81 - pagetop;
constexpr int footertop = pageheight - 50 - pagetop;
constexpr int bodylimit = footertop - bodytop;
constexpr int rightx = splitter - pageleft + 10;
constexpr int leftx = -pageleft;
constexpr int leftwidth = splitter - 10 + pageleft;
constexpr int size = 16;

const QString done = QStringLiteral("###### DONE ######");
const QString more = QStringLiteral("( MORE - MORE )");
const QDateTime start(QDate(2026, 3, 4), QTime(9, 5, 7));

// An event record drawn as a box of the given height.
QString box(int height)
{
    return QStringLiteral("<tarvoobj><type>BOX</type><h>%1</h></tarvoobj>").arg(height);
}

// Event boxes as plain bars, as tall as their record says.
QImage bar(const QString &record, int width)
{
    static const QRegularExpression h(QStringLiteral("<h>(\\d+)</h>"));
    const QRegularExpressionMatch match = h.match(record);
    QImage picture(width, match.hasMatch() ? match.captured(1).toInt() : 24, QImage::Format_ARGB32);
    picture.fill(Qt::darkCyan);
    return picture;
}

// Numbered lines "line 1" to "line n".
QString lines(int from, int to)
{
    QStringList result;
    for (int i = from; i <= to; ++i)
        result << QStringLiteral("line %1").arg(i);
    return result.join(QLatin1Char('\n'));
}

QList<PrintOp> onpage(const QList<PrintOp> &ops, int page, PrintOp::Kind kind)
{
    QList<PrintOp> result;
    for (const PrintOp &op : ops) {
        if (op.page == page && op.kind == kind)
            result << op;
    }
    return result;
}

// The black text between the bands: the columns' lines.
QList<PrintOp> body(const QList<PrintOp> &ops, int page)
{
    QList<PrintOp> result;
    for (const PrintOp &op : onpage(ops, page, PrintOp::Text)) {
        if (op.colour == Qt::black && op.y > 0 && op.y < footertop)
            result << op;
    }
    return result;
}

QStringList texts(const QList<PrintOp> &ops)
{
    QStringList result;
    for (const PrintOp &op : ops)
        result << op.text;
    return result;
}

int pages(const QList<PrintOp> &ops)
{
    return ops.isEmpty() ? 0 : ops.last().page;
}

const PrintOp *find(const QList<PrintOp> &ops, const QString &text)
{
    for (const PrintOp &op : ops) {
        if (op.kind == PrintOp::Text && op.text == text)
            return &op;
    }
    return nullptr;
}

// Tag pictures are the 12-pixel grey placeholder; event boxes span the field.
QList<PrintOp> tagpictures(const QList<PrintOp> &ops, int page)
{
    QList<PrintOp> result;
    for (const PrintOp &op : onpage(ops, page, PrintOp::Picture)) {
        if (op.x >= rightx)
            result << op;
    }
    return result;
}

QList<PrintOp> leftboxes(const QList<PrintOp> &ops, int page)
{
    QList<PrintOp> result;
    for (const PrintOp &op : onpage(ops, page, PrintOp::Picture)) {
        if (op.x == leftx)
            result << op;
    }
    return result;
}

// The bold body font the columns print in.
QFontMetricsF bodymetrics()
{
    QFont f(scriptglobals::deffont);
    f.setPixelSize(size);
    f.setBold(true);
    return QFontMetricsF(f);
}

int ascent()
{
    return qRound(bodymetrics().ascent());
}

int descent()
{
    return qCeil(bodymetrics().descent());
}

} // namespace

// Printing a script in two columns, on a recording page surface.
class TestPrinting : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void emptyScriptPrintsOnePage();
    void headerAndFooterOnEveryPage();
    void pagesEndAboveTheFooter_data();
    void pagesEndAboveTheFooter();
    void spacing_data();
    void spacing();
    void tagMovesWithItsLine();
    void tooTall_data();
    void tooTall();
    void characters();
    void longLinesStayOnThePaper();
    void blankLines();
    void stackedContent();
    void stackedContentThatWouldReachTheFooterMoves();
    void tagPictureAndTextShareOneOrigin();
    void tallTagPictureKeepsTheNextLineClear();
    void debugLog();
    void printsToPdf();
    void printFromTheWindow_data();
    void printFromTheWindow();

private:
    // Fills the right column from a script body.
    void load(const QString &items);
    QList<PrintOp> print(int mode);

    std::unique_ptr<FakeDialogs> m_dialogs;
    std::unique_ptr<qzwg> m_column;
};

void TestPrinting::initTestCase()
{
    scriptglobals::deffont = QStringLiteral("DejaVu Sans");
    scriptglobals::deffontsize = size;
    fillplaceholdertags();
}

void TestPrinting::init()
{
    m_dialogs = std::make_unique<FakeDialogs>();
    m_column = std::make_unique<qzwg>();
    m_column->setTextFont(scriptglobals::deffont);
    m_column->setTextSize(size);
}

void TestPrinting::cleanup()
{
    m_column.reset();
    m_dialogs.reset();
    scriptglobals::debuglevl = 0;
}

void TestPrinting::load(const QString &items)
{
    QVERIFY(scriptglobals::renderfrombuffer(scriptformat::head + items + scriptformat::tail,
                                            m_column.get()));
}

QList<PrintOp> TestPrinting::print(int mode)
{
    QList<PrintOp> ops;
    RecordingSurface surface(&ops);
    const PrinterSetup setup = FakePrinting::lettersetup();
    const PrintSource source{QStringLiteral("Untitled 1"), QStringLiteral("Words: 0"), splitter, 0,
                             m_column.get()};
    PrintRun run(source, setup, surface, mode, start);
    run.boxpicture = bar;
    run.run();
    return ops;
}

void TestPrinting::emptyScriptPrintsOnePage()
{
    const QList<PrintOp> ops = print(2);
    QCOMPARE(pages(ops), 1);
    QCOMPARE(body(ops, 1).size(), 0);
    QCOMPARE(onpage(ops, 1, PrintOp::Fill).size(), 2);
    const QStringList all = texts(onpage(ops, 1, PrintOp::Text));
    QVERIFY(all.contains("PAGE 1"));
    QCOMPARE(all.count(done), 2);
    QVERIFY(!all.contains(more));
}

void TestPrinting::headerAndFooterOnEveryPage()
{
    load(run(lines(1, 50)));
    const QList<PrintOp> ops = print(2);
    QCOMPARE(pages(ops), 3);
    const QLocale locale = QLocale::system();
    const QString date = locale.toString(start.date(), QLocale::ShortFormat) + " " +
                         locale.toString(start.time(), QLocale::ShortFormat);
    for (int page = 1; page <= 3; ++page) {
        const QList<PrintOp> fills = onpage(ops, page, PrintOp::Fill);
        QCOMPARE(fills.size(), 2);
        QCOMPARE(QRect(fills[0].x, fills[0].y, fills[0].width, fills[0].height),
                 QRect(-pageleft, -pagetop, pagewidth, 50));
        QCOMPARE(QRect(fills[1].x, fills[1].y, fills[1].width, fills[1].height),
                 QRect(-pageleft, footertop, pagewidth, 50));
        QCOMPARE(fills[0].colour, QColor(0xBB, 0xBB, 0xBB));

        const QList<PrintOp> text = onpage(ops, page, PrintOp::Text);
        QCOMPARE(text[0].text, QStringLiteral("Untitled 1 "));
        QCOMPARE(QPoint(text[0].x, text[0].y), QPoint(10 - pageleft, -pagetop + 14));
        QCOMPARE(text[0].size, 14.0);
        QCOMPARE(text[1].text, QStringLiteral("Words: 0"));
        QCOMPARE(QPoint(text[1].x, text[1].y), QPoint(10 - pageleft, 31 - pagetop));
        QCOMPARE(text[2].text, date);
        QCOMPARE(QPoint(text[2].x, text[2].y), QPoint(10 - pageleft, 43 - pagetop));
        for (const PrintOp &op : text)
            QVERIFY(op.bold);

        const PrintOp *number = find(text, QStringLiteral("PAGE %1").arg(page));
        QVERIFY(number);
        QCOMPARE(QPoint(number->x, number->y), QPoint(10 - pageleft, footertop + 12));
        const QString marker = page == 3 ? done : more;
        QCOMPARE(texts(text).count(marker), 2);
        // At W - 300, unless the marker would then run off the paper.
        QFont big(scriptglobals::deffont);
        big.setPixelSize(24);
        big.setBold(true);
        const int width = qCeil(QFontMetricsF(big).horizontalAdvance(marker));
        const int pageright = pagewidth - pageleft;
        const int x = qMin(pagewidth - 300, pageright - 12 - width);
        QVERIFY(x + 2 + width <= pageright - 10);
        const PrintOp *shadow = find(text, marker);
        QCOMPARE(QPoint(shadow->x, shadow->y), QPoint(x, footertop + 24));
        QCOMPARE(shadow->colour, QColor(Qt::white));
        QCOMPARE(text.last().colour, QColor(Qt::black));
        QCOMPARE(QPoint(text.last().x, text.last().y), QPoint(x + 2, footertop + 26));
        QCOMPARE(text.last().size, 24.0);
    }
}

// Every line is printed once, and none reaches into the footer band.
void TestPrinting::pagesEndAboveTheFooter_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("perpage");

    // Lines are printed while the one after them would still end in the body.
    QTest::newRow("single, one page") << 1 << 39 << 39;
    QTest::newRow("single, two pages") << 1 << 40 << 39;
    QTest::newRow("double, one page") << 2 << 19 << 19;
    QTest::newRow("double, three pages") << 2 << 45 << 19;
}

void TestPrinting::pagesEndAboveTheFooter()
{
    QFETCH(int, mode);
    QFETCH(int, count);
    QFETCH(int, perpage);
    load(run(lines(1, count)));
    const QList<PrintOp> ops = print(mode);

    const int expected = (count + perpage - 1) / perpage;
    QCOMPARE(pages(ops), expected);
    QStringList printed;
    for (int page = 1; page <= expected; ++page) {
        const QList<PrintOp> lines = body(ops, page);
        QCOMPARE(lines.size(), page < expected ? perpage : count - perpage * (expected - 1));
        for (const PrintOp &line : lines) {
            QVERIFY2(line.y + descent() <= footertop, qPrintable(line.text));
            printed << line.text;
        }
        const QStringList all = texts(onpage(ops, page, PrintOp::Text));
        QVERIFY(all.contains(QStringLiteral("PAGE %1").arg(page)));
        QCOMPARE(all.count(page < expected ? more : done), 2);
    }
    QCOMPARE(printed.join('\n'), ::lines(1, count));
}

void TestPrinting::spacing_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("compressed") << 1;
    QTest::newRow("normal") << 2;
}

// Text lines advance by the mode times the size in both columns; event
// boxes by their own height.
void TestPrinting::spacing()
{
    QFETCH(int, mode);
    load(run("one") + tag(run("a\nb\n") + box(40) + run("\nc")) + run("\ntwo\nthree"));
    const QList<PrintOp> ops = print(mode);
    const int advance = mode * size;

    const QList<PrintOp> lines = body(ops, 1);
    const PrintOp *one = find(lines, "one");
    QVERIFY(one);
    QCOMPARE(one->y, bodytop);
    QCOMPARE(find(lines, "two")->y, bodytop + advance);
    QCOMPARE(find(lines, "three")->y, bodytop + 2 * advance);
    QCOMPARE(find(lines, "a")->y, bodytop);
    QCOMPARE(find(lines, "a")->x, leftx);
    QCOMPARE(find(lines, "a")->wrap, leftwidth);
    QCOMPARE(find(lines, "b")->y, bodytop + advance);
    const QList<PrintOp> boxes = leftboxes(ops, 1);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].width, leftwidth - 5);
    QCOMPARE(boxes[0].height, 40);
    QCOMPARE(find(lines, "c")->y, bodytop + 2 * advance + 40);
}

// A tag whose left content does not fit below its line starts the next page
// with the whole line; nothing of the line is printed before.
void TestPrinting::tagMovesWithItsLine()
{
    load(run(lines(1, 30) + "\nbefore ") + tag(box(300) + run("note")) + run(" after\nlast"));
    const QList<PrintOp> ops = print(1);
    QCOMPARE(pages(ops), 2);
    QCOMPARE(texts(body(ops, 1)), ::lines(1, 30).split('\n'));
    QCOMPARE(tagpictures(ops, 1).size(), 0);

    const QList<PrintOp> second = body(ops, 2);
    QCOMPARE(second[0].text, QStringLiteral("before "));
    QCOMPARE(second[0].y, bodytop);
    QCOMPARE(find(second, "note")->y, bodytop + 300);
    QCOMPARE(find(second, " after")->y, bodytop);
    QCOMPARE(find(second, "last")->y, bodytop + size);
    QCOMPARE(tagpictures(ops, 2).size(), 1);
    QCOMPARE(leftboxes(ops, 2).size(), 1);
    QVERIFY(m_dialogs->boxes.isEmpty());
}

void TestPrinting::tooTall_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("overlimit"); // field height (content + 30) less the body limit
    QTest::addColumn<bool>("stops");

    QTest::newRow("one less fits") << QString() << -1 << false;
    QTest::newRow("equal is too tall") << QString() << 0 << true;
    QTest::newRow("taller") << QString() << 40 << true;
    QTest::newRow("equal, lower on the page") << lines(1, 3) + "\n" << 0 << true;
}

// Left content taller than a page stops the print with a message, and the
// last page is not marked done.
void TestPrinting::tooTall()
{
    QFETCH(QString, before);
    QFETCH(int, overlimit);
    QFETCH(bool, stops);

    // The box height that makes the field as tall as wanted.
    int height = 0;
    for (int h = 1; h < 800 && !height; ++h) {
        const PrintText field(tag(box(h)), leftwidth, scriptglobals::deffont, size, bar);
        if (field.Height() + 30 == bodylimit + overlimit)
            height = h;
    }
    QVERIFY(height > 0);
    load(run(before + "start ") + tag(box(height)) + run(" end\n" + lines(1, 50)));
    const QList<PrintOp> ops = print(1);

    const QStringList all = texts(onpage(ops, pages(ops), PrintOp::Text));
    if (!stops) {
        QVERIFY(m_dialogs->boxes.isEmpty());
        QCOMPARE(all.count(done), 2);
        QVERIFY(pages(ops) > 1);
        return;
    }
    QCOMPARE(m_dialogs->boxes,
             QStringList{"You have a set of items in the left hand column that is too large to "
                         "fit on a page... please break them up and try printing again"});
    QCOMPARE(pages(ops), 1);
    QVERIFY(all.contains("PAGE 1"));
    QVERIFY(!all.contains(done));
    QVERIFY(!all.contains(more));
    // The line is printed up to the tag; nothing after it.
    const QStringList printed = texts(body(ops, 1));
    QCOMPARE(printed.last(), QStringLiteral("start "));
    QVERIFY(!printed.contains(" end"));
    QCOMPARE(leftboxes(ops, 1).size(), 0);
}

void TestPrinting::characters()
{
    m_column->setText(QString::fromUtf16(u"a\x08"
                                         "b\tc\nd"));
    const QList<PrintOp> ops = print(1);
    QCOMPARE(texts(body(ops, 1)), (QStringList{"a     b\tc", "d"}));
    for (const PrintOp &op : onpage(ops, 1, PrintOp::Text)) {
        QVERIFY(!op.text.contains('\n'));
        QVERIFY(!op.text.contains(QChar::ParagraphSeparator));
    }
}

// The right column breaks its lines where the bold print needs it.
void TestPrinting::longLinesStayOnThePaper()
{
    load(run(QStringLiteral("Wide words and many more words on this line ").repeated(8)));
    const QList<PrintOp> lines = body(print(1), 1);
    QVERIFY(lines.size() > 4);
    for (const PrintOp &line : lines)
        QVERIFY2(line.x + bodymetrics().horizontalAdvance(line.text) <= pagewidth - pageleft,
                 qPrintable(line.text));
}

// Blank lines take a line on the right and nothing on the left.
void TestPrinting::blankLines()
{
    load(tag(run("x\n\n\ny")) + run("one\n\nthree"));
    const QList<PrintOp> ops = print(2);
    const QList<PrintOp> lines = body(ops, 1);
    QCOMPARE(find(lines, "one")->y, bodytop);
    QCOMPARE(find(lines, "three")->y, bodytop + 2 * 2 * size);
    QCOMPARE(find(lines, "x")->y, bodytop);
    QCOMPARE(find(lines, "y")->y, bodytop + 2 * size);
}

// The content of a tag on the next line starts below the content before it.
void TestPrinting::stackedContent()
{
    load(tag(box(100)) + run("first\n") + tag(box(30)) + run("second"));
    const QList<PrintOp> ops = print(1);
    const QList<PrintOp> boxes = leftboxes(ops, 1);
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[1].y, boxes[0].y + 100);
    QCOMPARE(find(body(ops, 1), "second")->y, bodytop + size);
}

// The fit test looks at where content would start when stacked, not at its
// line: content that would run into the footer moves with its line.
void TestPrinting::stackedContentThatWouldReachTheFooterMoves()
{
    load(tag(box(560)) + run("first\n") + tag(box(100)) + run("second"));
    const QList<PrintOp> ops = print(1);
    QCOMPARE(pages(ops), 2);
    QCOMPARE(leftboxes(ops, 1).size(), 1);
    for (const PrintOp &op : ops) {
        if (op.kind == PrintOp::Picture)
            QVERIFY(op.y + op.height <= footertop);
    }
    QCOMPARE(body(ops, 2)[0].text, QStringLiteral("second"));
    QCOMPARE(leftboxes(ops, 2).size(), 1);
    QCOMPARE(leftboxes(ops, 2)[0].y, bodytop - ascent());
}

// A tag at a line's start stands where the line's text starts; text after a
// tag follows the picture.
void TestPrinting::tagPictureAndTextShareOneOrigin()
{
    load(tag(run("n")) + run("after\nplain\nbefore ") + tag(run("m")) + run("tail"));
    const QList<PrintOp> ops = print(1);
    const QList<PrintOp> pictures = tagpictures(ops, 1);
    QCOMPARE(pictures.size(), 2);
    const QList<PrintOp> lines = body(ops, 1);
    QCOMPARE(pictures[0].x, rightx);
    QCOMPARE(find(lines, "plain")->x, rightx);
    QCOMPARE(find(lines, "after")->x, rightx + pictures[0].width);
    QCOMPARE(find(lines, "before ")->x, rightx);
    QVERIFY(pictures[1].x > rightx);
    QCOMPARE(find(lines, "tail")->x, pictures[1].x + pictures[1].width);
    // Tops level with the text line's top.
    QCOMPARE(pictures[1].y, find(lines, "before ")->y - ascent());
}

// Lines step by the spacing, or by the height of a taller tag picture.
void TestPrinting::tallTagPictureKeepsTheNextLineClear()
{
    const QImage grey = scriptglobals::mytagpics.at(0);
    const auto restore = qScopeGuard([grey] { scriptglobals::mytagpics[0] = grey; });
    QImage tall(40, 30, QImage::Format_ARGB32);
    tall.fill(Qt::gray);
    scriptglobals::mytagpics[0] = tall;
    load(run("one\n") + tag(run("n")) + run("two\nthree"));
    const QList<PrintOp> ops = print(1);
    const QList<PrintOp> lines = body(ops, 1);
    QCOMPARE(find(lines, "two")->y, bodytop + size);
    QCOMPARE(tagpictures(ops, 1)[0].y + 30, find(lines, "three")->y - ascent());
    QCOMPARE(find(lines, "three")->y, bodytop + size + 30);
}

void TestPrinting::debugLog()
{
    load(tag(run("ab")) + run("x"));
    scriptglobals::debuglevl = 3;
    LogCapture log;
    print(1);
    const QString all = log.lines.join('\n');
    QVERIFY(all.contains(QStringLiteral("PrintLField Width at Start %1").arg(leftwidth)));
    QVERIFY(
        all.contains(QStringLiteral("PrintLField Line Length 2 Field Width %1").arg(leftwidth)));
}

// The real surface: a PDF read back for its words and turned into pictures.
void TestPrinting::printsToPdf()
{
    load(run("Good evening.\n") + tag(run("Anchor on camera\n") + box(30)) +
         run("Tonight's top story.\n" + lines(1, 40)));
    const QString pdf = TestFiles::outputDir() + QStringLiteral("/printing.pdf");
    QFile::remove(pdf);
    {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        printer->setPageLayout(FakePrinting::lettersetup().pagelayout);
        QtPrintSurface surface(std::move(printer));
        QVERIFY(surface.isActive());
        const PrintSource source{QStringLiteral("Evening News"), QStringLiteral("Words: 12"),
                                 splitter, 0, m_column.get()};
        PrintRun(source, FakePrinting::lettersetup(), surface, 2, start).run();
    }
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(text.waitForFinished());
    const QString words = QString::fromUtf8(text.readAllStandardOutput());
    for (const char *expected :
         {"Evening News", "Words: 12", "PAGE 1", "( MORE - MORE )", "PAGE 3", "###### DONE ######",
          "Good evening.", "Anchor on camera", "Tonight's top story.", "line 40"})
        QVERIFY2(words.contains(QLatin1String(expected)), expected);
    QCOMPARE(words.count('\f'), 3);

    QProcess pictures;
    pictures.start(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), pdf,
                    TestFiles::outputDir() + QStringLiteral("/printing-page")});
    QVERIFY(pictures.waitForFinished());
    QVERIFY(QFile::exists(TestFiles::outputDir() + QStringLiteral("/printing-page-1.png")));
}

void TestPrinting::printFromTheWindow_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("mode");
    QTest::newRow("Print") << "menuprint" << 2;
    QTest::newRow("Print Compressed") << "menuprintcomp" << 1;
}

// The menu items print the window's script at their spacing, on the one page
// setup of the program; the window on screen is left as it was, and a
// cancelled dialog prints nothing.
void TestPrinting::printFromTheWindow()
{
    QFETCH(QString, item);
    QFETCH(int, mode);
    FakePrinting printing;
    LogCapture quiet;
    scriptglobals::myprintersetup.reset();
    auto *w = new docwin;
    const auto closewindow = qScopeGuard([w] {
        w->script()->setModified(false);
        w->close();
    });
    w->setTitle(QStringLiteral("Untitled 1"));
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QVERIFY(scriptglobals::renderfrombuffer(
        scriptformat::head + run("one ") + tag(run("left notes")) + run("two\nthree ") +
            tag(run("more notes")) + run("four") + scriptformat::tail,
        w->WGMain));
    w->doscan(0, false);
    QCOMPARE(w->mylfields.size(), 2);

    const int width = w->WGMain->width();
    QList<QRect> fields;
    for (const leftfield *field : w->mylfields)
        fields << field->geometry();
    const QString timing = w->timing_dis->text();

    MenuBar1::instance().item(item)->trigger();
    QCOMPARE(printing.printdialogs, 1);
    const QList<PrintOp> lines = body(printing.ops, 1);
    QCOMPARE(find(printing.ops, "Untitled 1 ")->y, -pagetop + 14);
    QCOMPARE(find(printing.ops, timing)->y, 31 - pagetop);
    QCOMPARE(find(lines, "one ")->y, bodytop);
    QCOMPARE(find(lines, "left notes")->y, bodytop);
    QCOMPARE(find(lines, "more notes")->y, bodytop + mode * size);
    QCOMPARE(find(lines, "four")->y, bodytop + mode * size);
    QCOMPARE(find(lines, "four")->x, tagpictures(printing.ops, 1)[1].x + 12);

    QCOMPARE(w->WGMain->width(), width);
    for (int i = 0; i < fields.size(); ++i)
        QCOMPARE(w->mylfields.at(i)->geometry(), fields.at(i));

    printing.cancel = true;
    printing.ops.clear();
    MenuBar1::instance().item(item)->trigger();
    QCOMPARE(printing.printdialogs, 2);
    QVERIFY(printing.ops.isEmpty());
    QCOMPARE(printing.newsetups, 1);
    QCOMPARE(w->WGMain->width(), width);
}

QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
