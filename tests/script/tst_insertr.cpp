/*
 * Tests doinsertr, which puts an event tag into the right column at the caret or over the
 * selection. Each test gets a fresh 400 by 300 shown Column, a qzwg that logs each text change
 * along with the insertion flag's state. The setmarked and marked helpers write and read text with
 * the caret or selection marked inline. Table rows check, for each word and record, the resulting
 * text, the tag's attribute, its placeholder picture index, its paragraph alignment, and whether
 * styles at the caret return to the defaults. Further tests cover when a line end goes before the
 * tag, which changes count as inserting, undo and redo of a tag, and where a centred tag is drawn.
 */
#include "editor/qzwg.h"
#include "foundation/scriptglobals.h"
#include "script/scriptdocument.h"
#include "script/textsurface.h"
#include "support/placeholdertags.h"
#include "textcontrol/vovurudirinsert.h"

#include <QtTest>

namespace {

const QString V = QStringLiteral("\uFFFC"); // an event tag in the text

// Records doinsertr builds for new tags, one per known word. V/O, SOT and PKG carry an empty clip,
// BOX has a starttime instead of a duration, and PKG is followed by a FONT event.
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
const QString fontTemplate =
    QStringLiteral("<tarvoobj><tarvoobj><type>FONT</type></tarvoobj></tarvoobj>");
const QString anchorTemplate =
    QStringLiteral("<tarvoobj><tarvoobj><type>ANCHOR</type></tarvoobj></tarvoobj>");
const QString remoteTemplate =
    QStringLiteral("<tarvoobj><tarvoobj><type>REMOTE</type></tarvoobj></tarvoobj>");
const QString dveTemplate =
    QStringLiteral("<tarvoobj><tarvoobj><type>DVE</type></tarvoobj></tarvoobj>");

// A record as read from a script: a notes run and an SOT event with a clip path. Rows pass it with
// several words to show a given record is kept as it is.
const QString readRecord = QStringLiteral(
    "<tarvoobj><tarvotext><text>note</text></tarvotext><tarvoobj><type>SOT</type><clip>"
    "<path>/clips/a.mov</path></clip></tarvoobj></tarvoobj>");
// A record holding notes and no event.
const QString notesOnly =
    QStringLiteral("<tarvoobj><tarvotext><text>kept notes</text></tarvotext></tarvoobj>");

// Logs each text change with whether an insertion was filling the column.
class Column : public qzwg
{
public:
    // Each entry reads "offset delta state", for example "5 1 inserting".
    QStringList changes;

protected:
    void TextChange(int offset, int delta) override
    {
        changes << QStringLiteral("%1 %2 %3")
                       .arg(offset)
                       .arg(delta)
                       .arg(scriptDocument()->doinginsert() ? QStringLiteral("inserting")
                                                            : QStringLiteral("typing"));
    }
};

// Sets the text and the selection from a text with "|" (the caret) or "[...]".
void setmarked(VovuRudir &field, QString text)
{
    // A '[' marks a selection: both brackets are removed and the length counts what lay between
    // them. For example, "Hello [world]" gives start 6 and length 5.
    qsizetype start = text.indexOf(QLatin1Char('['));
    qsizetype length = 0;
    if (start >= 0) {
        text.remove(start, 1);
        length = text.indexOf(QLatin1Char(']')) - start;
        text.remove(start + length, 1);
    } else {
        // Otherwise '|' marks the caret. Without any mark, start stays -1 and the caret goes to
        // the end.
        start = text.indexOf(QLatin1Char('|'));
        text.remove(QLatin1Char('|'));
    }
    field.setText(text);
    field.setSelStart(start < 0 ? field.Length() : int(start));
    field.setSelLength(int(length));
}

// The text with "|" at the caret, or without a mark when the caret is at the end.
QString marked(const VovuRudir &field)
{
    QString text = field.Text();
    // A selection left after an insertion makes the comparison fail with this text instead of
    // being hidden.
    if (field.SelLength() != 0)
        return QStringLiteral("selection left over");
    // A caret at the end gets no mark, so "Hello" with the caret at 5 reads back as "Hello".
    if (field.SelStart() != field.Length())
        text.insert(field.SelStart(), QLatin1Char('|'));
    return text;
}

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
    // Font id of DejaVu Serif. insertsEventTag applies it at the caret as a non-default font, to
    // check that insertion puts the default back.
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
    // The column starts in the default font; insertsEventTag later checks that TextFont is still
    // that font.
    m_column->setTextFont(scriptglobals::deffont, scriptglobals::deffontsize);
    m_column->resize(400, 300);
    m_column->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_column));
}

void TestInsertR::cleanup()
{
    delete m_column;
}

// Texts mark the caret with "|" and a selection with "[...]"; without a mark
// the caret is at the end.
void TestInsertR::insertsEventTag_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("attribute"); // empty: no tag inserted
    // picture is the placeholder index expected for the tag's picture; tagalign is the expected
    // pjst of the tag's paragraph.
    QTest::addColumn<int>("picture");
    QTest::addColumn<QString>("tagalign");

    const QString none;
    // After-texts that new SOT and PKG tags bring with them. Tags given a record get at most a
    // line end.
    const QString sotAfter = QStringLiteral("\n\nIN:\n\nOUT:...\n\n");
    const QString pkgAfter = QStringLiteral("\n\n\nOUT: cue?\n");
    // Records that are ill-formed, empty or hold an event with no type. The rows expect each of
    // them kept whole as the attribute.
    const QString oddRecord = QStringLiteral("<tarvoobj>&broken");
    const QString emptyTag = QStringLiteral("<tarvoobj></tarvoobj>");
    const QString typeless = QStringLiteral("<tarvoobj><tarvoobj><x/></tarvoobj></tarvoobj>");
    // Returning the row's QTestData lets the columns be streamed straight after the name.
    const auto row = [](const char *name) -> QTestData & { return QTest::newRow(name); };

    // New event tags in an empty text.
    row("new V/O") << "V/O" << none << none << V + "\n" << voTemplate << 2 << "cent";
    row("new FONT") << "FONT" << none << none << V + " " << fontTemplate << 0 << "left";
    row("new SOT") << "SOT" << none << none << V + sotAfter << sotTemplate << 5 << "cent";
    row("new BOX") << "BOX" << none << none << V + " " << boxTemplate << 0 << "left";
    row("new PKG") << "PKG" << none << none << V + pkgAfter << pkgTemplate << 4 << "cent";
    row("new ANCHOR") << "ANCHOR" << none << none << V + "\n" << anchorTemplate << 1 << "cent";
    row("new REMOTE") << "REMOTE" << none << none << V + "\n" << remoteTemplate << 9 << "cent";
    row("new DVE") << "DVE" << none << none << V + "\n" << dveTemplate << 10 << "cent";
    // Tags read or pasted with their record: no template, no after-text.
    row("read SOT") << "SOT" << none << readRecord << V + "\n" << readRecord << 5 << "cent";
    row("read PKG") << "PKG" << none << readRecord << V + "\n" << readRecord << 4 << "cent";
    // With a record, FONT and BOX get neither a space nor a line end after them.
    row("read FONT") << "FONT" << none << readRecord << V << readRecord << 0 << "left";
    row("read BOX") << "BOX" << none << readRecord << V << readRecord << 0 << "left";
    // ANCHOR with the SOT record still gets ANCHOR's picture and alignment, so the word, not the
    // record, picks them.
    row("picture follows the word") << "ANCHOR" << none << readRecord << V + "\n"
                                    << readRecord << 1 << "cent";
    row("ill-formed record kept") << "V/O" << none << oddRecord << V + "\n"
                                  << oddRecord << 2 << "cent";
    // With an empty word, a record of notes alone or an empty tag still becomes a left-aligned tag
    // with picture 11 and no after-text.
    row("notes without events") << "" << none << notesOnly << V << notesOnly << 11 << "left";
    row("empty tag record") << "" << none << emptyTag << V << emptyTag << 11 << "left";
    // Words in any case.
    row("Font") << "Font" << none << none << V + " " << fontTemplate << 0 << "left";
    row("font") << "font" << none << none << V + " " << fontTemplate << 0 << "left";
    row("Anchor") << "Anchor" << none << none << V + "\n" << anchorTemplate << 1 << "cent";
    // After text, within it and over a selection.
    row("V/O after a line") << "V/O"
                            << "Hello" << none << "Hello\n" + V + "\n"
                            << voTemplate << 2 << "cent";
    // FONT inside a line goes in at the caret with a space after it, and the caret ends after that
    // space: "Hello| world" becomes "Hello" + tag + " | world".
    row("FONT within a line") << "FONT"
                              << "Hello| world" << none << "Hello" + V + " | world" << fontTemplate
                              << 0 << "left";
    // The selection is removed first; "Hello " is left on the line, so ANCHOR then needs a line
    // end before it.
    row("ANCHOR over a selection") << "ANCHOR"
                                   << "Hello [world]" << none << "Hello \n" + V + "\n"
                                   << anchorTemplate << 1 << "cent";
    row("BOX over a selection") << "BOX"
                                << "Hello [world]" << none << "Hello " + V + " " << boxTemplate << 0
                                << "left";
    // Nothing.
    row("CANCEL") << "CANCEL"
                  << "Hello" << none << "Hello" << none << -1 << "";
    row("Package") << "Package"
                   << "Hello" << none << "Hello" << none << -1 << "";
    row("empty word") << ""
                      << "Hello" << none << "Hello" << none << -1 << "";
    // An empty word with XML that is not a tarvoobj record also inserts nothing.
    row("empty word, foreign XML") << ""
                                   << "Hello"
                                   << "<foo>bar</foo>"
                                   << "Hello" << none << -1 << "";
    // A record of no known kind is the user's work all the same: kept whole.
    row("empty word, event without type")
        << ""
        << "Hello" << typeless << "Hello" + V << typeless << 0 << "left";
    const QString wipe =
        QStringLiteral("<tarvoobj><tarvoobj><type>WIPE</type></tarvoobj></tarvoobj>");
    // An unknown word with a record of that unknown type keeps the record too, left-aligned with
    // picture 0.
    row("unknown event type") << "WIPE"
                              << "Hello" << wipe << "Hello" + V << wipe << 0 << "left";
}

void TestInsertR::insertsEventTag()
{
    QFETCH(QString, word);
    QFETCH(QString, before);
    QFETCH(QString, record);
    QFETCH(QString, after);
    QFETCH(QString, attribute);
    QFETCH(int, picture);
    QFETCH(QString, tagalign);

    qzwg &f = *m_column;
    setmarked(f, before);
    // Sets ftid, ptsz and bold through Style(-2, ...) to non-default values, so the checks after
    // the call show whether they were reset or left alone.
    VovuRudirStyledText style = f.Style();
    style.Style(-2, 0, QStringLiteral("ftid"), m_serif);
    style.Style(-2, 0, QStringLiteral("ptsz"), 30);
    style.Style(-2, 0, QStringLiteral("bold"), true);
    // The flag is set before the call; the check after it shows doinsertr clears the flag even
    // while this Filling lives.
    const ScriptDocument::Filling outer(f.scriptDocument());

    scriptglobals::doinsertr(nullptr, word, &f, record);

    QCOMPARE(f.scriptDocument()->doinginsert(), false);
    QCOMPARE(marked(f), after);
    // Rows with an empty attribute expect no object and the styles still as they were set.
    if (attribute.isEmpty()) {
        QCOMPARE(f.GetObjectCount(), 0);
        QCOMPARE(style.Style(-2, 0, QStringLiteral("ptsz")).toInt(), 30); // styles untouched
        QCOMPARE(style.Style(-2, 0, QStringLiteral("bold")).toBool(), true);
        return;
    }
    QCOMPARE(f.GetObjectCount(), 1);
    const VovuRudirObject tag = f.GetObject(0);
    // The tag's offset must be where its object character sits in the text.
    QCOMPARE(tag.Offset(), int(f.Text().indexOf(V)));
    QCOMPARE(tag.Attribute(), attribute);
    QCOMPARE(placeholderindex(tag.Picture()), picture);
    QCOMPARE(style.Style(tag.Offset(), 0, QStringLiteral("pjst")).toString(), tagalign);

    // The caret on a left-aligned line, typing in the defaults.
    QCOMPARE(style.Style(f.SelStart(), 0, QStringLiteral("pjst")).toString(),
             QStringLiteral("left"));
    // The caret styles must be back at the defaults: the default font and size, and bold off.
    QCOMPARE(style.Style(-2, 0, QStringLiteral("ftid")).toInt(), WGFontID(scriptglobals::deffont));
    QCOMPARE(style.Style(-2, 0, QStringLiteral("ptsz")).toInt(), scriptglobals::deffontsize);
    QCOMPARE(style.Style(-2, 0, QStringLiteral("bold")).toBool(), false);
    QCOMPARE(f.TextFont(), scriptglobals::deffont);
}

void TestInsertR::lineEndTestReadsLogicalLine_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("caret");
    QTest::addColumn<bool>("lineend");

    // lineend says whether a line end is expected before ANCHOR. Rows expect one only when the
    // caret's whole logical line holds three or more characters, wherever the caret is on it.
    QTest::newRow("five characters") << "Hello" << 5 << true;
    QTest::newRow("three characters") << "abc" << 3 << true;
    QTest::newRow("two characters") << "ab" << 2 << false;
    QTest::newRow("empty text") << "" << 0 << false;
    QTest::newRow("empty last line") << "Hello\n" << 6 << false;
    QTest::newRow("short last line") << "Hello\nab" << 8 << false;
    QTest::newRow("caret at the start of a long line") << "Hello" << 0 << true;
    QTest::newRow("short line above a long one") << "ab\nHello" << 2 << false;
    // Soft line ends (U+2028) end a logical line inside one paragraph.
    QTest::newRow("short line after a soft line end") << "Hello\u2028ab" << 8 << false;
    QTest::newRow("short line before a soft line end") << "ab\u2028Hello" << 2 << false;
    QTest::newRow("empty line after a soft line end") << "Hello\u2028" << 6 << false;
    // The caret at 4 is inside "cde", a three-character line, so a line end is expected.
    QTest::newRow("caret inside a three-character line") << "ab\u2028cde" << 4 << true;
    QTest::newRow("two characters between soft line ends") << "x\u2028ab\u2028y" << 4 << false;
    // Wraps at the field's width so that its last display line is "cc".
    QTest::newRow("wrapped line") << "aaaa bbbb cc" << 12 << true;
}

void TestInsertR::lineEndTestReadsLogicalLine()
{
    QFETCH(QString, before);
    QFETCH(int, caret);
    QFETCH(bool, lineend);

    qzwg &f = *m_column;
    // Wrapping at 60 pixels splits "aaaa bbbb cc" into display lines whose last one, "cc", is
    // short. The row still expects a line end, showing the rule reads the logical line.
    f.setLineWrapMode(QTextEdit::FixedPixelWidth);
    f.setLineWrapColumnOrWidth(60);
    f.setText(before);
    f.setSelStart(caret);
    // Confirms the wrapped row's premise, so that a wider layout cannot make it pass for the wrong
    // reason.
    if (before == QLatin1String("aaaa bbbb cc")) {
        const VovuRudirLine line = f.LineRangeAtIndex(f.LineNumAtCharPos(caret));
        QVERIFY2(line.EndPos - line.StartPos <= 2, "the last display line should be short");
    }

    scriptglobals::doinsertr(nullptr, QStringLiteral("ANCHOR"), &f, QString());

    // ANCHOR always gets a line end after it, and one before it only when lineend is set.
    const QString tagline = (lineend ? QStringLiteral("\n") : QString()) + V + QStringLiteral("\n");
    // The expected text has soft line ends as \n, since the test expects Text() to return them
    // that way. The tag line is then spliced in at caret.
    const QString text = QString(before).replace(QChar::LineSeparator, QLatin1Char('\n'));
    QCOMPARE(f.Text(), text.left(caret) + tagline + text.mid(caret));
}

void TestInsertR::flagMakesFollowingTextTyping()
{
    Column &f = *m_column;
    f.setText(QStringLiteral("Hello"));
    f.setSelStart(5);
    // The log is cleared so that only changes made by the insertion are inspected.
    f.changes.clear();

    scriptglobals::doinsertr(nullptr, QStringLiteral("ANCHOR"), &f, QString());

    // Line end before the tag and the tag itself while inserting; the line end
    // after the tag as typing, so the window lays out the new tag's field.
    QVERIFY(f.changes.contains(QStringLiteral("5 1 inserting")));
    QVERIFY(f.changes.contains(QStringLiteral("6 1 inserting")));
    QVERIFY(f.changes.contains(QStringLiteral("7 1 typing")));
    // Every change logged before the tag's own change must also be inserting, so no typing change
    // comes before the tag.
    const int tag = int(f.changes.indexOf(QStringLiteral("6 1 inserting")));
    for (int i = 0; i < tag; ++i)
        QVERIFY2(f.changes.at(i).endsWith(QLatin1String("inserting")), qPrintable(f.changes.at(i)));
}

void TestInsertR::undoTakesTagBackWithRecord()
{
    qzwg &f = *m_column;
    f.setText(QStringLiteral("Hello"));
    // Clearing the stacks makes the undo loop stop at "Hello", so it only unwinds the insertion.
    f.document()->clearUndoRedoStacks();
    f.setSelStart(5);
    scriptglobals::doinsertr(nullptr, QStringLiteral("V/O"), &f, QString());
    f.GetObject(0).setAttribute(readRecord); // outside the history: the object keeps it
    const QString text = f.Text();

    // Undo fully, then redo fully. The restored object must keep readRecord, set outside the
    // history, and keep the V/O picture index 2.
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
    // Text after the SOT, then a FONT on the same later line, so the SOT is laid out among other
    // content before the shot.
    f.puttext(QStringLiteral("More words "));
    scriptglobals::doinsertr(nullptr, QStringLiteral("FONT"), &f, QString());
    f.puttext(QStringLiteral("after the font."));
    const QImage shot = f.grab().toImage();

    const VovuRudirObject sot = f.GetObject(0);
    // middle is the tag's left x plus half its picture width; it must lie within 2 pixels of the
    // viewport's horizontal centre.
    const int middle = f.CharPosToXY(sot.Offset()).x() + sot.Picture().width() / 2;
    QVERIFY2(qAbs(middle - (f.viewport()->x() + f.viewport()->width() / 2)) <= 2,
             qPrintable(QString::number(middle)));
    const QPoint inside = f.CharPosToXY(sot.Offset()) + QPoint(3, 3);
    // A pixel 3 in from the tag's top-left corner must match the top-left pixel of mytagpics entry
    // 5, the SOT picture index from the table.
    QCOMPARE(shot.pixelColor(inside), scriptglobals::mytagpics.at(5).pixelColor(0, 0));
}

QTEST_MAIN(TestInsertR)
#include "tst_insertr.moc"
