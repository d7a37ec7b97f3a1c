#include "editor/columnsplitter.h"
#include "editor/docwin.h"
#include "editor/printing.h"
#include "editor/printtext.h"
#include "editor/qzwg.h"
#include "editor/scriptfiles.h"
#include "foundation/scriptglobals.h"
#include "platform/printing.h"
#include "platform/printmodule/qtprinting.h"
#include "platform/printmodule/qtprintsurface.h"
#include "platform/xmldom.h"
#include "script/scriptdocument.h"
#include "script/scriptformat.h"
#include "script/scriptreader.h"
#include "support/fakedialogs.h"
#include "support/fakeprinting.h"
#include "support/logcapture.h"
#include "support/placeholdertags.h"
#include "support/scriptbits.h"
#include "support/testfiles.h"
#include "videocolumn/leftfield.h"
#include "windowing/menubar1.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QDir>
#include <QFontMetricsF>
#include <QLabel>
#include <QLocale>
#include <QMap>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>

namespace {

// Fills a right column's document with the items of a script file, as
// opening the file does.
void fill(ScriptDocument &script, const QString &items)
{
    QTextCursor end(&script);
    end.movePosition(QTextCursor::End);
    scriptglobals::renderdocument(
        scriptformat::readbody(
            XmlDocument::parse(scriptformat::head + items + scriptformat::tail).documentElement()),
        end);
}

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
QFont bodyfont()
{
    QFont f(scriptglobals::deffont);
    f.setPixelSize(size);
    f.setBold(true);
    return f;
}

QFontMetricsF bodymetrics()
{
    return QFontMetricsF(bodyfont());
}

int ascent()
{
    return qRound(bodymetrics().ascent());
}

int descent()
{
    return qCeil(bodymetrics().descent());
}

// What a text line advances by in single spacing: the body font's line
// spacing, never less than the text's own height.
int linespacing()
{
    return qCeil(bodymetrics().lineSpacing());
}

// The standard output of a tool run to its end.
QString tooloutput(const QString &name, const QStringList &arguments)
{
    QProcess process;
    process.start(name, arguments);
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A word of a PDF with its box, in points from the paper's corner.
struct Word {
    int page;
    QString text;
    QRectF box;
};

QList<Word> pdfwords(const QString &pdf)
{
    QList<Word> words;
    static const QRegularExpression word(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    int page = 0;
    for (const QRegularExpressionMatch &m :
         word.globalMatch(tooloutput("pdftotext", {"-bbox", pdf, "-"}))) {
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        const QString text = m.captured(5).replace("&amp;", "&").replace("&apos;", "'");
        words.append({page, text,
                      QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                             QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return words;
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
    void linesKeepTheWindowsAlignment_data();
    void linesKeepTheWindowsAlignment();
    void tagInARightToLeftLine();
    void linesComeLaidOut_data();
    void linesComeLaidOut();
    void fieldTakesAnotherRecord();
    void windowFontAfterPreferencesChange();
    void headerFitsTheBand_data();
    void headerFitsTheBand();
    void picturesPrintAsDrawings();
    void debugLog();
    void printsToPdf();
    void rightToLeftOnPaper();
    void printFromTheWindow_data();
    void printFromTheWindow();

private:
    // Fills the right column from a script body.
    void load(const QString &items);
    // The width the right column's lines have on the page.
    int textwidth() const;
    QList<PrintOp> print(int mode, const PrinterSetup &setup = FakePrinting::lettersetup(),
                         const QString &title = QStringLiteral("Untitled 1"),
                         const QString &timing = QStringLiteral("Words: 0"));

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
    m_column->setTextFont(scriptglobals::deffont, size);
}

void TestPrinting::cleanup()
{
    m_column.reset();
    m_dialogs.reset();
    scriptglobals::debuglevl = 0;
}

void TestPrinting::load(const QString &items)
{
    fill(*m_column->scriptDocument(), items);
}

int TestPrinting::textwidth() const
{
    return pagewidth - splitter - 15 - 2 * qRound(m_column->document()->documentMargin());
}

QList<PrintOp> TestPrinting::print(int mode, const PrinterSetup &setup, const QString &title,
                                   const QString &timing)
{
    QList<PrintOp> ops;
    RecordingSurface surface(&ops);
    const PrintSource source{title, timing, splitter, ViewType::Normal, m_column.get(), {}};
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
    load(run(lines(1, 2 * (bodylimit / (2 * linespacing())) + 5)));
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
    QTest::addColumn<int>("pagesfull"); // lines: so many pages full
    QTest::addColumn<int>("extra");     // and so many more

    QTest::newRow("single, one page") << 1 << 1 << 0;
    QTest::newRow("single, two pages") << 1 << 1 << 1;
    QTest::newRow("double, one page") << 2 << 1 << 0;
    QTest::newRow("double, three pages") << 2 << 2 << 7;
}

void TestPrinting::pagesEndAboveTheFooter()
{
    QFETCH(int, mode);
    QFETCH(int, pagesfull);
    QFETCH(int, extra);
    // Lines are printed while the one after them would still end in the body.
    const int perpage = bodylimit / (mode * linespacing());
    const int count = pagesfull * perpage + extra;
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

// Text lines advance by the mode times the font's line spacing in both
// columns, so that even single-spaced lines keep clear of each other; event
// boxes by their own height.
void TestPrinting::spacing()
{
    QFETCH(int, mode);
    load(run("one") + tag(run("a\nb\n") + box(40) + run("\nc")) + run("\ntwo\nthree"));
    const QList<PrintOp> ops = print(mode);
    const int advance = mode * linespacing();
    QVERIFY(advance >= ascent() + descent());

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
    QCOMPARE(find(second, "last")->y, bodytop + linespacing());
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
    // Every way in drops a backspace now, so it is put into the text directly:
    // printing still widens one it finds.
    QTextCursor(m_column->document())
        .insertText(QString::fromUtf16(u"a\x08"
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
    QCOMPARE(find(lines, "three")->y, bodytop + 2 * 2 * linespacing());
    QCOMPARE(find(lines, "x")->y, bodytop);
    QCOMPARE(find(lines, "y")->y, bodytop + 2 * linespacing());
}

// The content of a tag on the next line starts below the content before it.
void TestPrinting::stackedContent()
{
    load(tag(box(100)) + run("first\n") + tag(box(30)) + run("second"));
    const QList<PrintOp> ops = print(1);
    const QList<PrintOp> boxes = leftboxes(ops, 1);
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[1].y, boxes[0].y + 100);
    QCOMPARE(find(body(ops, 1), "second")->y, bodytop + linespacing());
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
    // Tops level with the text line's top, clear of the line above.
    QCOMPARE(pictures[1].y, find(lines, "before ")->y - ascent());
    QVERIFY(pictures[1].y >= find(lines, "plain")->y + descent());
}

// Lines step by the spacing, or by the height of a taller tag picture.
void TestPrinting::tallTagPictureKeepsTheNextLineClear()
{
    // The picture of a tag with notes alone.
    const QImage notes = scriptglobals::mytagpics.at(11);
    const auto restore = qScopeGuard([notes] { scriptglobals::mytagpics[11] = notes; });
    QImage tall(40, 30, QImage::Format_ARGB32);
    tall.fill(Qt::gray);
    scriptglobals::mytagpics[11] = tall;
    load(run("one\n") + tag(run("n")) + run("two\nthree"));
    const QList<PrintOp> ops = print(1);
    const QList<PrintOp> lines = body(ops, 1);
    QCOMPARE(find(lines, "two")->y, bodytop + linespacing());
    QCOMPARE(tagpictures(ops, 1)[0].y + 30, find(lines, "three")->y - ascent());
    QCOMPARE(find(lines, "three")->y, bodytop + linespacing() + 30);
}

void TestPrinting::linesKeepTheWindowsAlignment_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("alignment"); // the paragraph style
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<QString>("side"); // where the window puts the line

    const QString hebrew = QStringLiteral("ערב טוב לכולם.");
    QTest::newRow("English") << "Good evening."
                             << "left" << Qt::LeftToRight << "left";
    QTest::newRow("Hebrew") << hebrew << "left" << Qt::RightToLeft << "right";
    QTest::newRow("Hebrew, centred") << hebrew << "cent" << Qt::RightToLeft << "centre";
    QTest::newRow("Arabic") << QStringLiteral("مساء الخير.") << "left" << Qt::RightToLeft
                            << "right";
    QTest::newRow("English, centred") << "Good evening."
                                      << "cent" << Qt::LeftToRight << "centre";
}

// Each line prints where the window shows it, running the way it runs there:
// a right-to-left paragraph in the default alignment stands at the right.
void TestPrinting::linesKeepTheWindowsAlignment()
{
    QFETCH(QString, text);
    QFETCH(QString, alignment);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(QString, side);
    m_column->setText(text);
    m_column->Style().Style(0, m_column->Length(), "pjst", alignment);

    // The window's own layout, at some width.
    QTextDocument *shown = m_column->document();
    shown->setTextWidth(400);
    shown->documentLayout()->blockBoundingRect(shown->lastBlock());
    const QTextLine line = shown->firstBlock().layout()->lineAt(0);
    const qreal room = line.width() - line.naturalTextWidth();
    const qreal shownleft = line.naturalTextRect().left();
    QCOMPARE(shown->firstBlock().textDirection(), direction);
    QVERIFY(qAbs(shownleft - (side == "left" ? 0 : side == "right" ? room : room / 2)) < 1);

    const QList<PrintOp> printed = body(print(1), 1);
    QCOMPARE(printed.size(), 1);
    const PrintOp &op = printed.first();
    QCOMPARE(op.text, text);
    QCOMPARE(op.direction, direction);
    // x is where the text starts: its right edge when it runs right to left.
    const int width = qRound(bodymetrics().horizontalAdvance(text));
    const int left = direction == Qt::RightToLeft ? op.x - width : op.x;
    const int expected = rightx + (side == "left"    ? 0
                                   : side == "right" ? textwidth() - width
                                                     : (textwidth() - width) / 2);
    QVERIFY2(qAbs(left - expected) <= 1,
             qPrintable(QStringLiteral("%1 %2").arg(left).arg(expected)));
    if (side == "right")
        QCOMPARE(op.x, rightx + textwidth());
}

// In a right-to-left line a tag's picture stands where the window shows it,
// after the text before it on the reading side; its notes keep their
// direction and stand at the left column's right edge.
void TestPrinting::tagInARightToLeftLine()
{
    const QString before = QStringLiteral("שלום ");
    const QString after = QStringLiteral("עולם");
    const QString notes = QStringLiteral("הערה");
    load(run(before) + tag(run(notes)) + run(after));
    const QList<PrintOp> ops = print(1);
    const QList<PrintOp> lines = body(ops, 1);
    const PrintOp *first = find(lines, before);
    const PrintOp *second = find(lines, after);
    const QList<PrintOp> pictures = tagpictures(ops, 1);
    QVERIFY(first && second);
    QCOMPARE(pictures.size(), 1);
    QCOMPARE(first->direction, Qt::RightToLeft);
    QCOMPARE(second->direction, Qt::RightToLeft);
    QCOMPARE(first->x, rightx + textwidth());
    const PrintOp &picture = pictures.first();
    QVERIFY(qAbs(picture.x + picture.width -
                 (first->x - bodymetrics().horizontalAdvance(before))) <= 1);
    QCOMPARE(second->x, picture.x);

    const PrintOp *note = find(lines, notes);
    QVERIFY(note);
    QCOMPARE(note->direction, Qt::RightToLeft);
    QCOMPARE(note->y, first->y);
    // The field's text ends its margin short of the field's right edge.
    QCOMPARE(note->x, leftx + leftwidth - 2 * 3);
}

void TestPrinting::linesComeLaidOut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("alignment");
    QTest::addColumn<bool>("laidout");

    QTest::newRow("English") << "Good evening."
                             << "left" << true;
    QTest::newRow("Hebrew") << QStringLiteral("ערב טוב לכולם.") << "left" << true;
    QTest::newRow("centred") << "Good evening."
                             << "cent" << true;
    QTest::newRow("a tab") << "Good\tevening."
                           << "left" << false;
    QTest::newRow("a backspace") << QString::fromUtf16(u"Good\x08"
                                                       "evening.")
                                 << "left" << false;
    QTest::newRow("justified")
        << QStringLiteral("Wide words and many more words on this line ").repeated(3) << "full"
        << false;
}

// The columns' lines are drawn from the glyphs the print layout placed for
// them, the glyphs of the very text drawn; a line whose text alone would be
// laid out otherwise (a tab's stop, a backspace's blanks, a justified line's
// widened spaces), and the header and footer, the surface lays out itself.
void TestPrinting::linesComeLaidOut()
{
    QFETCH(QString, text);
    QFETCH(QString, alignment);
    QFETCH(bool, laidout);
    // A script holds no backspace: it is put in afterwards.
    const QChar backspace(8);
    load(run(QString(text).replace(backspace, QLatin1Char('~')) + "\n") + tag(run("notes beside")));
    QTextCursor put = m_column->document()->find(QStringLiteral("~"));
    if (!put.isNull())
        put.insertText(backspace);
    m_column->Style().Style(0, m_column->Length(), "pjst", alignment);
    const QList<PrintOp> ops = print(1);

    const QList<PrintOp> lines = body(ops, 1);
    QVERIFY(find(lines, "notes beside"));
    for (const PrintOp &op : lines) {
        const bool left = op.x < rightx;
        QCOMPARE(op.laidout, left || laidout);
        if (!op.laidout)
            continue;
        QTextLayout alone(op.text, bodyfont());
        QTextOption option;
        option.setTextDirection(op.direction);
        alone.setTextOption(option);
        alone.beginLayout();
        alone.createLine().setLineWidth(1e6);
        alone.endLayout();
        QList<quint32> glyphs;
        for (const QGlyphRun &glyphrun : alone.glyphRuns())
            glyphs += glyphrun.glyphIndexes();
        QCOMPARE(op.glyphs, glyphs);
    }
    for (const PrintOp &op : onpage(ops, 1, PrintOp::Text)) {
        if (op.colour != Qt::black || op.y < 0 || op.y > footertop)
            QVERIFY2(!op.laidout, qPrintable(op.text));
    }
}

// A left field given another tag record holds and lays it out as a field
// made for that record would.
void TestPrinting::fieldTakesAnotherRecord()
{
    const QString first = tag(run("first notes\n") + box(40) + run("more"));
    const QString second =
        tag(run(QStringLiteral("Wide words and many more words in the second notes ").repeated(3)) +
            box(24) + run(QStringLiteral("ערב טוב")));
    PrintText reused(first, leftwidth, scriptglobals::deffont, size, bar);
    reused.setRecord(second);
    const PrintText made(second, leftwidth, scriptglobals::deffont, size, bar);
    QCOMPARE(reused.Height(), made.Height());
    QCOMPARE(reused.LineCount(), made.LineCount());
    QVERIFY(made.LineCount() > 3);
    for (int line = 0; line < made.LineCount(); ++line) {
        const VovuRudirLine range = made.LineRangeAtIndex(line);
        QCOMPARE(reused.LineRangeAtIndex(line).StartPos, range.StartPos);
        QCOMPARE(reused.LineRangeAtIndex(line).EndPos, range.EndPos);
        QCOMPARE(reused.Span(range.StartPos, range.EndPos),
                 made.Span(range.StartPos, range.EndPos));
        QCOMPARE(reused.DirectionAt(range.StartPos), made.DirectionAt(range.StartPos));
        for (int p = range.StartPos; p < range.EndPos; ++p) {
            QCOMPARE(reused.Char(p), made.Char(p));
            QCOMPARE(bool(reused.ObjectAtOffset(p)), bool(made.ObjectAtOffset(p)));
        }
    }
}

// A window keeps the font it opened with; a new default font and size from
// the preferences print nowhere in it, and the lines are broken for the font
// they are drawn in.
void TestPrinting::windowFontAfterPreferencesChange()
{
    load(run(QStringLiteral("Wide words and many more words on this line ").repeated(6) +
             "\nbefore ") +
         tag(run("notes beside")) + run("tail"));
    const scriptglobals::Defaults before = scriptglobals::defaults;
    const auto restore = qScopeGuard([before] { scriptglobals::defaults = before; });
    scriptglobals::deffont = QStringLiteral("DejaVu Serif");
    scriptglobals::deffontsize = 30;

    const QList<PrintOp> ops = print(1);
    const QList<PrintOp> lines = body(ops, 1);
    QVERIFY(lines.size() > 4);
    for (const PrintOp &line : lines) {
        QCOMPARE(line.size, double(size));
        QCOMPARE(line.family, QStringLiteral("DejaVu Sans"));
        QVERIFY2(line.x + bodymetrics().horizontalAdvance(line.text) <= pagewidth - pageleft,
                 qPrintable(line.text));
    }
    const PrintOp picture = tagpictures(ops, 1).at(0);
    const PrintOp *beforetag = find(lines, "before ");
    QVERIFY(beforetag->x + bodymetrics().horizontalAdvance("before ") <= picture.x + 1);
    QCOMPARE(find(lines, "tail")->x, picture.x + picture.width);
    QCOMPARE(find(lines, "notes beside")->y, beforetag->y);
}

void TestPrinting::headerFitsTheBand_data()
{
    QTest::addColumn<QPageSize::PageSizeId>("paper");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("whole"); // every header line printed in full
    const QString script = QStringLiteral("Evening News 18 March");
    QTest::newRow("A4") << QPageSize::A4 << script << true;
    QTest::newRow("Letter") << QPageSize::Letter << script << true;
    QTest::newRow("A5") << QPageSize::A5 << script << true;
    QTest::newRow("title longer than any paper")
        << QPageSize::A4 << QStringLiteral("Evening News ").repeated(12) << false;
}

// The header's lines fit the band's width: smaller where they must be, cut
// short with an ellipsis only where even the smallest size would not fit.
void TestPrinting::headerFitsTheBand()
{
    QFETCH(QPageSize::PageSizeId, paper);
    QFETCH(QString, title);
    QFETCH(bool, whole);
    PrinterSetup setup;
    setup.pagelayout = QPageLayout(QPageSize(paper), QPageLayout::Portrait,
                                   QMarginsF(18, 18, 18, 18), QPageLayout::Point);
    const int width = setup.PrintableWidth();
    const QString timing =
        QStringLiteral("Words:1234     Readtime:06:10 @ 200 WPM     Video Duration:00:30      "
                       "Est Total:06:40");
    const QList<PrintOp> ops = print(2, setup, title, timing);

    const QList<PrintOp> header = onpage(ops, 1, PrintOp::Text).mid(0, 3);
    QCOMPARE(header.at(1).text, timing);
    QVERIFY(header.at(1).size >= 7);
    for (const PrintOp &line : header) {
        QFont font(line.family);
        font.setPixelSize(qRound(line.size));
        font.setBold(true);
        QVERIFY2(10 + QFontMetricsF(font).horizontalAdvance(line.text) <= width - 10,
                 qPrintable(line.text));
        QVERIFY(line.size <= 14);
    }
    if (whole) {
        QCOMPARE(header.at(0).text, title + " ");
    } else {
        QVERIFY(header.at(0).text.endsWith(QChar(0x2026)));
        QVERIFY(title.startsWith(header.at(0).text.chopped(1)));
        QCOMPARE(header.at(0).size, 7.0);
    }
}

// Tag pictures and event boxes are drawn on the page, not copied as pixels.
void TestPrinting::picturesPrintAsDrawings()
{
    const auto placeholders = qScopeGuard([] { fillplaceholdertags(); });
    scriptglobals::mytagpics.clear();
    scriptglobals::buildtagpics();
    load(run("Good evening.\n") +
         tag(QStringLiteral("<tarvoobj><type>SOT</type><clip><duration>0:20</duration>"
                            "<name>Harbour fire</name></clip></tarvoobj>") +
             run("notes")) +
         run("The fire."));
    QList<PrintOp> ops;
    RecordingSurface surface(&ops);
    const PrintSource source{QStringLiteral("News"),
                             QStringLiteral("Words: 2"),
                             splitter,
                             ViewType::Normal,
                             m_column.get(),
                             {}};
    PrintRun(source, FakePrinting::lettersetup(), surface, 1, start).run();
    QCOMPARE(tagpictures(ops, 1).size(), 1);
    QCOMPARE(tagpictures(ops, 1)[0].picture, scriptglobals::tagpicture(5));
    QCOMPARE(leftboxes(ops, 1).size(), 1);
    for (const PrintOp &op : onpage(ops, 1, PrintOp::Picture))
        QVERIFY(op.drawn);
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

// The real surface, on A4, after the preferences gave a new default font
// and size: a PDF read back for its words, where they stand, its fonts and
// its images, and turned into pictures to look at.
void TestPrinting::printsToPdf()
{
    const auto placeholders = qScopeGuard([] { fillplaceholdertags(); });
    scriptglobals::mytagpics.clear();
    scriptglobals::buildtagpics();
    const QString sot = QStringLiteral("<tarvoobj><type>SOT</type><clip><duration>0:20</duration>"
                                       "<name>Harbour fire</name></clip></tarvoobj>");
    const QString anchor =
        QStringLiteral("<tarvoobj><type>ANCHOR</type><duration>0:15</duration>"
                       "<anchorname>Mia</anchorname><note></note>"
                       "<anchorlabel>Anchor 1&amp;&amp;2</anchorlabel></tarvoobj>");
    load(run("Good evening.\n") + tag(sot + run("Anchor on camera\n")) +
         run("Tonight's top story, with a line long enough to be broken at the paper's edge "
             "twice over in the window's own font.\n" +
             lines(1, 50) + "\nbefore ") +
         tag(anchor) + run("tail"));
    const scriptglobals::Defaults before = scriptglobals::defaults;
    const auto restore = qScopeGuard([before] { scriptglobals::defaults = before; });
    scriptglobals::deffont = QStringLiteral("DejaVu Serif");
    scriptglobals::deffontsize = 30;

    PrinterSetup a4;
    a4.pagelayout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                QMarginsF(18, 18, 18, 18), QPageLayout::Point);
    const QString timing =
        QStringLiteral("Words:1234     Readtime:06:10 @ 200 WPM     Video Duration:00:30      "
                       "Est Total:06:40");
    const QString pdf = TestFiles::outputDir() + QStringLiteral("/printing.pdf");
    QFile::remove(pdf);
    {
        auto printer = QtPrinting::printerfor(a4);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        QtPrintSurface surface(std::move(printer));
        QVERIFY(surface.isActive());
        const PrintSource source{
            QStringLiteral("Evening News"), timing, splitter, ViewType::Normal, m_column.get(), {}};
        PrintRun(source, a4, surface, 1, start).run();
    }
    const QList<Word> words = pdfwords(pdf);
    const int page = words.isEmpty() ? 0 : words.last().page;
    QVERIFY(page >= 2);
    const auto first = [&](const QString &text, int onpage = 1) -> const Word * {
        for (const Word &w : words)
            if (w.page == onpage && w.text == text)
                return &w;
        return nullptr;
    };
    const double paperright = 595.0 - 18;
    for (const Word &w : words)
        QVERIFY2(w.box.right() <= paperright + 0.5, qPrintable(w.text));
    // The timing line whole on every page, within the band.
    for (int p = 1; p <= page; ++p) {
        const Word *total = first(QStringLiteral("Total:06:40"), p);
        QVERIFY(total);
        QVERIFY(total->box.bottom() < 18 + 50);
    }
    for (const char *expected :
         {"Evening", "Good", "evening.", "Anchor", "camera", "Tonight's", "PAGE", "MORE"})
        QVERIFY2(first(QLatin1String(expected)), expected);
    QVERIFY(first("DONE", page));
    // The event boxes and tag plates are text on the page; a label shows one "&".
    QVERIFY(first("SOT"));
    QVERIFY(first("Harbour"));
    bool label = false;
    for (const Word &w : words) {
        QVERIFY(!w.text.contains("&&"));
        label = label || w.text == "1&2";
    }
    QVERIFY(label);

    // Right-column lines stack without touching, and a tag's plate on its own
    // line keeps clear of the lines above and below it.
    QList<const Word *> column;
    for (const Word &w : words) {
        if (w.page == 1 && w.box.left() > 18 + splitter + 5 && w.box.top() > 18 + 50 &&
            w.box.bottom() < 842 - 18 - 50 && w.text.startsWith("line"))
            column << &w;
    }
    QVERIFY(column.size() > 10);
    for (qsizetype i = 1; i < column.size(); ++i)
        QVERIFY(column.at(i)->box.top() >= column.at(i - 1)->box.bottom() - 0.5);
    const Word *beforetag = first("before", page);
    const Word *tail = first("tail", page);
    const Word *plate = nullptr;
    for (const Word &w : words)
        if (w.page == page && w.text == "ANCHOR" && w.box.left() > 18 + splitter)
            plate = &w;
    QVERIFY(beforetag && tail && plate);
    QVERIFY(plate->box.top() >= beforetag->box.bottom() - 0.5);
    QVERIFY(plate->box.bottom() <= tail->box.top() + 0.5);

    // One family, the window's, for both columns and the header; no image.
    const QString fonts = tooloutput("pdffonts", {pdf});
    QVERIFY2(fonts.contains("DejaVuSans-Bold"), qPrintable(fonts));
    QVERIFY2(!fonts.contains("Serif"), qPrintable(fonts));
    const QStringList images =
        tooloutput("pdfimages", {"-list", pdf}).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(images.size(), 2); // the two heading lines only

    tooloutput("pdftoppm", {"-png", "-r", "100", pdf, TestFiles::outputDir() + "/printing-page"});
    QVERIFY(QFile::exists(TestFiles::outputDir() + QStringLiteral("/printing-page-1.png")));
}

// On paper too: a right-to-left line in the default alignment ends at the
// column's right edge, a centred one stands in the middle, its words read
// from the right, and a left-to-right line starts at the column's left edge.
void TestPrinting::rightToLeftOnPaper()
{
    m_column->setText(QStringLiteral("Good evening.\nערב טוב לכולם.\nחדשות הערב"));
    m_column->Style().Style(m_column->Text().indexOf(QStringLiteral("חדשות")), 1, "pjst", "cent");
    const QString pdf = TestFiles::outputDir() + QStringLiteral("/printing-rtl.pdf");
    QFile::remove(pdf);
    {
        auto printer = QtPrinting::printerfor(FakePrinting::lettersetup());
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        QtPrintSurface surface(std::move(printer));
        QVERIFY(surface.isActive());
        const PrintSource source{QStringLiteral("Evening News"),
                                 QStringLiteral("Words: 6"),
                                 splitter,
                                 ViewType::Normal,
                                 m_column.get(),
                                 {}};
        PrintRun(source, FakePrinting::lettersetup(), surface, 2, start).run();
    }
    tooloutput("pdftoppm", {"-png", "-r", "100", "-f", "1", "-l", "1", pdf,
                            TestFiles::outputDir() + "/printing-rtl"});

    // The glyphs of each body line from left to right, as the paper shows them.
    QMap<int, QList<Word>> lines;
    for (const Word &w : pdfwords(pdf)) {
        if (w.box.top() > 18 + 50 && w.box.bottom() < 792 - 18 - 50)
            lines[qRound(w.box.top())].append(w);
    }
    QCOMPARE(lines.size(), 3);
    struct Line {
        QRectF box;
        QString leftmost, rightmost;
    };
    QList<Line> printed;
    for (QList<Word> &glyphs : lines) {
        std::sort(glyphs.begin(), glyphs.end(),
                  [](const Word &a, const Word &b) { return a.box.left() < b.box.left(); });
        QRectF box;
        for (const Word &w : std::as_const(glyphs))
            box = box.united(w.box);
        printed.append({box, glyphs.first().text, glyphs.last().text});
    }
    const qreal column = 18 + rightx;
    QCOMPARE(printed[0].leftmost, QStringLiteral("Good"));
    QVERIFY(qAbs(printed[0].box.left() - column) < 1.5);
    // Read from the right: the first letter there, the full stop at the left.
    QCOMPARE(printed[1].rightmost, QStringLiteral("ע"));
    QCOMPARE(printed[1].leftmost, QStringLiteral("."));
    QVERIFY(qAbs(printed[1].box.right() - (column + textwidth())) < 1.5);
    QCOMPARE(printed[2].rightmost, QStringLiteral("ח"));
    QVERIFY2(qAbs(printed[2].box.center().x() - (column + textwidth() / 2.0)) < 2,
             qPrintable(QString::number(printed[2].box.center().x())));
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
    fill(*w->script(), run("one ") + tag(run("left notes")) + run("two\nthree ") +
                           tag(run("more notes")) + run("four"));
    w->doscan(0, false);
    QCOMPARE(w->mylfields().size(), 2);

    const int width = w->WGMain->width();
    QList<QRect> fields;
    for (const leftfield *field : w->mylfields())
        fields << field->geometry();
    const QString timing = w->timing_dis->text();

    MenuBar1::instance().item(item)->trigger();
    QCOMPARE(printing.printdialogs, 1);
    const QString folder =
        QDir(scriptglobals::defscriptfolder).exists() && !scriptglobals::defscriptfolder.isEmpty()
            ? scriptglobals::defscriptfolder
            : QDir::homePath();
    QCOMPARE(printing.suggested, QDir(folder).filePath("Untitled 1.pdf"));
    const QList<PrintOp> lines = body(printing.ops, 1);
    QCOMPARE(find(printing.ops, "Untitled 1 ")->y, -pagetop + 14);
    QCOMPARE(find(printing.ops, timing)->y, 31 - pagetop);
    QCOMPARE(find(lines, "one ")->y, bodytop);
    QCOMPARE(find(lines, "left notes")->y, bodytop);
    QCOMPARE(find(lines, "more notes")->y, bodytop + mode * linespacing());
    QCOMPARE(find(lines, "four")->y, bodytop + mode * linespacing());
    const PrintOp second = tagpictures(printing.ops, 1)[1];
    QCOMPARE(find(lines, "four")->x, second.x + second.width);

    QCOMPARE(w->WGMain->width(), width);
    for (int i = 0; i < fields.size(); ++i)
        QCOMPARE(w->mylfields().at(i)->geometry(), fields.at(i));

    printing.cancel = true;
    printing.ops.clear();
    MenuBar1::instance().item(item)->trigger();
    QCOMPARE(printing.printdialogs, 2);
    QVERIFY(printing.ops.isEmpty());
    QCOMPARE(printing.newsetups, 1);
    QCOMPARE(w->WGMain->width(), width);

    // A saved script suggests its own name beside itself.
    w->script()->setFilePath(QStringLiteral("/tmp/scripts/Evening News.tsc"));
    MenuBar1::instance().item(item)->trigger();
    QCOMPARE(printing.suggested, QStringLiteral("/tmp/scripts/Evening News.pdf"));
}

QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
