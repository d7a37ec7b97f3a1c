#include "script/insertion.h"
#include "script/qzwg.h"
#include "shell/scriptglobals.h"
#include "support/placeholdertags.h"
#include "support/testfiles.h"

#include <QtTest>

namespace {

const QString V = QStringLiteral("\uFFFC"); // an event tag in the text

const QString voTemplate = QStringLiteral(
    "<tarvoobj><tarvoobj><type>V/O</type><clip><name></name><displayname></displayname>"
    "<volume></volume><path></path><id></id><mosid></mosid><duration>0:00</duration></clip>"
    "</tarvoobj></tarvoobj>");
const QString sotTemplate = QStringLiteral(
    "<tarvoobj><tarvoobj><type>SOT</type><clip><name></name><displayname></displayname>"
    "<volume></volume><path></path><id></id><mosid></mosid><duration>0:00</duration></clip>"
    "</tarvoobj></tarvoobj>");
const QString boxTemplate = QStringLiteral(
    "<tarvoobj><tarvoobj><type>BOX</type><clip><name></name><displayname></displayname>"
    "<volume></volume><path></path><id></id><mosid></mosid><starttime>0:00</starttime></clip>"
    "</tarvoobj></tarvoobj>");
const QString pkgTemplate = QStringLiteral(
    "<tarvoobj><tarvoobj><type>PKG</type><clip><name></name><displayname></displayname>"
    "<volume></volume><path></path><id></id><mosid></mosid><duration>0:00</duration></clip>"
    "</tarvoobj><tarvoobj><type>FONT</type></tarvoobj></tarvoobj>");
const QString fontTemplate = QStringLiteral("<tarvoobj><tarvoobj><type>FONT</type></tarvoobj></tarvoobj>");
const QString anchorTemplate =
    QStringLiteral("<tarvoobj><tarvoobj><type>ANCHOR</type></tarvoobj></tarvoobj>");
const QString remoteTemplate =
    QStringLiteral("<tarvoobj><tarvoobj><type>REMOTE</type></tarvoobj></tarvoobj>");
const QString dveTemplate = QStringLiteral("<tarvoobj><tarvoobj><type>DVE</type></tarvoobj></tarvoobj>");

const QString readRecord = QStringLiteral(
    "<tarvoobj><tarvotext><text>note</text></tarvotext><tarvoobj><type>SOT</type><clip>"
    "<path>/clips/a.mov</path></clip></tarvoobj></tarvoobj>");
const QString notesOnly =
    QStringLiteral("<tarvoobj><tarvotext><text>kept notes</text></tarvotext></tarvoobj>");

// Logs each text change with the insert flag as it stood.
class Column : public qzwg
{
public:
    QStringList changes;

protected:
    void TextChange(int offset, int delta) override
    {
        changes << QStringLiteral("%1 %2 %3")
                       .arg(offset)
                       .arg(delta)
                       .arg(scriptglobals::doinginsert ? QStringLiteral("inserting")
                                                       : QStringLiteral("typing"));
    }
};

} // namespace

class TestInsertR : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void insertsEventTag_data();
    void insertsEventTag();
    void lineEndTestReadsLogicalLine_data();
    void lineEndTestReadsLogicalLine();
    void flagMakesFollowingTextTyping();
    void undoTakesTagBackWithRecord();
    void centredTagStandsMidColumn();

private:
    Column *m_column = nullptr;
    int m_serif = 0;
};

void TestInsertR::initTestCase()
{
    scriptglobals::deffont = QStringLiteral("DejaVu Sans");
    scriptglobals::deffontsize = 16;
    fillplaceholdertags();
    m_serif = WGFontID(QStringLiteral("DejaVu Serif"));
}

void TestInsertR::init()
{
    m_column = new Column;
    m_column->setTextFont(scriptglobals::deffont);
    m_column->setTextSize(scriptglobals::deffontsize);
    m_column->resize(400, 300);
    m_column->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_column));
    scriptglobals::doinginsert = false;
}

void TestInsertR::cleanup()
{
    delete m_column;
}

void TestInsertR::insertsEventTag_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("selstart");  // -1: the end
    QTest::addColumn<int>("sellength");
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("attribute"); // empty: no tag inserted
    QTest::addColumn<int>("picture");
    QTest::addColumn<QString>("tagalign");
    QTest::addColumn<int>("caret"); // -1: the end

    const QString none;
    const QString sotAfter = QStringLiteral("\n\nIN:\n\nOUT:...\n\n");
    const QString pkgAfter = QStringLiteral("\n\n\nOUT: cue?\n");
    // New event tags at the start of an empty text.
    QTest::newRow("new V/O") << "V/O" << none << -1 << 0 << none << V + "\n" << voTemplate << 2 << "cent" << -1;
    QTest::newRow("new FONT") << "FONT" << none << -1 << 0 << none << V + " " << fontTemplate << 0 << "left" << -1;
    QTest::newRow("new SOT") << "SOT" << none << -1 << 0 << none << V + sotAfter << sotTemplate << 5 << "cent" << -1;
    QTest::newRow("new BOX") << "BOX" << none << -1 << 0 << none << V + " " << boxTemplate << 0 << "left" << -1;
    QTest::newRow("new PKG") << "PKG" << none << -1 << 0 << none << V + pkgAfter << pkgTemplate << 4 << "cent" << -1;
    QTest::newRow("new ANCHOR") << "ANCHOR" << none << -1 << 0 << none << V + "\n" << anchorTemplate << 1 << "cent" << -1;
    QTest::newRow("new REMOTE") << "REMOTE" << none << -1 << 0 << none << V + "\n" << remoteTemplate << 9 << "cent" << -1;
    QTest::newRow("new DVE") << "DVE" << none << -1 << 0 << none << V + "\n" << dveTemplate << 10 << "cent" << -1;
    // Tags read or pasted with their record: no template, no after-text.
    QTest::newRow("read SOT") << "SOT" << none << -1 << 0 << readRecord << V + "\n" << readRecord << 5 << "cent" << -1;
    QTest::newRow("read PKG") << "PKG" << none << -1 << 0 << readRecord << V + "\n" << readRecord << 4 << "cent" << -1;
    QTest::newRow("read FONT") << "FONT" << none << -1 << 0 << readRecord << V << readRecord << 0 << "left" << -1;
    QTest::newRow("read BOX") << "BOX" << none << -1 << 0 << readRecord << V << readRecord << 0 << "left" << -1;
    QTest::newRow("picture follows the word") << "ANCHOR" << none << -1 << 0 << readRecord << V + "\n" << readRecord << 1 << "cent" << -1;
    QTest::newRow("ill-formed record kept") << "V/O" << none << -1 << 0 << "<tarvoobj>&broken" << V + "\n" << "<tarvoobj>&broken" << 2 << "cent" << -1;
    QTest::newRow("notes without events") << "" << none << -1 << 0 << notesOnly << V << notesOnly << 0 << "left" << -1;
    QTest::newRow("empty tag record") << "" << none << -1 << 0 << "<tarvoobj></tarvoobj>" << V << "<tarvoobj></tarvoobj>" << 0 << "left" << -1;
    // Words in any case.
    QTest::newRow("Font") << "Font" << none << -1 << 0 << none << V + " " << fontTemplate << 0 << "left" << -1;
    QTest::newRow("font") << "font" << none << -1 << 0 << none << V + " " << fontTemplate << 0 << "left" << -1;
    QTest::newRow("Anchor") << "Anchor" << none << -1 << 0 << none << V + "\n" << anchorTemplate << 1 << "cent" << -1;
    // After text, and over a selection.
    QTest::newRow("V/O after a line") << "V/O" << "Hello" << -1 << 0 << none << "Hello\n" + V + "\n" << voTemplate << 2 << "cent" << -1;
    QTest::newRow("FONT within a line") << "FONT" << "Hello world" << 5 << 0 << none << "Hello" + V + "  world" << fontTemplate << 0 << "left" << 7;
    QTest::newRow("over a selection") << "ANCHOR" << "Hello world" << 6 << 5 << none << "Hello \n" + V + "\n" << anchorTemplate << 1 << "cent" << -1;
    QTest::newRow("BOX over a selection") << "BOX" << "Hello world" << 6 << 5 << none << "Hello " + V + " " << boxTemplate << 0 << "left" << -1;
    // Nothing.
    QTest::newRow("CANCEL") << "CANCEL" << "Hello" << -1 << 0 << none << "Hello" << none << -1 << "" << -1;
    QTest::newRow("Package") << "Package" << "Hello" << -1 << 0 << none << "Hello" << none << -1 << "" << -1;
    QTest::newRow("empty word") << "" << "Hello" << -1 << 0 << none << "Hello" << none << -1 << "" << -1;
    QTest::newRow("empty word, foreign XML") << "" << "Hello" << -1 << 0 << "<foo>bar</foo>" << "Hello" << none << -1 << "" << -1;
    QTest::newRow("empty word, event without type") << "" << "Hello" << -1 << 0 << "<tarvoobj><tarvoobj><x/></tarvoobj></tarvoobj>" << "Hello" << none << -1 << "" << -1;
}

void TestInsertR::insertsEventTag()
{
    QFETCH(QString, word);
    QFETCH(QString, before);
    QFETCH(int, selstart);
    QFETCH(int, sellength);
    QFETCH(QString, record);
    QFETCH(QString, text);
    QFETCH(QString, attribute);
    QFETCH(int, picture);
    QFETCH(QString, tagalign);
    QFETCH(int, caret);

    qzwg &f = *m_column;
    f.setText(before);
    f.setSelStart(selstart < 0 ? f.Length() : selstart);
    f.setSelLength(sellength);
    VovuRudirStyledText style = f.Style();
    style.Style(-2, 0, QStringLiteral("ftid"), m_serif);
    style.Style(-2, 0, QStringLiteral("ptsz"), 30);
    style.Style(-2, 0, QStringLiteral("bold"), true);
    scriptglobals::doinginsert = true;

    scriptglobals::doinsertr(nullptr, word, &f, record);

    QCOMPARE(scriptglobals::doinginsert, false);
    QCOMPARE(f.Text(), text);
    if (attribute.isEmpty()) {
        QCOMPARE(f.GetObjectCount(), 0);
        QCOMPARE(style.Style(-2, 0, QStringLiteral("ptsz")).toInt(), 30); // styles untouched
        QCOMPARE(style.Style(-2, 0, QStringLiteral("bold")).toBool(), true);
        return;
    }
    QCOMPARE(f.GetObjectCount(), 1);
    const VovuRudirObject tag = f.GetObject(0);
    QCOMPARE(tag.Offset(), int(text.indexOf(V)));
    QCOMPARE(tag.Attribute(), attribute);
    QCOMPARE(placeholderindex(tag.Picture()), picture);
    QCOMPARE(style.Style(tag.Offset(), 0, QStringLiteral("pjst")).toString(), tagalign);

    // The caret after everything put, on a left-aligned line, in the defaults.
    QCOMPARE(f.SelStart(), caret < 0 ? f.Length() : caret);
    QCOMPARE(f.SelLength(), 0);
    QCOMPARE(style.Style(f.SelStart(), 0, QStringLiteral("pjst")).toString(), QStringLiteral("left"));
    QCOMPARE(style.Style(-2, 0, QStringLiteral("ftid")).toInt(),
             WGFontID(scriptglobals::deffont));
    QCOMPARE(style.Style(-2, 0, QStringLiteral("ptsz")).toInt(), scriptglobals::deffontsize);
    QCOMPARE(style.Style(-2, 0, QStringLiteral("bold")).toBool(), false);
    QCOMPARE(f.TextFont(), scriptglobals::deffont);
}

void TestInsertR::lineEndTestReadsLogicalLine_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("caret");
    QTest::addColumn<bool>("lineend");

    QTest::newRow("five characters") << "Hello" << 5 << true;
    QTest::newRow("three characters") << "abc" << 3 << true;
    QTest::newRow("two characters") << "ab" << 2 << false;
    QTest::newRow("empty text") << "" << 0 << false;
    QTest::newRow("empty last line") << "Hello\n" << 6 << false;
    QTest::newRow("short last line") << "Hello\nab" << 8 << false;
    QTest::newRow("caret at the start of a long line") << "Hello" << 0 << true;
    QTest::newRow("short line above a long one") << "ab\nHello" << 2 << false;
    // Wraps at the field's width so that its last display line is "cc".
    QTest::newRow("wrapped line") << "aaaa bbbb cc" << 12 << true;
}

void TestInsertR::lineEndTestReadsLogicalLine()
{
    QFETCH(QString, before);
    QFETCH(int, caret);
    QFETCH(bool, lineend);

    qzwg &f = *m_column;
    f.setLineWrapMode(QTextEdit::FixedPixelWidth);
    f.setLineWrapColumnOrWidth(60);
    f.setText(before);
    f.setSelStart(caret);
    if (before == QLatin1String("aaaa bbbb cc")) {
        const VovuRudirLine line = f.LineRangeAtIndex(f.LineNumAtCharPos(caret));
        QVERIFY2(line.EndPos - line.StartPos <= 2, "the last display line should be short");
    }

    scriptglobals::doinsertr(nullptr, QStringLiteral("ANCHOR"), &f, QString());

    const QString tagline = (lineend ? QStringLiteral("\n") : QString()) + V + QStringLiteral("\n");
    QCOMPARE(f.Text(), before.left(caret) + tagline + before.mid(caret));
}

void TestInsertR::flagMakesFollowingTextTyping()
{
    Column &f = *m_column;
    f.setText(QStringLiteral("Hello"));
    f.setSelStart(5);
    f.changes.clear();

    scriptglobals::doinsertr(nullptr, QStringLiteral("ANCHOR"), &f, QString());

    // Line end before the tag and the tag itself while inserting; the line end
    // after the tag as typing, so the window lays out the new tag's field.
    QVERIFY(f.changes.contains(QStringLiteral("5 1 inserting")));
    QVERIFY(f.changes.contains(QStringLiteral("6 1 inserting")));
    QVERIFY(f.changes.contains(QStringLiteral("7 1 typing")));
    const int tag = int(f.changes.indexOf(QStringLiteral("6 1 inserting")));
    for (int i = 0; i < tag; ++i)
        QVERIFY2(f.changes.at(i).endsWith(QLatin1String("inserting")), qPrintable(f.changes.at(i)));
}

void TestInsertR::undoTakesTagBackWithRecord()
{
    qzwg &f = *m_column;
    f.setText(QStringLiteral("Hello"));
    f.document()->clearUndoRedoStacks();
    f.setSelStart(5);
    scriptglobals::doinsertr(nullptr, QStringLiteral("V/O"), &f, QString());
    f.GetObject(0).setAttribute(readRecord); // as a left field stores into it
    const QString text = f.Text();

    while (f.CanUndo())
        f.Undo();
    QCOMPARE(f.Text(), QStringLiteral("Hello"));
    while (f.CanRedo())
        f.Redo();
    QCOMPARE(f.Text(), text);
    QCOMPARE(f.GetObjectCount(), 1);
    QCOMPARE(f.GetObject(0).Attribute(), readRecord);
    QCOMPARE(placeholderindex(f.GetObject(0).Picture()), 2);
}

void TestInsertR::centredTagStandsMidColumn()
{
    qzwg &f = *m_column;
    f.setText(QStringLiteral("Good evening."));
    f.setSelStart(f.Length());
    scriptglobals::doinsertr(nullptr, QStringLiteral("SOT"), &f, QString());
    f.puttext(QStringLiteral("More words "));
    scriptglobals::doinsertr(nullptr, QStringLiteral("FONT"), &f, QString());
    f.puttext(QStringLiteral("after the font."));
    const QImage shot = f.grab().toImage();
    shot.save(TestFiles::outputDir() + QStringLiteral("/insertr-column.png"));

    const VovuRudirObject sot = f.GetObject(0);
    const int middle = f.CharPosToXY(sot.Offset()).x() + sot.Picture().width() / 2;
    QVERIFY2(qAbs(middle - (f.viewport()->x() + f.viewport()->width() / 2)) <= 2,
             qPrintable(QString::number(middle)));
    const QPoint inside = f.CharPosToXY(sot.Offset()) + QPoint(3, 3);
    QCOMPARE(shot.pixelColor(inside), scriptglobals::mytagpics.at(5).pixelColor(0, 0));
}

QTEST_MAIN(TestInsertR)
#include "tst_insertr.moc"
