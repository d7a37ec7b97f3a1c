/*
 * Tests doinsertl, which inserts an event into the left field of a right-column tag. Each test
 * starts from a column holding one new V/O tag and a shown left field rendered from it, so the
 * field's object 0 carries the V/O event and the column's object 0 carries the tag's whole record.
 * A test calls doinsertl with a word and an optional record, then compares the field's text,
 * objects and caret with the column's record. That record must list the field's events and typed
 * runs in field order inside one outer tarvoobj. Some tests hold a ScriptDocument::Filling across
 * the call to show that doinsertl leaves the insertion flag cleared even while the Filling is
 * still alive.
 */
#include "editor/qzwg.h"
#include "foundation/scriptglobals.h"
#include "script/scriptdocument.h"
#include "script/textsurface.h"
#include "support/leftfieldfixture.h"
#include "support/placeholdertags.h"
#include "support/scriptbits.h"
#include "textcontrol/vovurudirinsert.h"
#include "videocolumn/leftfield.h"
#include "videocolumn/leftinsertion.h"

#include <QtTest>

namespace {

// Event records that a FONT or BOX word produces in the left field, with no clip part; the tests
// expect them appended after the V/O event in the tag's record.
const QString fontEvent = QStringLiteral("<tarvoobj><type>FONT</type></tarvoobj>");
const QString boxEvent = QStringLiteral("<tarvoobj><type>BOX</type></tarvoobj>");

} // namespace

class TestInsertL : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void newEventAfterBox_data();
    void newEventAfterBox();
    void unstoredNotesStay_data();
    void unstoredNotesStay();
    void pastedRecordKept();
    void otherWordsInsertNothing();

private:
    // voEvent reads the field's first object, which is the tag's main event. tagrecord reads the
    // column tag's record, which should wrap every event of the field in one outer tarvoobj.
    QString voEvent() const { return m_field->GetObject(0).Attribute(); }
    QString tagrecord() const { return m_column->GetObject(0).Attribute(); }

    qzwg *m_column = nullptr;
    leftfield *m_field = nullptr;
};

void TestInsertL::initTestCase()
{
    // The font and size are fixed once, so the picture widths and field heights compared below
    // come out the same on each run.
    scriptglobals::deffont = QStringLiteral("DejaVu Sans");
    scriptglobals::deffontsize = 16;
    fillplaceholdertags();
}

// A right column with a new V/O event tag, and its left field showing it.
void TestInsertL::init()
{
    m_column = new qzwg;
    // An empty record makes doinsertr build a new V/O tag, so the column's object 0 is the tag
    // every test works on.
    scriptglobals::doinsertr(nullptr, QStringLiteral("V/O"), m_column, QString());
    m_field = newleftfieldfor(m_column);
    m_field->show();
    // The field is rendered only after it is exposed, so it has its shown size when the width and
    // height checks run.
    QVERIFY(QTest::qWaitForWindowExposed(m_field));
    m_field->renderfromparent();
    // Every test relies on this starting point: one object, whose attribute begins with the V/O
    // event and its clip.
    QCOMPARE(m_field->GetObjectCount(), 1);
    QVERIFY(voEvent().startsWith(QLatin1String("<tarvoobj><type>V/O</type><clip>")));
}

void TestInsertL::cleanup()
{
    delete m_field;
    delete m_column;
}

void TestInsertL::newEventAfterBox_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("event");
    // Words in several cases map to the same event, so each row checks that word matching ignores
    // case.
    QTest::newRow("Font") << "Font" << fontEvent;
    QTest::newRow("FONT") << "FONT" << fontEvent;
    QTest::newRow("font") << "font" << fontEvent;
    QTest::newRow("Box") << "Box" << boxEvent;
    QTest::newRow("BOX") << "BOX" << boxEvent;
}

void TestInsertL::newEventAfterBox()
{
    QFETCH(QString, word);
    QFETCH(QString, event);
    // Caret 1 sits just after the V/O event's object character, so the new event follows it.
    m_field->setSelStart(1);
    // The Filling sets the insertion flag before the call; the check after the call shows
    // doinsertl clears it anyway.
    const ScriptDocument::Filling outer(m_field->scriptDocument());

    scriptglobals::doinsertl(nullptr, word, m_field, QString());

    QCOMPARE(m_field->scriptDocument()->doinginsert(), false);
    // The record becomes the outer tarvoobj holding the V/O event and then the new event, for
    // example "<tarvoobj>" + V/O event + fontEvent + "</tarvoobj>".
    QCOMPARE(tagrecord(),
             QStringLiteral("<tarvoobj>") + voEvent() + event + QStringLiteral("</tarvoobj>"));
    // Two object characters: the V/O event at offset 0 and the new event at offset 1.
    QCOMPARE(m_field->Text(), QStringLiteral("\uFFFC\uFFFC"));
    QCOMPARE(m_field->GetObject(1).Attribute(), event);
    // The placeholder gave way to the event box at the field's width.
    QCOMPARE(placeholderindex(m_field->GetObject(1).Picture()), -1);
    // 245 is the field's width of 250 less 5, matching the "same width" row of unstoredNotesStay.
    QCOMPARE(m_field->GetObject(1).Picture().width(), 245);
    QCOMPARE(m_field->SelStart(), 2);
    // The field grows 30 pixels past destinationheight to make room for the event box.
    QCOMPARE(m_field->height(), m_field->destinationheight + 30);
}

void TestInsertL::unstoredNotesStay_data()
{
    QTest::addColumn<int>("width"); // the field's width at the insertion
    // At 250 the box picture is 245 wide. At 320, set after typing, it is 315, so the picture
    // follows the field's width at insertion time.
    QTest::newRow("same width") << 250;
    QTest::newRow("width changed while typing") << 320;
}

void TestInsertL::unstoredNotesStay()
{
    QFETCH(int, width);
    m_field->setFocus();
    m_field->setSelStart(1);
    // The typed text holds <, > and &, so the record has to escape them. At this point the typed
    // text is only in the field.
    QTest::keyClicks(m_field, QStringLiteral("a <note> & more"));
    m_field->resize(width, m_field->height());

    scriptglobals::doinsertl(nullptr, QStringLiteral("Box"), m_field, QString());

    // The caret after the 15 typed characters is 1 + 15 = 16, so the box's object character goes
    // at 16 and the caret ends at 17.
    QCOMPARE(m_field->Text(), QStringLiteral("\uFFFCa <note> & more\uFFFC"));
    // The typed words enter the record as one escaped run, placed between the V/O event and the
    // box event in field order.
    QCOMPARE(tagrecord(), QStringLiteral("<tarvoobj>") + voEvent() +
                              run(QStringLiteral("a &lt;note&gt; &amp; more")) + boxEvent +
                              QStringLiteral("</tarvoobj>"));
    QCOMPARE(m_field->GetObject(1).Picture().width(), width - 5);
    QCOMPARE(m_field->SelStart(), 17);
}

void TestInsertL::pastedRecordKept()
{
    const QString pasted = QStringLiteral(
        "<tarvoobj><type>FONT</type><time>1:_0</time><template>0</template><field><number>0"
        "</number><text>Hi &amp; bye</text></field></tarvoobj>");
    const QString vo = voEvent();
    // Asked for before the tag's main event, it goes after it: the tag keeps its kind.
    m_field->setSelStart(0);
    // A non-empty record is inserted exactly as given rather than built from the word.
    scriptglobals::doinsertl(nullptr, QStringLiteral("FONT"), m_field, pasted);
    QCOMPARE(tagrecord(),
             QStringLiteral("<tarvoobj>") + vo + pasted + QStringLiteral("</tarvoobj>"));
    // The new object is at index 1, although the caret was at 0, and its attribute is the pasted
    // record unchanged.
    QCOMPARE(m_field->GetObject(1).Attribute(), pasted);
    QCOMPARE(m_field->SelStart(), 2);
}

void TestInsertL::otherWordsInsertNothing()
{
    // V/O is not a word doinsertl acts on. The text keeps its one object character, the record
    // stays the same, and the flag is still cleared.
    const QString before = tagrecord();
    const ScriptDocument::Filling outer(m_field->scriptDocument());
    scriptglobals::doinsertl(nullptr, QStringLiteral("V/O"), m_field, QString());
    QCOMPARE(m_field->scriptDocument()->doinginsert(), false);
    QCOMPARE(m_field->Text(), QStringLiteral("\uFFFC"));
    QCOMPARE(tagrecord(), before);
}

QTEST_MAIN(TestInsertL)
#include "tst_insertl.moc"
