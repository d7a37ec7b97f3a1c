/*
 * Tests copy, cut and paste of script text as XML between the right column, a qzwg, and a left
 * field that shows one event box of a column tag. init builds both widgets fresh for each test:
 * the column holds one V/O tag, and the left field renders that tag's V/O record. cleanup deletes
 * them again. Copy and cut go through cutcopyasxml and paste through pastexmlclip, while
 * FakeDialogs records each message or box instead of showing it. Each test compares the text,
 * which holds one object character per inserted object, the records those objects hold as read by
 * attributes, and the dialogs that were raised.
 */
#include "editor/fieldclipboard.h"
#include "editor/qzwg.h"
#include "foundation/scriptglobals.h"
#include "script/clipboard.h"
#include "script/scriptdocument.h"
#include "script/textsurface.h"
#include "script/xmlhelpers.h"
#include "support/fakedialogs.h"
#include "support/leftfieldfixture.h"
#include "support/logcapture.h"
#include "support/placeholdertags.h"
#include "support/scriptbits.h"
#include "textcontrol/vovurudirinsert.h"
#include "videocolumn/leftfield.h"

#include <QtTest>

namespace {

// Each inserted object appears in Text() as this one character, so expected texts put obj wherever
// a tag or box sits.
const QChar obj = QChar::ObjectReplacementCharacter;

// Event records as they are stored in the left field; font and box carry escaped characters so
// that copies and pastes can show whether the escaping survives.
const QString vo = QStringLiteral(
    "<tarvoobj><type>V/O</type><clip><name>a.mov</name><duration>0:10</duration></clip>"
    "</tarvoobj>");
const QString sot = QStringLiteral("<tarvoobj><type>SOT</type><note>x</note></tarvoobj>");
const QString pkg = QStringLiteral("<tarvoobj><type>PKG</type></tarvoobj>");
const QString font = QStringLiteral(
    "<tarvoobj><type>FONT</type><time>0:05</time><template>0</template><field><number>0"
    "</number><text>Jo &amp; Al</text></field></tarvoobj>");
const QString box =
    QStringLiteral("<tarvoobj><type>BOX</type><clip><note>a &lt; b</note></clip></tarvoobj>");
// The exact box text expected once for each record the left field refuses; pasteLeft compares the
// list of boxes against that many copies of it.
const QString leftmessage = QStringLiteral(
    "The clipboard contains an object that cannot be put in the left hand column...it will be "
    "ignored.");

// Puts text and objects in order: "@" marks an object whose attribute follows.
void fill(VovuRudir &field, const QStringList &items)
{
    for (const QString &item : items) {
        // An item of "@" alone inserts an object with an empty attribute; "@not xml" inserts one
        // whose attribute is not XML.
        if (item.startsWith(QLatin1Char('@')))
            field.InsertObject(scriptglobals::mytagpics.at(0)).setAttribute(item.mid(1));
        else
            field.setSelText(item);
    }
}

} // namespace

class TestClipboard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void copy_data();
    void copy();
    void cutDeletesSelectionOnly_data();
    void cutDeletesSelectionOnly();
    void pasteRight_data();
    void pasteRight();
    void pasteLeft_data();
    void pasteLeft();
    void copiedTextComesBack_data();
    void copiedTextComesBack();
    void deepXmlIsRefused_data();
    void deepXmlIsRefused();

private:
    // Returns the column for "right" and the left field for any other kind.
    VovuRudir *field(const QString &kind) const;

    qzwg *m_column = nullptr;
    leftfield *m_field = nullptr;
    FakeDialogs *m_dialogs = nullptr;
    LogCapture m_log; // the fields' size lines
};

void TestClipboard::initTestCase()
{
    // Set before any field is built, so every widget made in init uses this font and size.
    scriptglobals::deffont = QStringLiteral("DejaVu Sans");
    scriptglobals::deffontsize = 16;
    fillplaceholdertags();
}

// A right column holding one V/O event tag, and beside it the tag's left
// field showing the tag's V/O event box.
void TestClipboard::init()
{
    m_dialogs = new FakeDialogs;
    m_column = new qzwg;
    m_column->resize(400, 300);
    // Puts one V/O tag into the column; pasteRight's starting text is this tag's object and its
    // line end.
    scriptglobals::doinsertr(nullptr, QStringLiteral("V/O"), m_column, tag(vo));
    m_field = newleftfieldfor(m_column);
    m_field->show();
    // Waits until the field is on screen before rendering it from its parent tag.
    QVERIFY(QTest::qWaitForWindowExposed(m_field));
    m_field->renderfromparent();
    // The left field holds the bare V/O record, not the record wrapped as a tag.
    QCOMPARE(attributes(*m_field), QStringList{vo});
}

void TestClipboard::cleanup()
{
    // The field is deleted before the column it was made for.
    delete m_field;
    delete m_column;
    delete m_dialogs;
}

VovuRudir *TestClipboard::field(const QString &kind) const
{
    if (kind == QLatin1String("right"))
        return m_column;
    return m_field;
}

void TestClipboard::copy_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("xml");

    // Positions: a0 b1 T1@2 c3 d4 LF5 T2@6 T3@7 e8 <9 &10 >11 f12
    const QString t1 = tag(vo);
    // A tag whose record is a notes run followed by the FONT event.
    const QString t2 = tag(run("note") + font);
    const QString t3 = tag(sot);
    const QStringList right{"ab", "@" + t1, "cd\n", "@" + t2, "@" + t3, "e<&>f"};
    // An empty selection still yields the envelope, built here by clip("").
    QTest::newRow("empty selection") << "right" << right << 3 << 0 << clip("");
    QTest::newRow("text only") << "right" << right << 0 << 2 << clip(run("ab"));
    QTest::newRow("begins at a tag") << "right" << right << 2 << 3 << clip(t1 + run("cd"));
    QTest::newRow("ends just before a tag, line end kept")
        << "right" << right << 3 << 3 << clip(run("cd\n"));
    QTest::newRow("ends just after a tag") << "right" << right << 1 << 2 << clip(run("b") + t1);
    QTest::newRow("one tag alone") << "right" << right << 6 << 1 << clip(t2);
    // Start 5, length 3 covers the line end at 5 and the tags at 6 and 7.
    QTest::newRow("adjacent tags") << "right" << right << 5 << 3 << clip(run("\n") + t2 + t3);
    QTest::newRow("around tags") << "right" << right << 1 << 8
                                 << clip(run("b") + t1 + run("cd\n") + t2 + t3 + run("e"));
    // Positions 7 to 12: T3, then "e<&>f", whose three markup characters come out as entities.
    QTest::newRow("entities escaped, last run too")
        << "right" << right << 7 << 6 << clip(t3 + run("e&lt;&amp;&gt;f"));
    QTest::newRow("everything") << "right" << right << 0 << 13
                                << clip(run("ab") + t1 + run("cd\n") + t2 + t3 +
                                        run("e&lt;&amp;&gt;f"));

    // With the emoji counted as two UTF-16 units, this text is 23 positions long, the length the
    // next row selects.
    const QStringList typed{"&lt; &amp;amp; \\ \" ' \U0001F600"};
    // Typed entities are text, so their ampersands are escaped once more and "&lt;" comes back out
    // as "&amp;lt;".
    QTest::newRow("entities typed as text")
        << "right" << typed << 0 << 23 << clip(run("&amp;lt; &amp;amp;amp; \\ \" ' \U0001F600"));

    // The bell and escape never reach the field, so the text is "ab\tc" (4 positions), then the
    // tag, then nothing for "\x01\x1f", then t3: 6 positions in all. The record's "be\all" comes
    // out as "bell", and the tab stays.
    const QStringList control{"a\ab\tc\x1b", "@" + tag(run("be\all") + sot), "\x01\x1f", "@" + t3};
    // Typed control characters never come in; a record's go on the way out.
    QTest::newRow("control characters removed from runs and records")
        << "right" << control << 0 << 6 << clip(run("ab\tc") + tag(run("bell") + sot) + t3);

    const QStringList empties{"x", "@", "y", "@not xml", "z"};
    // Objects whose attribute is empty or not XML leave only the three runs.
    QTest::newRow("objects without XML add nothing")
        << "right" << empties << 0 << 5 << clip(run("x") + run("y") + run("z"));

    // The left field holds its V/O box at 0; these go after it.
    const QStringList left{"note\n", "@" + font, "@" + box, " & more"};
    QTest::newRow("left: notes and adjacent boxes")
        << "left" << left << 0 << 15 << clip(vo + run("note\n") + font + box + run(" &amp; more"));
    QTest::newRow("left: one box") << "left" << left << 7 << 1 << clip(box);
    QTest::newRow("left: inside the notes") << "left" << left << 2 << 2 << clip(run("ot"));
    // Box at 7 and " & " at 8 to 10.
    QTest::newRow("left: from a box into the notes")
        << "left" << left << 7 << 4 << clip(box + run(" &amp; "));
}

void TestClipboard::copy()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, items);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, xml);
    VovuRudir *target = field(kind);
    // Only the column is emptied; the left field keeps its V/O box at 0, and the rows' positions
    // count from that box.
    if (kind == QLatin1String("right"))
        target->setText(QString());
    // Puts the caret at the end, so fill appends the items after whatever the field already holds.
    target->setSelStart(target->Length());
    fill(*target, items);
    const QString before = target->Text();
    const QStringList records = attributes(*target);
    target->setSelStart(start);
    target->setSelLength(length);

    QCOMPARE(scriptglobals::cutcopyasxml(target, false), xml);

    // Copying leaves the text, the records and the selection exactly as they were.
    QCOMPARE(target->Text(), before);
    QCOMPARE(attributes(*target), records);
    QCOMPARE(target->SelStart(), start);
    QCOMPARE(target->SelLength(), length);
    QVERIFY(scriptglobals::isitxml(xml));
}

void TestClipboard::cutDeletesSelectionOnly_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("records");

    // Filled with x0, the V/O tag at 1, y2, the FONT tag at 3 and z4, with the same items one
    // place later in the left field, after its box.
    QTest::newRow("empty selection")
        << "right" << 1 << 0 << clip("") << QString("x%1y%2z").arg(obj).arg(obj)
        << QStringList{tag(vo), tag(font)};
    QTest::newRow("one tag") << "right" << 1 << 1 << clip(tag(vo)) << QString("xy%1z").arg(obj)
                             << QStringList{tag(font)};
    QTest::newRow("text and tags")
        << "right" << 0 << 4 << clip(run("x") + tag(vo) + run("y") + tag(font)) << QString("z")
        << QStringList();
    // In the left field, positions 1 to 3 are x, the V/O tag and y; what remains is the V/O box,
    // the FONT tag and z.
    QTest::newRow("left: box and notes")
        << "left" << 1 << 3 << clip(run("x") + tag(vo) + run("y"))
        << QString("%1%2z").arg(obj).arg(obj) << QStringList{vo, tag(font)};
}

// Cut deletes what it copied and nothing else; undo brings the objects back
// with their records.
void TestClipboard::cutDeletesSelectionOnly()
{
    QFETCH(QString, kind);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, xml);
    QFETCH(QString, text);
    QFETCH(QStringList, records);
    VovuRudir *target = field(kind);
    if (kind == QLatin1String("right"))
        target->setText(QString());
    target->setSelStart(target->Length());
    fill(*target, {"x", "@" + tag(vo), "y", "@" + tag(font), "z"});
    const QString before = target->Text();
    const QStringList beforerecords = attributes(*target);
    target->setSelStart(start);
    target->setSelLength(length);

    QCOMPARE(scriptglobals::cutcopyasxml(target, true), xml);

    QCOMPARE(target->Text(), text);
    QCOMPARE(attributes(*target), records);
    QCOMPARE(target->SelStart(), start);
    // Undo is checked only when the cut removed something.
    if (length > 0) {
        target->Undo();
        QCOMPARE(target->Text(), before);
        QCOMPARE(attributes(*target), beforerecords);
    }
}

void TestClipboard::pasteRight_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("records");

    // Rows that return false must leave exactly this text and record.
    const QString empty = QString(obj) + "\n"; // the column's V/O tag and its line end
    const QStringList none{tag(vo)};
    QTest::newRow("plain text") << "Hello world" << false << empty << none;
    QTest::newRow("empty text") << "" << false << empty << none;
    QTest::newRow("not XML") << "<tarvoscript>a < b</tarvoscript>" << false << empty << none;
    QTest::newRow("XML of another root") << "<html><body><tarvotext><text>x</text></tarvotext>"
                                            "</body></html>"
                                         << false << empty << none;
    QTest::newRow("bare element holding text") << "<note>plain</note>" << false << empty << none;
    // An empty envelope counts as a paste and returns true, though it adds nothing.
    QTest::newRow("empty envelope") << clip("") << true << empty << none;
    // Entities are decoded once, so "&amp;amp;" arrives as the text "&amp;".
    QTest::newRow("text run, entities decoded once")
        << clip(run("a &lt;b&gt; &amp;amp; \\ &quot;'")) << true << empty + "a <b> &amp; \\ \"'"
        << none;
    // The root and item names match in any letter case; stray text and comments between items add
    // nothing.
    QTest::newRow("root in other letter case, text between items ignored")
        << "<TarvoScript>stray<TARVOTEXT><text>x</text></TARVOTEXT><!-- c --></TarvoScript>" << true
        << empty + "x" << none;
    // The pasted tag gets a line end on each side: "Hello\n", the tag's object, then "\nWorld".
    QTest::newRow("text, V/O tag, text")
        << clip(run("Hello") + tag(vo) + run("World")) << true
        << empty + "Hello\n" + obj + "\nWorld" << QStringList{tag(vo), tag(vo)};
    // Where the neighbouring run already has the line end, none is added, so the two tags are
    // separated by a single "\n".
    QTest::newRow("adjacent tags with their own line ends and centring")
        << clip(run("ab\n") + tag(sot) + tag(font) + run("\nc")) << true
        << empty + "ab\n" + obj + "\n" + obj + "\nc" << QStringList{tag(vo), tag(sot), tag(font)};
    // A bare FONT record, as the left field copies it, becomes one new tag whose record is that
    // event wrapped with tag().
    QTest::newRow("FONT event from a left field: one event of a new tag")
        << clip(font) << true << empty + obj << QStringList{tag(vo), tag(font)};
    QTest::newRow("V/O event from a left field") << clip(vo) << true << empty + obj + "\n"
                                                 << QStringList{tag(vo), tag(vo)};
    QTest::newRow("tag with notes only: NOTES tag")
        << clip(tag(run("just notes"))) << true << empty + obj
        << QStringList{tag(vo), tag(run("just notes"))};
    // The empty <name/> element is expected back in the stored record as an open and a close tag.
    QTest::newRow("empty elements keep their written form")
        << clip(tag("<tarvoobj><type>BOX</type><clip><name/></clip></tarvoobj>")) << true
        << empty + obj
        << QStringList{tag(vo),
                       tag("<tarvoobj><type>BOX</type><clip><name></name></clip></tarvoobj>")};
    QTest::newRow("unknown type kept whole")
        << clip(run("a") + tag("<tarvoobj><type>WEATHER</type></tarvoobj>") + run("b")) << true
        << empty + "a" + obj + "b"
        << QStringList{tag(vo), tag("<tarvoobj><type>WEATHER</type></tarvoobj>")};
    // The unknown <p> element is dropped, but the run after it is still pasted.
    QTest::newRow("foreign element inserts nothing")
        << clip("<p>x</p>" + run("b")) << true << empty + "b" << none;
}

void TestClipboard::pasteRight()
{
    QFETCH(QString, clipboard);
    QFETCH(bool, result);
    QFETCH(QString, text);
    QFETCH(QStringList, records);
    // The paste goes in at the end, after the V/O tag's line end.
    m_column->setSelStart(m_column->Length());

    QCOMPARE(scriptglobals::pastexmlclip(m_column, clipboard), result);

    QCOMPARE(m_column->Text(), text);
    QCOMPARE(attributes(*m_column), records);
    QVERIFY(m_dialogs->boxes.isEmpty());
    QVERIFY(m_dialogs->messages.isEmpty());
    // The document's insert flag must be cleared once the paste returns.
    QCOMPARE(m_column->scriptDocument()->doinginsert(), false);
}

void TestClipboard::pasteLeft_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<int>("messages");

    // The left field's text before any paste: its V/O box alone.
    const QString voonly = QString(obj);
    QTest::newRow("plain text") << "Hello" << false << voonly << QStringList{vo} << 0;
    QTest::newRow("not XML") << "a & b" << false << voonly << QStringList{vo} << 0;
    QTest::newRow("XML of another root") << "<root><tarvoobj><type>FONT</type></tarvoobj></root>"
                                         << false << voonly << QStringList{vo} << 0;
    QTest::newRow("text run") << clip(run("a\nb &amp; \\")) << true << voonly + "a\nb & \\"
                              << QStringList{vo} << 0;
    QTest::newRow("FONT event") << clip(font) << true << voonly + obj << QStringList{vo, font} << 0;
    QTest::newRow("BOX event") << clip(box) << true << voonly + obj << QStringList{vo, box} << 0;
    // The V/O record is refused with one box, while the run and the FONT record are still pasted.
    QTest::newRow("text, V/O refused, FONT")
        << clip(run("a") + vo + font) << true << voonly + "a" + obj << QStringList{vo, font} << 1;
    // SOT, PKG and a record with no type are each refused, which gives three boxes.
    QTest::newRow("each refused record has its message")
        << clip(sot + pkg + "<tarvoobj><foo/></tarvoobj>") << true << voonly << QStringList{vo}
        << 3;
    // The tag's contents are unpacked in place; the doubled backslash written in its notes run
    // arrives as one backslash.
    QTest::newRow("tag from the right column: notes and FONT, V/O refused")
        << clip(tag(run("n\\\\1") + vo + font + run("n2"))) << true << voonly + "n\\1" + obj + "n2"
        << QStringList{vo, font} << 1;
    // An empty tag record adds nothing and raises no box.
    QTest::newRow("empty tag record") << clip(tag("")) << true << voonly << QStringList{vo} << 0;
}

void TestClipboard::pasteLeft()
{
    QFETCH(QString, clipboard);
    QFETCH(bool, result);
    QFETCH(QString, text);
    QFETCH(QStringList, records);
    QFETCH(int, messages);
    // Inserts just after the field's V/O box at 0.
    m_field->setSelStart(1);

    QCOMPARE(scriptglobals::pastexmlclip(m_field, clipboard), result);

    QCOMPARE(m_field->Text(), text);
    QCOMPARE(attributes(*m_field), records);
    QCOMPARE(m_dialogs->boxes, QStringList(messages, leftmessage));
    QVERIFY(m_dialogs->messages.isEmpty());
    QCOMPARE(m_field->scriptDocument()->doinginsert(), false);
    // What the field shows is in its event tag.
    leftfield shown;
    // A second field built on the same parent and event box re-reads the tag, showing that the
    // paste was written back into the event tag and not only into the first field's display.
    shown.parentwgobj = m_field->parentwgobj;
    shown.eventboxpicture = m_field->eventboxpicture;
    shown.renderfromparent();
    QCOMPARE(shown.Text(), text);
    QCOMPARE(attributes(shown), records);
}

void TestClipboard::copiedTextComesBack_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("markup characters") << "a<b>&c \"d\" 'e' \\f";
    QTest::newRow("entities typed as text") << "&lt; &amp; &quot; &#65;";
    QTest::newRow("line ends and tabs") << "one\n\ttwo\n\n";
    QTest::newRow("non-ASCII") << "Grüße, 東京 \U0001F600";
}

// A run copied from either column pastes back as the same text in both.
void TestClipboard::copiedTextComesBack()
{
    QFETCH(QString, typed);
    qzwg column;
    column.setText(typed);
    // The whole run is copied from the column and pasted into a fresh column, then into the left
    // field after its box.
    column.SelectAll();
    const QString xml = scriptglobals::cutcopyasxml(&column, false);

    qzwg other;
    QVERIFY(scriptglobals::pastexmlclip(&other, xml));
    QCOMPARE(other.Text(), typed);
    m_field->setSelStart(1);
    QVERIFY(scriptglobals::pastexmlclip(m_field, xml));
    QCOMPARE(m_field->Text(), QString(obj) + typed);
}

void TestClipboard::deepXmlIsRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("left field") << "left";
    QTest::newRow("right column") << "right";
}

// Any program can put XML nested far deeper than a script's on the
// clipboard: it is refused with a message before any of it is unpacked.
void TestClipboard::deepXmlIsRefused()
{
    QFETCH(QString, kind);
    VovuRudir *target = field(kind);
    const QString before = target->Text();
    // Each level adds a 10-character open tag and an 11-character close tag, so the clipboard text
    // is over four million characters long.
    const int depth = 200000;
    const QString deep = QStringLiteral("<tarvoobj>").repeated(depth) + "<type>FONT</type>" +
                         QStringLiteral("</tarvoobj>").repeated(depth);
    target->setSelStart(target->Length());

    // The paste still returns true even though nothing is inserted.
    QVERIFY(scriptglobals::pastexmlclip(target, clip(deep)));

    QCOMPARE(target->Text(), before);
    QCOMPARE(m_dialogs->messages.size(), 1);
    QCOMPARE(m_dialogs->messages.first().title, QString("Error Reading Clipboard"));
    QVERIFY(m_dialogs->boxes.isEmpty());
    // A record as deep as a script's still pastes.
    QVERIFY(scriptglobals::pastexmlclip(target, clip(tag(font))));
    QCOMPARE(target->Text(), before + obj);
}

// A full application, not a GUI-less one, because init shows the left field and waits for its
// window.
QTEST_MAIN(TestClipboard)
#include "tst_clipboard.moc"
