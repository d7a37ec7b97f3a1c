/*
 * Checks leftfield, the notes field bound to one tag of the column through parentwgobj. Typing
 * writes the tag's record at once, and renderfromparent rebuilds the text and event boxes from
 * that record. init builds a column with one V/O tag and an empty undo history, binds a field 250
 * wide to that tag, and replaces eventboxpicture with a stub. The stub records each width and
 * record in m_drawn and returns a plain picture 24 pixels high. Most tests set the tag's record,
 * call renderfromparent, then type, click or insert and compare the record. Tests that click set a
 * Keyboard source first and clear it with setSource({}) at the end.
 */
#include "editor/qzwg.h"
#include "foundation/scriptglobals.h"
#include "platform/keyboard.h"
#include "platform/xmldom.h"
#include "script/recordedits.h"
#include "script/xmlhelpers.h"
#include "support/fakedialogs.h"
#include "support/logcapture.h"
#include "support/placeholdertags.h"
#include "support/scriptbits.h"
#include "textcontrol/vovurudirinsert.h"
#include "videocolumn/leftfield.h"
#include "videocolumn/leftinsertion.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QContextMenuEvent>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

namespace {

// A record with only a type.
const QString font = QStringLiteral("<tarvoobj><type>FONT</type></tarvoobj>");
// The note holds an escaped "<", so records must keep their escapes through a rebuild.
const QString box = QStringLiteral(
    "<tarvoobj><type>BOX</type><clip><name>logo.png</name><note>a &lt; b</note></clip></tarvoobj>");

} // namespace

class TestLeftField : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void typingIsInTheRecordAtOnce_data();
    void typingIsInTheRecordAtOnce();
    void typingIsOneStepOfTheScript();
    void rebuildShowsTagRecord();
    void rebuildOnlyWhenSomethingChanged();
    void failedRebuildIsNeverStored();
    void undrawableRecordIsReportedOnce();
    void anotherTagWithTheSameRecordIsRedrawn();
    void failedRebuildKeepsTheFieldReadOnly();
    void plainClickStepsOverTheBox();
    void contextualClickShowsNoMenu();
    void insertNeverReplacesASelectedBox();
    void clicksOnABoxSelectNothing_data();
    void clicksOnABoxSelectNothing();
    void deleteRemovesTheClickedBox_data();
    void deleteRemovesTheClickedBox();
    void subEventGoesAfterTheMainEvent_data();
    void subEventGoesAfterTheMainEvent();
    void heightFollowsContent();
    void caretAfterAWholeWidthBoxScrollsNothing();
    void tellsItsWindowBySignals();

private:
    void fill(const QStringList &items); // "@" marks an event record

    qzwg *m_column = nullptr;
    leftfield *m_field = nullptr;
    QStringList m_drawn; // event boxes asked for: width and record
};

void TestLeftField::initTestCase()
{
    scriptglobals::deffont = QStringLiteral("DejaVu Sans");
    scriptglobals::deffontsize = 16;
    fillplaceholdertags();
}

void TestLeftField::init()
{
    m_column = new qzwg;
    scriptglobals::doinsertr(nullptr, QStringLiteral("V/O"), m_column, QString());
    // Clears the tag insertion from the history, so after one Undo of typed notes CanUndo is
    // false.
    m_column->document()->clearUndoRedoStacks();

    m_field = new leftfield;
    m_field->setTextFont(scriptglobals::deffont, scriptglobals::deffontsize);
    // Binds the field to the column's first tag. Records written through parentwgobj show up in
    // m_column->GetObject(0), as typingIsInTheRecordAtOnce checks.
    m_field->parentwgobj = m_column->GetObject(0);
    m_drawn.clear();
    // Records each request so tests can count redraws and read the box width. Boxes come out as
    // wide as the field less 5, so 245 here.
    m_field->eventboxpicture = [this](const QString &record, int width) {
        m_drawn << QStringLiteral("%1 %2").arg(width).arg(record);
        QImage picture(width, 24, QImage::Format_ARGB32);
        picture.fill(Qt::darkCyan);
        return picture;
    };
    m_field->resize(250, 100);
    m_field->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_field));
}

void TestLeftField::cleanup()
{
    delete m_field;
    delete m_column;
}

void TestLeftField::fill(const QStringList &items)
{
    for (const QString &item : items) {
        // "@" followed by a record inserts a box. A bare "@" inserts a box with an empty record,
        // which adds nothing to the tag's record.
        if (item.startsWith(QLatin1Char('@')))
            m_field->putpictstring(item.mid(1), scriptglobals::mytagpics.at(0));
        else
            m_field->puttext(item);
    }
}

void TestLeftField::typingIsInTheRecordAtOnce_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("record");

    const QString f = QStringLiteral("@") + font;
    const QString b = QStringLiteral("@") + box;
    QTest::newRow("empty") << QStringList() << tag("");
    QTest::newRow("notes only") << QStringList{"Hello"} << tag(run("Hello"));
    QTest::newRow("one box") << QStringList{f} << tag(font);
    QTest::newRow("notes around two boxes")
        << QStringList{"before", f, "between", b, "after"}
        << tag(run("before") + font + run("between") + box + run("after"));
    QTest::newRow("adjacent boxes") << QStringList{f, b} << tag(font + box);
    QTest::newRow("line ends kept")
        << QStringList{"one\ntwo\n", f} << tag(run("one\ntwo\n") + font);
    // Backslashes are doubled and the five XML specials are escaped in the written run.
    QTest::newRow("special characters")
        << QStringList{"a<b>&\"'\\c", f} << tag(run("a&lt;b&gt;&amp;&quot;&apos;\\\\c") + font);
    QTest::newRow("non-ASCII") << QStringList{"Grüße \U0001F600"} << tag(run("Grüße \U0001F600"));
    // Control characters other than tab and line ends are dropped, and a run made only of them
    // adds nothing.
    QTest::newRow("control characters removed") << QStringList{"a\x07"
                                                               "b\tc\x1f",
                                                               f, "\x01\x02", b}
                                                << tag(run("ab\tc") + font + box);
    QTest::newRow("object without attribute")
        << QStringList{"x", "@", "y"} << tag(run("x") + run("y"));
}

void TestLeftField::typingIsInTheRecordAtOnce()
{
    QFETCH(QStringList, items);
    QFETCH(QString, record);
    // Starts from an empty record that has been rendered, so field and tag agree before anything
    // is typed.
    m_field->parentwgobj.setAttribute(tag(""));
    m_field->renderfromparent();
    fill(items);
    QCOMPARE(m_field->parentwgobj.Attribute(), record);
    // The column's own tag already holds the record, with no save step in between.
    QCOMPARE(m_column->GetObject(0).Attribute(), record);
    QVERIFY(scriptglobals::isitxml(record));
}

// Typed notes are one step of the script's history, wherever Undo is asked
// for, and the field follows what undo and redo do to its record.
void TestLeftField::typingIsOneStepOfTheScript()
{
    // Undo and redo change the tag's record; this connection re-renders the field when they do.
    connect(m_column->scriptDocument(), &ScriptDocument::recordChanged, m_field,
            &leftfield::renderfromparent);
    // The field records its edits in the column document's history, so Undo in either place takes
    // back the same step.
    m_field->setHistory(m_column->document());
    m_field->parentwgobj.setAttribute(tag(""));
    const QString fresh = m_field->parentwgobj.Attribute();
    m_field->renderfromparent();
    // The field needs focus and an active window for QTest key clicks to reach it.
    QApplication::setActiveWindow(m_field);
    m_field->setFocus();
    m_field->setSelStart(m_field->Length());
    QTest::keyClicks(m_field, "note");
    QCOMPARE(m_field->parentwgobj.Attribute(), tag(run("note")));
    QVERIFY(m_column->CanUndo());

    // Ctrl+Z in the field takes back all four typed letters as one step, and leaves nothing else
    // to undo.
    QTest::keyClick(m_field, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_field->parentwgobj.Attribute(), fresh);
    QCOMPARE(m_field->Text(), QString());
    QVERIFY(!m_column->CanUndo());

    m_column->Redo(); // from the other column: the same history
    QCOMPARE(m_field->parentwgobj.Attribute(), tag(run("note")));
    QCOMPARE(m_field->Text(), QStringLiteral("note"));
}

void TestLeftField::rebuildShowsTagRecord()
{
    const QString typed = QStringLiteral("a<b>&\"'\\c\nline two");
    m_field->parentwgobj.setAttribute(tag(""));
    m_field->renderfromparent();
    fill({typed, QStringLiteral("@") + box, QStringLiteral("@") + font, QStringLiteral(" end")});
    const QString record = m_field->parentwgobj.Attribute();

    // A second field reading the same tag, 300 wide, so its boxes are drawn 295 wide.
    leftfield other;
    other.parentwgobj = m_field->parentwgobj;
    other.resize(300, 100);
    other.eventboxpicture = m_field->eventboxpicture;
    m_drawn.clear();
    other.renderfromparent();

    // Each box stands in the text as U+FFFC, and line ends and specials come back unescaped.
    QCOMPARE(other.Text(), typed + QStringLiteral("\uFFFC\uFFFC end"));
    QCOMPARE(other.GetObjectCount(), 2);
    QCOMPARE(other.GetObject(0).Attribute(), box);
    QCOMPARE(other.GetObject(1).Attribute(), font);
    QCOMPARE(other.GetObject(0).Picture().width(), 295);
    // Boxes are drawn in the order of the record.
    QCOMPARE(m_drawn, (QStringList{"295 " + box, "295 " + font}));
    QCOMPARE(other.SelStart(), 0);
    QVERIFY(!other.CanUndo()); // the rebuild is no editing step
    // The rebuilt notes take the default point size.
    QCOMPARE(other.Style().Style(3, 1, QStringLiteral("ptsz")).toInt(), 16);
    // origtext keeps the record the field last rendered.
    QCOMPARE(other.origtext, record);

    // The rebuilt field writes the same record back.
    QCOMPARE(scriptformat::notesrecord(*other.scriptDocument()), record);

    // Runs in any letter case; adjacent runs as one stretch.
    other.parentwgobj.setAttribute(
        tag(QStringLiteral("<TARVOTEXT><text>one</text></TARVOTEXT>") + run("two") + font));
    // Runs are read whatever their letter case, and two runs next to each other come back as one
    // stretch of text.
    other.renderfromparent();
    QCOMPARE(other.Text(), QStringLiteral("onetwo\uFFFC"));
}

void TestLeftField::rebuildOnlyWhenSomethingChanged()
{
    m_field->parentwgobj.setAttribute(tag(run("x") + font));
    m_field->renderfromparent();
    QCOMPARE(m_drawn.size(), 1);
    // The same record at the same width draws no box again.
    m_field->renderfromparent();
    QCOMPARE(m_drawn.size(), 1);
    // Unchanged, but the caret was moved: it goes back to the start, unless
    // the user is typing there.
    m_field->setSelStart(1);
    m_field->setSelLength(1);
    QApplication::setActiveWindow(m_field);
    m_field->setFocus();
    QVERIFY(m_field->hasFocus());
    // While the field has focus, a rebuild of an unchanged record keeps the caret where it is.
    m_field->renderfromparent();
    QCOMPARE(m_field->SelStart(), 1);
    m_field->clearFocus();
    m_field->renderfromparent();
    QCOMPARE(m_drawn.size(), 1);
    QCOMPARE(m_field->SelStart(), 0);
    QCOMPARE(m_field->SelLength(), 0);

    // A change of letter case is a change: the field must not keep showing the old text.
    m_field->parentwgobj.setAttribute(tag(run("X") + font));
    m_field->renderfromparent();
    QCOMPARE(m_drawn.size(), 2);
    QCOMPARE(m_field->Text(), QStringLiteral("X\uFFFC"));

    // A new width is a change even with the same record: boxes are redrawn at 200 less 5.
    m_field->resize(200, m_field->height()); // the column divider moved
    m_field->renderfromparent();
    QCOMPARE(m_drawn.size(), 3);
    QVERIFY(m_drawn.last().startsWith(QLatin1String("195 ")));

    QCOMPARE(m_field->Text(), QStringLiteral("X\uFFFC"));

    m_field->parentwgobj.setAttribute(QString()); // an empty record is left alone
    m_field->renderfromparent();
    QCOMPARE(m_field->Text(), QStringLiteral("X\uFFFC"));
}

void TestLeftField::failedRebuildIsNeverStored()
{
    // Collects each message box shown while it lives.
    FakeDialogs dialogs;
    // An unclosed record, so parsing fails.
    const QString broken = QStringLiteral("<tarvoobj><tarvotext>");
    m_field->parentwgobj.setAttribute(broken);
    m_field->renderfromparent();
    // One message, made of "XML Exception: ", the node that failed, and " ALL:" followed by the
    // whole record.
    QCOMPARE(dialogs.boxes.size(), 1);
    QVERIFY(dialogs.boxes.at(0).startsWith(QLatin1String("XML Exception: ")));
    QVERIFY(dialogs.boxes.at(0).contains(QLatin1String(" Node: tarvotext ALL:")));
    QVERIFY(dialogs.boxes.at(0).endsWith(QLatin1String(" ALL:") + broken));
    QCOMPARE(m_field->Text(), QString());
    // The rendering flag is cleared even though the rebuild failed.
    QVERIFY(!m_field->isrendering);

    // Typing into the field emptied by a failed rebuild does not overwrite the broken record.
    m_field->puttext(QStringLiteral("typed into the empty field"));
    QCOMPARE(m_field->parentwgobj.Attribute(), broken);

    m_field->renderfromparent(); // same record, same width: no second message
    QCOMPARE(dialogs.boxes.size(), 1);

    // A record that parses makes the field write again: "!" typed at 0 lands in the run.
    m_field->parentwgobj.setAttribute(tag(run("fixed")));
    m_field->renderfromparent();
    m_field->setSelStart(0);
    m_field->puttext(QStringLiteral("!"));
    QCOMPARE(m_field->parentwgobj.Attribute(), tag(run("!fixed")));
}

void TestLeftField::undrawableRecordIsReportedOnce()
{
    FakeDialogs dialogs;
    // The picture stub throws, so the failure comes while drawing a box rather than while parsing.
    m_field->eventboxpicture = [](const QString &, int) -> QImage {
        throw XmlException(QStringLiteral("cannot draw"), 1, QStringLiteral("clip"));
    };
    m_field->parentwgobj.setAttribute(tag(run("note") + font));
    m_field->renderfromparent();
    QCOMPARE(dialogs.boxes.size(), 1);
    QVERIFY(
        dialogs.boxes.at(0).startsWith(QLatin1String("XML Exception: cannot draw 1 Node: clip")));
    // The flag is cleared after the throw, and a second rebuild of the same record and width
    // reports nothing more.
    QVERIFY(!m_field->isrendering);
    m_field->renderfromparent();
    QCOMPARE(dialogs.boxes.size(), 1);
}

void TestLeftField::anotherTagWithTheSameRecordIsRedrawn()
{
    // Two fresh V/O tags hold the same record.
    m_column->setSelStart(m_column->Length());
    scriptglobals::doinsertr(nullptr, QStringLiteral("V/O"), m_column, QString());
    const VovuRudirObject first = m_column->GetObject(0);
    const VovuRudirObject second = m_column->GetObject(1);
    const QString fresh = second.Attribute();
    QCOMPARE(first.Attribute(), fresh);

    // Shows the first tag, then types into it.
    m_field->renderfromparent();
    m_field->setSelStart(m_field->Length());
    QTest::keyClicks(m_field, "first note");

    m_field->parentwgobj = second; // the column scrolled under the field
    m_field->renderfromparent();
    // The second tag's fresh record is drawn as one box and holds no notes.
    QCOMPARE(m_field->Text(), QStringLiteral("\uFFFC"));
    m_field->setSelStart(m_field->Length());
    QTest::keyClicks(m_field, "second note");

    // Each note went into the tag the field showed while it was typed.
    QVERIFY(first.Attribute().contains("<text>first note</text>"));
    QVERIFY(!first.Attribute().contains("second"));
    QVERIFY(second.Attribute().contains("<text>second note</text>"));
    QVERIFY(!second.Attribute().contains("first"));
}

void TestLeftField::failedRebuildKeepsTheFieldReadOnly()
{
    FakeDialogs dialogs;
    m_field->parentwgobj.setAttribute(tag(run("note") + font));
    m_field->renderfromparent();
    QVERIFY(!m_field->isReadOnly());

    // A failed rebuild over a field that already has content keeps the old text but makes the
    // field read-only, so nothing typed can reach the broken record.
    m_field->parentwgobj.setAttribute(QStringLiteral("<tarvoobj><tarvotext>"));
    m_field->renderfromparent();
    QCOMPARE(dialogs.boxes.size(), 1);
    QCOMPARE(m_field->Text(), QStringLiteral("note\uFFFC")); // not emptied
    QVERIFY(m_field->isReadOnly());
    m_field->setSelStart(0);
    QTest::keyClicks(m_field, "lost");
    QCOMPARE(m_field->Text(), QStringLiteral("note\uFFFC"));

    // A good record lifts read-only and replaces the kept text.
    m_field->parentwgobj.setAttribute(tag(run("mended")));
    m_field->renderfromparent();
    QVERIFY(!m_field->isReadOnly());
    QCOMPARE(m_field->Text(), QStringLiteral("mended"));
}

namespace {

// Where a click lands on the event box at a position of the field's text.
QPoint onbox(const leftfield *field, int position)
{
    // Adds (4, 6) to the top-left of the character in viewport coordinates, so the point falls
    // inside the box.
    return field->CharPosToXY(position) - field->viewport()->pos() + QPoint(4, 6);
}

// Sends a contextual-menu request to the field; whether a menu showed.
bool menushows(leftfield *field, const QPoint &at)
{
    bool shown = false;
    // The zero timer runs inside a menu's own event loop if one opens, and closes it. If no menu
    // opens, processEvents below runs the timer before shown is read.
    QTimer::singleShot(0, [&] {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            shown = true;
            popup->close();
        }
    });
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, field->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(field->viewport(), &request);
    QCoreApplication::processEvents();
    return shown;
}

} // namespace

void TestLeftField::plainClickStepsOverTheBox()
{
    // No live modifiers, so the click is a plain click.
    Keyboard::setSource([] { return Qt::KeyboardModifiers(); });
    m_field->parentwgobj.setAttribute(tag(run("ab") + font + run("cd")));
    m_field->renderfromparent();
    // A plain click on the box at 2 puts the caret after it at 3, with nothing selected and no
    // dialog pending.
    QTest::mouseClick(m_field->viewport(), Qt::LeftButton, {}, onbox(m_field, 2));
    QCOMPARE(m_field->SelStart(), 3);
    QCOMPARE(m_field->SelLength(), 0);
    QVERIFY(!m_field->openingedit);
    QTest::keyClicks(m_field, "x");
    // The typed letter goes after the box, and the box keeps its record.
    QCOMPARE(m_field->Text(), QStringLiteral("ab\uFFFCxcd"));
    QCOMPARE(attributes(*m_field), QStringList{font});
    Keyboard::setSource({});
}

void TestLeftField::contextualClickShowsNoMenu()
{
    Keyboard::setSource([] { return Qt::KeyboardModifiers(); });
    m_field->parentwgobj.setAttribute(tag(run("ab") + font));
    m_field->renderfromparent();
    const QPoint at = onbox(m_field, 2);
    // Right press and release on a box raise openingedit and select nothing.
    QTest::mousePress(m_field->viewport(), Qt::RightButton, {}, at);
    QTest::mouseRelease(m_field->viewport(), Qt::RightButton, {}, at);
    QVERIFY(m_field->openingedit);
    QCOMPARE(m_field->SelLength(), 0);
    // The menu request that follows takes down the flag and shows no menu.
    QVERIFY(!menushows(m_field, at));
    QVERIFY(!m_field->openingedit);
    QCOMPARE(attributes(*m_field), QStringList{font});

    // A Shift click asks for the dialog with no menu request after it: the
    // next contextual click on text shows the menu.
    Keyboard::setSource([] { return Qt::KeyboardModifiers(Qt::ShiftModifier); });
    QTest::mouseClick(m_field->viewport(), Qt::LeftButton, Qt::ShiftModifier, at);
    Keyboard::setSource([] { return Qt::KeyboardModifiers(); });
    QVERIFY(!m_field->openingedit);
    QVERIFY(menushows(m_field, QPoint(2, 2)));
    Keyboard::setSource({});
}

void TestLeftField::insertNeverReplacesASelectedBox()
{
    m_field->parentwgobj.setAttribute(tag(run("ab") + box));
    m_field->renderfromparent();
    // Selects the box, which is the one character at 2.
    m_field->setSelStart(2);
    m_field->setSelLength(1); // the box
    scriptglobals::doinsertl(nullptr, QStringLiteral("Font"), m_field, QString());
    // The inserted box goes after the selected one instead of replacing it, and the caret ends
    // after the new box at 4.
    QCOMPARE(attributes(*m_field), (QStringList{box, font}));
    QCOMPARE(m_field->parentwgobj.Attribute(), tag(run("ab") + box + font));
    QCOMPARE(m_field->SelStart(), 4);
}

void TestLeftField::clicksOnABoxSelectNothing_data()
{
    QTest::addColumn<int>("clicks");
    QTest::newRow("single") << 1;
    QTest::newRow("double") << 2;
    QTest::newRow("triple") << 3;
}

// However often the user clicks a box, the next key types after it.
void TestLeftField::clicksOnABoxSelectNothing()
{
    QFETCH(int, clicks);
    Keyboard::setSource([] { return Qt::KeyboardModifiers(); });
    m_field->parentwgobj.setAttribute(tag(run("ab") + font + run("cd")));
    m_field->renderfromparent();
    const QPoint at = onbox(m_field, 2);
    // Even i sends a single click and odd i a double click, so three clicks are click, double
    // click, click.
    for (int i = 0; i < clicks; ++i) {
        if (i % 2 == 0)
            QTest::mouseClick(m_field->viewport(), Qt::LeftButton, {}, at);
        else
            QTest::mouseDClick(m_field->viewport(), Qt::LeftButton, {}, at);
    }
    QCOMPARE(m_field->SelStart(), 3);
    QCOMPARE(m_field->SelLength(), 0);
    QCOMPARE(m_field->clickedbox(), m_field->GetObject(0));
    QTest::keyClicks(m_field, "x");
    QCOMPARE(m_field->Text(), QStringLiteral("ab\uFFFCxcd"));
    // The letter typed after the box joins the following run "cd".
    QCOMPARE(m_field->parentwgobj.Attribute(), tag(run("ab") + font + run("xcd")));
    Keyboard::setSource({});
}

void TestLeftField::deleteRemovesTheClickedBox_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Delete") << int(Qt::Key_Delete);
    QTest::newRow("Backspace") << int(Qt::Key_Backspace);
}

// Delete after a click removes the box clicked, not the one after it, as
// one step the script's Undo takes back.
void TestLeftField::deleteRemovesTheClickedBox()
{
    QFETCH(int, key);
    Keyboard::setSource([] { return Qt::KeyboardModifiers(); });
    // Re-renders the field when Undo changes the record, so the field's boxes can be checked after
    // the undo.
    connect(m_column->scriptDocument(), &ScriptDocument::recordChanged, m_field,
            &leftfield::renderfromparent);
    const QString before = tag(run("ab") + font + box);
    m_field->parentwgobj.setAttribute(before);
    m_field->renderfromparent();
    // The caret ends at 3, between the font box and the box. Delete would take the box after the
    // caret and Backspace the font box, but after a click both must take the clicked font box.
    QTest::mouseClick(m_field->viewport(), Qt::LeftButton, {}, onbox(m_field, 2));
    QTest::keyClick(m_field, Qt::Key(key));
    QCOMPARE(m_field->parentwgobj.Attribute(), tag(run("ab") + box));
    QCOMPARE(m_field->Text(), QStringLiteral("ab\uFFFC"));
    // Deleting the clicked box also clears the field's record of which box was clicked.
    QVERIFY(m_field->clickedbox().isNull());

    // One Undo restores both boxes.
    m_column->Undo();
    QCOMPARE(m_field->parentwgobj.Attribute(), before);
    QCOMPARE(attributes(*m_field), (QStringList{font, box}));
    Keyboard::setSource({});
}

void TestLeftField::subEventGoesAfterTheMainEvent_data()
{
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("record");
    const QString sot = QStringLiteral("<tarvoobj><type>SOT</type></tarvoobj>");
    // The text is "a", the SOT box at 1, then "b". A caret at 0 or at 2 puts the font box right
    // after the SOT box; a caret at the end puts it at the end.
    QTest::newRow("caret before the main event") << 0 << tag(run("a") + sot + font + run("b"));
    QTest::newRow("caret just after it") << 2 << tag(run("a") + sot + font + run("b"));
    QTest::newRow("caret at the end") << 3 << tag(run("a") + sot + run("b") + font);
}

void TestLeftField::subEventGoesAfterTheMainEvent()
{
    QFETCH(int, caret);
    QFETCH(QString, record);
    const QString sot = QStringLiteral("<tarvoobj><type>SOT</type></tarvoobj>");
    m_field->parentwgobj.setAttribute(tag(run("a") + sot + run("b")));
    m_field->renderfromparent();
    m_field->setSelStart(caret);
    scriptglobals::doinsertl(nullptr, QStringLiteral("Font"), m_field, font);
    QCOMPARE(m_field->parentwgobj.Attribute(), record);
}

void TestLeftField::heightFollowsContent()
{
    // Captures log lines, so the first render can be shown to log no height line.
    LogCapture log;
    m_field->parentwgobj.setAttribute(tag(run("one\ntwo\nthree") + font));
    m_field->renderfromparent();
    // destinationheight is the laid-out document height rounded up, and the widget is 30 pixels
    // taller than that.
    const int content = qCeil(m_field->document()->documentLayout()->documentSize().height());
    QCOMPARE(m_field->destinationheight, content);
    QCOMPARE(m_field->height(), content + 30);
    QVERIFY(log.lines.filter(QStringLiteral("Destination Height:")).isEmpty());

    m_field->setSelStart(m_field->Length());
    // Growing the text through puttext logs the new height.
    m_field->puttext(QStringLiteral("\nfour"));
    QVERIFY(m_field->destinationheight > content);
    QCOMPARE(m_field->height(), m_field->destinationheight + 30);
    QCOMPARE(log.lines.last(),
             QStringLiteral("Tarvo Script Destination Height:%1").arg(m_field->destinationheight));

    const int height = m_field->height();
    // While amrefreshing is set, sizeme leaves the height alone even when destinationheight has
    // changed.
    m_field->amrefreshing = true;
    m_field->destinationheight = 500;
    m_field->sizeme();
    QCOMPARE(m_field->height(), height);
}

// Any widget can be a field's window: the field only signals, and the
// window's own connections decide what follows.
void TestLeftField::caretAfterAWholeWidthBoxScrollsNothing()
{
    // A box is as wide as the field less 5 pixels; the window's fields have
    // no frame and a text margin of 3.
    m_field->setFrameShape(QFrame::NoFrame);
    // No frame and a margin of 3, as in the window's own fields.
    m_field->document()->setDocumentMargin(3);
    m_field->parentwgobj.setAttribute(tag(run("notes") + font));
    m_field->renderfromparent();
    QApplication::setActiveWindow(m_field);
    m_field->setFocus(Qt::OtherFocusReason);
    QVERIFY(QTest::qWaitForWindowActive(m_field));
    const QScrollBar *sideways = m_field->horizontalScrollBar();
    // Ctrl+End after a whole-width box must not scroll sideways.
    QTest::keyClick(m_field, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(m_field->SelStart(), m_field->Length());
    QCOMPARE(sideways->value(), 0);
    // A new line, a letter, then two Backspaces bring the caret back to just after the box, and
    // the scroll bar stays at 0 throughout.
    QTest::keyClick(m_field, Qt::Key_Return);
    QTest::keyClicks(m_field, QStringLiteral("x"));
    QCOMPARE(sideways->value(), 0);
    QTest::keyClick(m_field, Qt::Key_Backspace);
    QTest::keyClick(m_field, Qt::Key_Backspace);
    QCOMPARE(m_field->SelStart(), m_field->Length());
    QCOMPARE(sideways->value(), 0);
}

void TestLeftField::tellsItsWindowBySignals()
{
    QWidget window;
    // A plain widget as the window: the field only emits signals to it.
    m_field->parentwin = &window;
    m_field->parentwgobj.setAttribute(tag(run("one")));
    m_field->renderfromparent();
    m_field->clearFocus();
    QSignalSpy gained(m_field, &leftfield::focusgained);
    QSignalSpy lost(m_field, &leftfield::focuslost);
    QSignalSpy resized(m_field, &leftfield::heightchanged);
    QString recordwhenlost;
    // Reads the tag's record at the moment focuslost is emitted.
    connect(m_field, &leftfield::focuslost, this,
            [&] { recordwhenlost = m_field->parentwgobj.Attribute(); });

    QApplication::setActiveWindow(m_field);
    m_field->setFocus(Qt::MouseFocusReason);
    QVERIFY(m_field->hasFocus());
    // focusgained fires once and carries the field itself.
    QCOMPARE(gained.size(), 1);
    QCOMPARE(gained.at(0).at(0).value<leftfield *>(), m_field);

    m_field->setSelStart(m_field->Length());
    QTest::keyClicks(m_field, " two");
    QTest::keyClick(m_field, Qt::Key_Return);
    QTest::keyClicks(m_field, "three");
    // The second line makes the field taller, and heightchanged carries the field.
    QVERIFY(!resized.isEmpty());
    QCOMPARE(resized.last().at(0).value<leftfield *>(), m_field);

    // The notes are in the tag before the window hears of the loss.
    m_field->clearFocus();
    // Losing focus emits focuslost once, and the record already holds the typed line break and
    // both lines.
    QCOMPARE(lost.size(), 1);
    QCOMPARE(lost.at(0).at(0).value<leftfield *>(), m_field);
    QCOMPARE(recordwhenlost, tag(run("one two\nthree")));
}

QTEST_MAIN(TestLeftField)
#include "tst_leftfield.moc"
