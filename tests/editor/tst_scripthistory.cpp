/*
 * Exercises undo and redo, tag and box edits, clicks, scrolling and saving in script windows, and
 * checks afterwards that the left-column fields, their tags' records, the video time and the saved
 * file still agree. Each test opens a window through ScriptWindows, which is begun in init and
 * ended in cleanup, from a body built with run and tag. It then acts with synthesized keys, mouse
 * events or direct record changes and inspects WGMain, the right column, and the visible leftfield
 * widgets. checkfields compares each editable field with its tag's record, and misplacedfields
 * reports layout faults. randomWalkKeepsEveryNote repeats a seeded mix of all these gestures.
 */
#include "editor/columnsplitter.h"
#include "editor/docwin.h"
#include "editor/qzwg.h"
#include "editor/scriptfiles.h"
#include "foundation/scriptglobals.h"
#include "platform/keyboard.h"
#include "platform/xmldom.h"
#include "script/recordedits.h"
#include "script/scriptwriter.h"
#include "script/tagpictures.h"
#include "script/timing.h"
#include "support/leftcolumncheck.h"
#include "support/scriptbits.h"
#include "support/scriptwindows.h"
#include "support/testfiles.h"
#include "textcontrol/vovurudirinsert.h"
#include "videocolumn/leftfield.h"
#include "videocolumn/leftinsertion.h"
#include "videocolumn/picklists.h"
#include "windowing/dwtb.h"
#include "windowing/menubar1.h"
#include "windowing/menuhandlers.h"
#include "windowing/qztb.h"
#include "windowing/windowlist.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>

#include <QMenu>
#include <QPointer>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

namespace {

// A SOT event whose clip lasts 12 seconds. Tests count the video time in multiples of it, and
// replace its duration text to change the clip's length.
const QString sot =
    QStringLiteral("<tarvoobj><type>SOT</type><clip><name>harbour.mov</name>"
                   "<duration>0:12</duration><seconds>12</seconds></clip></tarvoobj>");
// A FONT event record, used as a second kind of tag beside SOT.
const QString font = QStringLiteral("<tarvoobj><type>FONT</type><time>0:05</time></tarvoobj>");

// A record as parsed XML writes it, so that records equal in content compare equal.
QString parsed(const QString &record)
{
    // Malformed input returns the raw text with a prefix instead of throwing. The comparison in
    // checkfields then fails with the raw text in its message, rather than an exception escaping
    // the test.
    try {
        return XmlDocument::parse(record).documentElement().toString();
    } catch (const XmlException &) {
        return QStringLiteral("not XML: ") + record;
    }
}

} // namespace

// One undo history per window, and every note where the user typed it,
// through the gestures people make.
class TestScriptHistory : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void undoTakesBackOneStepWhereverTheFocusIs_data();
    void undoTakesBackOneStepWhereverTheFocusIs();
    void videoTimeFollowsEveryEdit();
    void clicksOnATagSelectNothing_data();
    void clicksOnATagSelectNothing();
    void doubleClickOnAWordBesideATagLeavesTheTag();
    void contextualMenuInsertsWhereClicked();
    void fieldOfATagTakenOutGoes_data();
    void fieldOfATagTakenOutGoes();
    void undoOfAFieldEditPlacesTheFieldsBelow_data();
    void undoOfAFieldEditPlacesTheFieldsBelow();
    void tripleClicksStopAtTagsAndBoxes_data();
    void tripleClicksStopAtTagsAndBoxes();
    void boxCutByTheEdgeTakesEveryClick();
    void tagPictureFollowsItsEvents();
    void randomWalkKeepsEveryNote();

private:
    // Returns null unless the window opened and became active, so callers only need QVERIFY on the
    // result.
    docwin *open(const QString &body);
    // Every visible field shows its own tag's record, and the file written
    // now reads back as the same script.
    void checkfields(docwin *window, const QString &step);
    // Chooses among the visible fields that have a tag, by pick modulo their count. Returns null
    // when there are none.
    leftfield *visiblefield(docwin *window, quint32 pick) const;
    // The visible field of the tag, if any.
    static leftfield *fieldof(docwin *window, const VovuRudirObject &tag);
    // Undo or Redo with the keys in the focused control, or from the Edit menu.
    static void undo(bool menu, bool redo = false);
    ScriptWindows m_windows;
};

void TestScriptHistory::initTestCase()
{
    m_windows.setUp();
}

void TestScriptHistory::init()
{
    m_windows.begin();
}

void TestScriptHistory::cleanup()
{
    m_windows.end();
}

docwin *TestScriptHistory::open(const QString &body)
{
    docwin *window = m_windows.open(body);
    return window && QTest::qWaitForWindowActive(window) ? window : nullptr;
}

leftfield *TestScriptHistory::visiblefield(docwin *window, quint32 pick) const
{
    QList<leftfield *> visible;
    // Fields whose parentwgobj is null are left out, so every candidate belongs to a tag.
    for (leftfield *field : std::as_const(window->mylfields())) {
        if (field->isVisible() && !field->parentwgobj.isNull())
            visible << field;
    }
    // For example, with 3 candidates and pick 7, 7 % 3 = 1 selects the second one.
    return visible.isEmpty() ? nullptr : visible.at(int(pick % quint32(visible.size())));
}

leftfield *TestScriptHistory::fieldof(docwin *window, const VovuRudirObject &tag)
{
    // Returns the first visible field tied to the tag; a hidden field of the same tag is passed
    // over.
    for (leftfield *field : std::as_const(window->mylfields())) {
        if (field->isVisible() && field->parentwgobj == tag)
            return field;
    }
    return nullptr;
}

void TestScriptHistory::undo(bool menu, bool redo)
{
    // The menu path goes through MenuHandlers::choose with the Edit item. The key path sends
    // Ctrl+Z, or Ctrl+Shift+Z for redo, to whatever has focus, so callers set the focus first.
    if (menu) {
        MenuHandlers::instance().choose(MenuBar1::instance().item(
            redo ? QStringLiteral("EditRedo") : QStringLiteral("EditUndo")));
    } else {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z,
                        redo ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
    }
    // Lets queued work from the undo run before the caller inspects the window.
    QCoreApplication::processEvents();
}

void TestScriptHistory::checkfields(docwin *window, const QString &step)
{
    for (leftfield *field : std::as_const(window->mylfields())) {
        // Read-only fields and fields without a tag are skipped, so only editable, visible fields
        // are checked.
        if (!field->isVisible() || field->parentwgobj.isNull() || field->isReadOnly())
            continue;
        // Both sides pass through parsed, so only content differences count, not formatting.
        const QString shows = parsed(scriptformat::notesrecord(*field->scriptDocument()));
        const QString record = parsed(field->parentwgobj.Attribute());
        QVERIFY2(shows == record, qPrintable(step + QStringLiteral(": field shows ") + shows +
                                             QStringLiteral(" but its tag holds ") + record));
    }
}

void TestScriptHistory::undoTakesBackOneStepWhereverTheFocusIs_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("undoinfield");
    // Steps 0 to 3 select the switch cases in the test. Each runs twice: once with Ctrl+Z sent to
    // the field, once to the right column.
    const QList<QPair<const char *, int>> steps{
        {"typed note", 0}, {"pick-list insert", 1}, {"dialog OK", 2}, {"right column typing", 3}};
    for (const auto &[name, step] : steps) {
        QTest::addRow("%s, undo in the field", name) << step << true;
        QTest::addRow("%s, undo in the right column", name) << step << false;
    }
}

void TestScriptHistory::undoTakesBackOneStepWhereverTheFocusIs()
{
    QFETCH(int, step);
    QFETCH(bool, undoinfield);
    // One SOT tag with a note, so videosecs starts at 12 and field 0 is that tag's field.
    docwin *w = open(run("Hello there") + tag(run("first ") + sot));
    QVERIFY(w);
    leftfield *field = w->mylfields().value(0);
    QVERIFY(field);
    // The rendering before the edit. Undo must return exactly to it, and redo exactly to 'after'.
    const QString before = scriptglobals::rendertobuffer(w);

    switch (step) {
    case 0:
        field->setFocus();
        // Caret at the end of the note, so the typing is appended.
        field->setSelStart(field->Length());
        QTest::keyClicks(field, "more words");
        break;
    case 1:
        field->setFocus();
        scriptglobals::doinsertl(w, QStringLiteral("Font"), field, QString());
        break;
    case 2: {
        // The 'dialog OK' step changes the first event's clip from 12 to 40 seconds, in both the
        // duration text and the seconds element. The record is set through the script, and the
        // undo below must take it back.
        const VovuRudirObject tagobject = w->WGMain->GetObject(0);
        const QString changed = QString(sot)
                                    .replace(QLatin1String("0:12"), QLatin1String("0:40"))
                                    .replace(QLatin1String(">12<"), QLatin1String(">40<"));
        w->script()->setRecord(tagobject,
                               scriptformat::replaceevent(tagobject.Attribute(), 0, sot, changed));
        // The video time follows the new record at once: 12 becomes 40.
        QCOMPARE(w->videosecs, 40);
        break;
    }
    case 3:
        w->WGMain->setFocus();
        // Offset 5 is just after "Hello", so " and welcome" goes inside the first run.
        w->WGMain->setSelStart(5);
        QTest::keyClicks(w->WGMain, " and welcome");
        break;
    }
    const QString after = scriptglobals::rendertobuffer(w);
    QVERIFY(after != before);
    QVERIFY(w->isWindowModified());

    // The undo goes to a widget that may not be the one edited. With one history per window,
    // either widget must take the step back.
    QWidget *target = undoinfield ? static_cast<QWidget *>(field) : w->WGMain;
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(scriptglobals::rendertobuffer(w), before);
    // The modified flag clears because undo returns to the state the window opened in, and the
    // video time returns to 12.
    QVERIFY(!w->isWindowModified()); // back at the state opened
    QCOMPARE(w->videosecs, 12);
    checkfields(w, QStringLiteral("after undo"));

    target->setFocus();
    QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(scriptglobals::rendertobuffer(w), after);
    QVERIFY(w->isWindowModified());
    checkfields(w, QStringLiteral("after redo"));
}

// The video time counts the tags the script holds after every edit: an OK by
// the changed clip's difference, a note not at all, and a delete, cut, paste,
// undo or redo by the tags it took out or brought in.
void TestScriptHistory::videoTimeFollowsEveryEdit()
{
    // Two SOT tags of 12 seconds each make 24 in total.
    docwin *w = open(run("Hello") + tag(run("first ") + sot) + run("there") + tag(sot));
    QVERIFY(w);
    QCOMPARE(w->videosecs, 24);
    // Replaces the first tag's first event through setRecord, as a dialog's OK would.
    const auto ok = [w](const QString &from, const QString &to) {
        const VovuRudirObject first = w->WGMain->GetObject(0);
        w->script()->setRecord(first, scriptformat::replaceevent(first.Attribute(), 0, from, to));
    };
    const QString longer = QString(sot).replace(QLatin1String("0:12"), QLatin1String("0:40"));
    ok(sot, longer);
    // Only the "0:12" duration text changed, and the seconds element still says 12; the total
    // follows the duration, 40 + 12 = 52.
    QCOMPARE(w->videosecs, 52);
    const VovuRudirObject first = w->WGMain->GetObject(0);
    // Changing the note "first" to "other" alters the record but not a clip, so the time stays at
    // 52.
    w->script()->setRecord(first, QString(first.Attribute()).replace("first", "other"));
    QCOMPARE(w->videosecs, 52);

    // Each key press first reactivates the window and refocuses WGMain. After the second window
    // opens below, focus would otherwise be elsewhere.
    const auto keys = [w](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->WGMain->setFocus();
        QTest::keyClick(w->WGMain, key, modifiers);
    };
    w->WGMain->setFocus();
    // Selects the one character at the second tag's offset, that is the tag itself, so Delete
    // removes it.
    w->WGMain->setSelStart(w->WGMain->GetObject(1).Offset());
    w->WGMain->setSelLength(1);
    keys(Qt::Key_Delete);
    QCOMPARE(w->WGMain->GetObjectCount(), 1);
    // QTRY allows the time to update after the key event: 52 - 12 = 40.
    QTRY_COMPARE(w->videosecs, 40);
    keys(Qt::Key_Z, Qt::ControlModifier);
    QTRY_COMPARE(w->videosecs, 52);
    keys(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_COMPARE(w->videosecs, 40);
    // The first clip goes back to 12 seconds, and only the first tag is left, so the total is 12.
    ok(longer, sot);
    QCOMPARE(w->videosecs, 12);

    // The first story, cut and pasted into a new script and back.
    w->WGMain->setSelStart(0);
    // The selection runs from 0 through the first tag's character, so the cut takes the first
    // story together with its tag.
    w->WGMain->setSelLength(w->WGMain->GetObject(0).Offset() + 1);
    keys(Qt::Key_X, Qt::ControlModifier);
    // The only tag left was cut, so the time is 0 and the timing label shows it.
    QTRY_COMPARE(w->videosecs, 0);
    QVERIFY(w->timing_dis->text().contains(QStringLiteral("Video Duration:00:00")));
    // An empty second window receives the paste, and its time becomes 12.
    docwin *other = open(QString());
    QVERIFY(other);
    other->WGMain->setFocus();
    QTest::keyClick(other->WGMain, Qt::Key_V, Qt::ControlModifier);
    QTRY_COMPARE(other->videosecs, 12);
    QVERIFY(other->timing_dis->text().contains(QStringLiteral("Video Duration:00:12")));
    // Each paste back into w brings one tag, so the time goes 12, then 24.
    keys(Qt::Key_V, Qt::ControlModifier);
    QTRY_COMPARE(w->videosecs, 12);
    keys(Qt::Key_V, Qt::ControlModifier);
    QTRY_COMPARE(w->videosecs, 24);
}

void TestScriptHistory::clicksOnATagSelectNothing_data()
{
    QTest::addColumn<int>("clicks");
    QTest::newRow("double") << 2;
    QTest::newRow("triple") << 3;
}

// The next key after a double or triple click on a tag types after it and
// replaces neither the tag nor its left column.
void TestScriptHistory::clicksOnATagSelectNothing()
{
    QFETCH(int, clicks);
    docwin *w = open(run("Hello") + tag(run("note ") + sot) + run("world"));
    QVERIFY(w);
    const VovuRudirObject tagobject = w->WGMain->GetObject(0);
    const int at = tagobject.Offset();
    const QString record = tagobject.Attribute();
    // A point 8 px inside the tag's picture, moved from the control's coordinates into the
    // viewport's.
    const QPoint onpicture =
        w->WGMain->CharPosToXY(at) - w->WGMain->viewport()->pos() + QPoint(8, 8);
    // Clicks alternate with double clicks: 2 gives a click then a double click, and 3 adds a click
    // to make a triple click.
    for (int i = 0; i < clicks; ++i) {
        if (i % 2 == 0)
            QTest::mouseClick(w->WGMain->viewport(), Qt::LeftButton, {}, onpicture);
        else
            QTest::mouseDClick(w->WGMain->viewport(), Qt::LeftButton, {}, onpicture);
    }
    // Nothing is selected, so the "x" below cannot replace the tag.
    QCOMPARE(w->WGMain->SelLength(), 0);
    QTest::keyClicks(w->WGMain, "x");
    QCOMPARE(w->WGMain->GetObjectCount(), 1);
    QCOMPARE(w->WGMain->GetObject(0).Attribute(), record);
    // U+FFFC stands for the tag in the text, and the "x" must come right after it.
    QVERIFY(w->WGMain->Text().contains(QStringLiteral("\uFFFCx")));
}

// A FONT tag stands inline, right against the next word: a double click on
// that word selects the word, and typing over it keeps the tag.
void TestScriptHistory::doubleClickOnAWordBesideATagLeavesTheTag()
{
    docwin *w = open(run("Hello") + tag(font) + run("Paragraph words"));
    QVERIFY(w);
    const int at = w->WGMain->GetObject(0).Offset();
    // The word starts at the character right after the tag, with no space between them.
    QCOMPARE(w->WGMain->Text().mid(at + 1, 4), QStringLiteral("Para"));
    // A point on the word's third letter, inside "Paragraph".
    const QPoint onword =
        w->WGMain->CharPosToXY(at + 3) - w->WGMain->viewport()->pos() + QPoint(2, 6);
    QTest::mouseDClick(w->WGMain->viewport(), Qt::LeftButton, {}, onword);
    QCOMPARE(w->WGMain->SelText(), QStringLiteral("Paragraph"));
    QTest::keyClicks(w->WGMain, "New");
    QCOMPARE(w->WGMain->GetObjectCount(), 1);
    // The tag still comes right before the replaced word.
    QVERIFY(w->WGMain->Text().contains(QStringLiteral("\uFFFCNew words")));
}

// The right column's contextual menu puts the tag where the click was, not
// at the caret left somewhere else.
void TestScriptHistory::contextualMenuInsertsWhereClicked()
{
    docwin *w = open(run("First line\nSecond line"));
    QVERIFY(w);
    // The caret is at the start, away from the click on "Second", so the result shows which of the
    // two the insert followed.
    w->WGMain->setSelStart(0);
    const int second = w->WGMain->Text().indexOf(QLatin1String("Second"));
    const QPoint at = w->WGMain->CharPosToXY(second) - w->WGMain->viewport()->pos() + QPoint(1, 4);
    QMenu menu;
    // The menu is built for the click point; the SOT action is found by its text and fired
    // directly.
    QVERIFY(w->WGMain_ConstructContextualMenu(&menu, at.x(), at.y()));
    QAction *sotitem = nullptr;
    for (QAction *item : menu.actions()) {
        if (item->text() == QLatin1String("SOT"))
            sotitem = item;
    }
    QVERIFY(sotitem);
    w->WGMain_ContextualMenuAction(sotitem);
    QCOMPARE(w->WGMain->GetObjectCount(), 1);
    // The tag lands at or after the clicked word, not at offset 0 where the caret was.
    QVERIFY(w->WGMain->GetObject(0).Offset() >= second);
}

void TestScriptHistory::fieldOfATagTakenOutGoes_data()
{
    QTest::addColumn<bool>("picklist");
    QTest::addColumn<bool>("ownfield"); // typed into the new tag's field, else another's
    QTest::addColumn<bool>("menu");
    QTest::newRow("toolbar, its own field, keys") << false << true << false;
    QTest::newRow("toolbar, its own field, Edit menu") << false << true << true;
    QTest::newRow("pick list, its own field, keys") << true << true << false;
    QTest::newRow("pick list, another field, keys") << true << false << false;
    QTest::newRow("toolbar, another field, Edit menu") << false << false << true;
}

// An undo from a left field that takes a tag out takes its field out too:
// the keys go to the right column where the tag stood, or stay in the other
// field, and nothing typed afterwards is lost.
void TestScriptHistory::fieldOfATagTakenOutGoes()
{
    QFETCH(bool, picklist);
    QFETCH(bool, ownfield);
    QFETCH(bool, menu);
    docwin *w = open(run("Hello there\n") + tag(run("first ") + sot) + run("end of story"));
    QVERIFY(w);
    const QString opened = scriptglobals::rendertobuffer(w);
    w->WGMain->setFocus();
    // The caret goes to the end of the text; the new tag is inserted there. When it is taken out
    // with its own field focused, the caret must come back here.
    const int end = w->WGMain->Length();
    w->WGMain->setSelStart(end);
    if (picklist) {
        // Keypad Enter opens the pick list; V/O is chosen by its exact text and Return confirms
        // it.
        QTest::keyClick(w->WGMain, Qt::Key_Enter, Qt::KeypadModifier);
        QListWidget *list = rightpopwin::instance().popmenu();
        const QList<QListWidgetItem *> vo =
            list->findItems(QStringLiteral("V/O"), Qt::MatchExactly);
        QVERIFY(!vo.isEmpty());
        list->setCurrentItem(vo.first());
        QTest::keyClick(list, Qt::Key_Return);
    } else {
        // The toolbar path fires the button whose itemid is 3 through mydwtb_Action; the count
        // check below confirms that a second tag was inserted.
        for (QZTB *button : std::as_const(w->tbactitems)) {
            if (button && button->itemid == 3)
                w->mydwtb_Action(button);
        }
    }
    QCoreApplication::processEvents();
    QCOMPARE(w->WGMain->GetObjectCount(), 2);
    // The new tag was inserted at the end, so it is object 1; the SOT tag is object 0.
    leftfield *vofield = fieldof(w, w->WGMain->GetObject(1));
    leftfield *sotfield = fieldof(w, w->WGMain->GetObject(0));
    QVERIFY(vofield && sotfield);
    leftfield *typing = ownfield ? vofield : sotfield;
    typing->setFocus(Qt::MouseFocusReason);
    typing->setSelStart(typing->Length());
    // The two undos below must take back both this typing and the insert, leaving the script as it
    // was opened.
    QTest::keyClicks(typing, " first notes");

    undo(menu);
    undo(menu);
    QCOMPARE(w->WGMain->GetObjectCount(), 1);
    QCOMPARE(scriptglobals::rendertobuffer(w), opened);
    QVERIFY2(misplacedfields(w).isEmpty(), qPrintable(misplacedfields(w)));
    checkfields(w, QStringLiteral("after the undos"));
    // When the typing went into the removed tag's own field, focus moves to the right column at
    // the old caret; otherwise it stays in the SOT field.
    if (ownfield) {
        QVERIFY(w->WGMain->hasFocus());
        QCOMPARE(w->WGMain->SelStart(), end);
    } else {
        QVERIFY(sotfield->hasFocus());
    }

    // Whatever holds focus must still accept keys, with the window marked modified and the fields
    // still in place.
    QTest::keyClicks(QApplication::focusWidget(), " second notes");
    QVERIFY(w->isWindowModified());
    QVERIFY(scriptglobals::rendertobuffer(w).contains(QStringLiteral(" second notes")));
    QVERIFY2(misplacedfields(w).isEmpty(), qPrintable(misplacedfields(w)));
    checkfields(w, QStringLiteral("after typing"));
}

void TestScriptHistory::undoOfAFieldEditPlacesTheFieldsBelow_data()
{
    QTest::addColumn<int>("edit");
    QTest::addColumn<bool>("fromfield");
    const QList<QPair<const char *, int>> edits{{"five lines selected and taken out", 0},
                                                {"a clicked box deleted", 1},
                                                {"four lines typed", 2}};
    for (const auto &[name, edit] : edits) {
        QTest::addRow("%s, undo in the field", name) << edit << true;
        QTest::addRow("%s, undo in the right column", name) << edit << false;
    }
}

// Every undo and redo of a left field's edit places the fields below it as
// the edit itself did: none lies on another, and no gap stays.
void TestScriptHistory::undoOfAFieldEditPlacesTheFieldsBelow()
{
    QFETCH(int, edit);
    QFETCH(bool, fromfield);
    // Two tags, the first with a five-line note. Edits to its field change its height, which moves
    // the second tag's field below it.
    docwin *w = open(run("Story one\n") +
                     tag(run("line one\nline two\nline three\nline four\nline five\n") + sot) +
                     run("a\nb\n") + tag(run("next note ") + sot) + run("end"));
    QVERIFY(w);
    leftfield *field = fieldof(w, w->WGMain->GetObject(0));
    QVERIFY(field);
    QVERIFY(fieldof(w, w->WGMain->GetObject(1)));
    field->setFocus(Qt::MouseFocusReason);
    switch (edit) {
    case 0: {
        const QString text = field->Text();
        // "line five" is 9 characters long, so the length reaches the end of that line's text, and
        // Backspace removes the five lines.
        field->setSelStart(text.indexOf(QLatin1String("line one")));
        field->setSelLength(text.indexOf(QLatin1String("line five")) + 9);
        QTest::keyClick(field, Qt::Key_Backspace);
        break;
    }
    case 1: {
        // Clicks 6 px inside the field's first box to select it, so Delete removes it.
        const VovuRudirObject box = field->GetObject(0);
        const QPoint at =
            field->CharPosToXY(box.Offset()) - field->viewport()->pos() + QPoint(6, 6);
        QTest::mouseClick(field->viewport(), Qt::LeftButton, {}, at);
        QTest::keyClick(field, Qt::Key_Delete);
        QCOMPARE(field->GetObjectCount(), 0);
        break;
    }
    case 2:
        // The caret is right after "line five"; four Returns add four empty lines and make the
        // field taller.
        field->setSelStart(field->Text().indexOf(QLatin1String("line five")) + 9);
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(field, Qt::Key_Return);
        break;
    }
    QCoreApplication::processEvents();
    QVERIFY2(misplacedfields(w).isEmpty(),
             qPrintable(QStringLiteral("after the edit: ") + misplacedfields(w)));
    // Each field's y and height as text, to compare the layout after redo with the layout the edit
    // itself produced.
    const auto places = [w] {
        QStringList tops;
        for (const leftfield *f : std::as_const(w->mylfields()))
            tops << QString::number(f->y()) + QLatin1Char(' ') + QString::number(f->height());
        return tops;
    };
    const QStringList edited = places();

    // The undo goes either to the edited field or to the right column, and both must restore the
    // same layout.
    QWidget *target = fromfield ? static_cast<QWidget *>(field) : w->WGMain;
    target->setFocus(Qt::MouseFocusReason);
    undo(false);
    QVERIFY2(misplacedfields(w).isEmpty(),
             qPrintable(QStringLiteral("after undo: ") + misplacedfields(w)));
    checkfields(w, QStringLiteral("after undo"));
    undo(false, true);
    QVERIFY2(misplacedfields(w).isEmpty(),
             qPrintable(QStringLiteral("after redo: ") + misplacedfields(w)));
    checkfields(w, QStringLiteral("after redo"));
    QCOMPARE(places(), edited);
}

void TestScriptHistory::tripleClicksStopAtTagsAndBoxes_data()
{
    QTest::addColumn<int>("where");
    QTest::newRow("2 px right of a centred tag") << 0;
    QTest::newRow("2 px left of a centred tag") << 1;
    QTest::newRow("a word on a line with a FONT bar") << 2;
    QTest::newRow("the notes of a left field") << 3;
}

// A triple click selects the line without its tags and boxes: the next key
// replaces neither a tag (with its left column) nor an event box.
void TestScriptHistory::tripleClicksStopAtTagsAndBoxes()
{
    QFETCH(int, where);
    docwin *w = open(run("Hello\n") + tag(run("note ") + sot) + run("Some words") + tag(font) +
                     run("more words\nend"));
    QVERIFY(w);
    // The tag records before the clicks, so their count can be compared at the end.
    const QStringList records = attributes(*w->WGMain);
    VovuRudir *control = w->WGMain;
    QPoint at;
    // Values 0 and 1 aim 2 px right of the SOT picture (using its width) or 2 px left of it. Value
    // 2 aims inside "more words", and 3 aims at the note in the SOT tag's field.
    if (where < 2) {
        const VovuRudirObject sottag = w->WGMain->GetObject(0);
        const QPoint picture =
            w->WGMain->CharPosToXY(sottag.Offset()) - w->WGMain->viewport()->pos();
        at = picture + QPoint(where == 0 ? sottag.Picture().width() + 2 : -2, 8);
    } else if (where == 2) {
        const int word = w->WGMain->Text().indexOf(QLatin1String("more words")) + 2;
        at = w->WGMain->CharPosToXY(word) - w->WGMain->viewport()->pos() + QPoint(1, 6);
    } else {
        control = fieldof(w, w->WGMain->GetObject(0));
        QVERIFY(control);
        const int word = control->Text().indexOf(QLatin1String("note")) + 1;
        at = control->CharPosToXY(word) - control->viewport()->pos() + QPoint(1, 6);
    }
    // Boxes and length of the clicked control, to show after typing that something was added and
    // nothing replaced.
    const QStringList boxes = attributes(*control);
    const int length = control->Length();
    control->setFocus(Qt::MouseFocusReason);
    // A click, a double click and a click at one point make a triple click.
    QTest::mouseClick(control->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(control->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseClick(control->viewport(), Qt::LeftButton, {}, at);
    // The selection holds no U+FFFC, so no tag or box is inside it.
    QVERIFY(!control->SelText().contains(QChar::ObjectReplacementCharacter));
    QTest::keyClicks(control, "x");
    // The exact one-character growth is checked only beside the SOT tag.
    if (where < 2)
        QCOMPARE(control->Length(), length + 1); // nor the tag's line end
    QCOMPARE(attributes(*control).size(), boxes.size());
    QCOMPARE(w->WGMain->GetObjectCount(), records.size());
    QVERIFY2(misplacedfields(w).isEmpty(), qPrintable(misplacedfields(w)));
}

// A box cut by the column's bottom edge: the view stays put under a click
// that may be the first of several, so a triple click lands on the box three
// times and selects nothing; the caret is brought into view afterwards.
void TestScriptHistory::boxCutByTheEdgeTakesEveryClick()
{
    QString body;
    // Forty lines before the tag and twenty after it, so the tag can be scrolled down to the
    // column's bottom edge.
    for (int i = 0; i < 40; ++i)
        body += run(QStringLiteral("line %1\n").arg(i));
    body += tag(run("note\n") + sot) + run("after\n");
    for (int i = 0; i < 20; ++i)
        body += run(QStringLiteral("more %1\n").arg(i));
    docwin *w = open(body);
    QVERIFY(w);
    const VovuRudirObject sottag = w->WGMain->GetObject(0);
    QScrollBar *bar = w->WGMain->verticalScrollBar();
    // Scroll until the tag's field has its box's top a few pixels above the
    // bottom of the column; the field's own layout tells where its box is.
    leftfield *field = nullptr;
    // The scroll is recomputed four times from the current positions, finding the field again
    // after each move. While no field is found, a 20 px box offset is used.
    for (int round = 0; round < 4; ++round) {
        const int tagy = w->WGMain->CharPosToY(sottag.Offset());
        field = fieldof(w, sottag);
        const int boxtop = field ? field->CharPosToY(field->GetObject(0).Offset()) : 20;
        // The move is tag y + box offset - (column height - 8), which puts the box top 8 px above
        // the bottom. For example, tag at 900, box 20 and height 600 give 900 + 20 - 592 = 328.
        bar->setValue(bar->value() + tagy + boxtop - (w->WGMain->height() - 8));
        QCoreApplication::processEvents();
        field = fieldof(w, sottag);
    }
    QVERIFY(field);
    const QWidget *column = field->parentWidget();
    const int boxtop = field->y() + field->CharPosToY(field->GetObject(0).Offset());
    // The box must start inside the column and end below its bottom, so the edge cuts it.
    QVERIFY2(boxtop < column->height() &&
                 boxtop + field->GetObject(0).Picture().height() > column->height(),
             qPrintable(QString::number(boxtop)));
    // The click point is 4 px above the column's bottom, in the field's viewport coordinates, so
    // it lands on the visible part of the box.
    const QPoint onbox = QPoint(field->CharPosToXY(field->GetObject(0).Offset()).x() + 6,
                                column->height() - 4 - field->y()) -
                         field->viewport()->pos();
    const int scrolled = bar->value();
    field->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(field->viewport(), Qt::LeftButton, {}, onbox);
    // The first click must not scroll, or the later clicks of the triple click would land
    // elsewhere.
    QCOMPARE(bar->value(), scrolled);
    QTest::mouseDClick(field->viewport(), Qt::LeftButton, {}, onbox);
    QTest::mouseClick(field->viewport(), Qt::LeftButton, {}, onbox);
    QCOMPARE(field->SelLength(), 0);
    QTest::keyClicks(field, "k");
    QCOMPARE(field->GetObjectCount(), 1);
    QCOMPARE(attributes(*w->WGMain).size(), 1);
    QVERIFY(sottag.Attribute().contains(QLatin1String("<type>SOT</type>")));
    // Afterwards the view follows the caret.
    QTRY_VERIFY(bar->value() > scrolled);
    QTRY_VERIFY(
        field->cursorRect().translated(field->viewport()->mapTo(column, QPoint())).bottom() <
        column->height());
}

// The tag shows its first event's kind: deleting its only event gives it the
// NOTES plate at once, as reopening the script does; Undo brings the SOT back.
void TestScriptHistory::tagPictureFollowsItsEvents()
{
    docwin *w = open(run("Hello\n") + tag(run("note ") + sot) + run("end"));
    QVERIFY(w);
    const VovuRudirObject sottag = w->WGMain->GetObject(0);
    QCOMPARE(sottag.Picture(), scriptglobals::tagpicture(5));
    leftfield *field = fieldof(w, sottag);
    QVERIFY(field);
    field->setFocus(Qt::MouseFocusReason);
    const QPoint at =
        field->CharPosToXY(field->GetObject(0).Offset()) - field->viewport()->pos() + QPoint(6, 6);
    QTest::mouseClick(field->viewport(), Qt::LeftButton, {}, at);
    QTest::keyClick(field, Qt::Key_Delete);
    QCOMPARE(field->GetObjectCount(), 0);
    // The tag's only clip is gone, so the video time drops from 12 to 0.
    QCOMPARE(w->videosecs, 0);
    QCOMPARE(sottag.Picture(), scriptglobals::tagpicture(11));
    // The plate after the delete must have width, at least 20 px.
    QVERIFY(sottag.Picture().width() >= 20);
    QVERIFY2(misplacedfields(w).isEmpty(), qPrintable(misplacedfields(w)));

    // Saving and reopening must give the same picture, so it has to follow from the record and not
    // only from the edit.
    const QString path = m_windows.path(QStringLiteral("notes.tsc"));
    w->script()->setFilePath(path);
    QVERIFY(scriptglobals::writefile(w));
    w->close();
    scriptglobals::loadscript(path);
    // The reopened script is the front window; it is handed to m_windows.keep and replaces w for
    // the rest of the test.
    w = qobject_cast<docwin *>(WindowList::instance().front());
    QVERIFY(w && QTest::qWaitForWindowActive(w));
    m_windows.keep(w);
    QCOMPARE(w->WGMain->GetObjectCount(), 1);
    QCOMPARE(w->WGMain->GetObject(0).Picture(), scriptglobals::tagpicture(11));
    QVERIFY(fieldof(w, w->WGMain->GetObject(0)));

    // An event given back (as a dialog or a paste would) brings its plate;
    // Undo takes it away again.
    w->WGMain->setFocus();
    const VovuRudirObject reopened = w->WGMain->GetObject(0);
    // setRecord brings the SOT event back through the record, without going through the field.
    w->script()->setRecord(reopened, tag(run("note ") + sot));
    QCOMPARE(reopened.Picture(), scriptglobals::tagpicture(5));
    // Ctrl+Z goes to WGMain, which was focused above.
    undo(false);
    QCOMPARE(reopened.Picture(), scriptglobals::tagpicture(11));
}

// A long run of what users do, from a fixed seed: after every step each
// visible field shows its own tag's record, and at two window sizes every
// field in view belongs to a tag in view and stands beside it or below the
// field above it; the focused field's tag is in the text; a press after a
// scroll puts the caret under the pointer; saves write the script shown, and
// reopening gives it back.
void TestScriptHistory::randomWalkKeepsEveryNote()
{
    QString body;
    // 24 paragraphs long enough to wrap, each followed by a tag. Every third tag (i = 0, 3, 6,
    // ...) is FONT and the rest are SOT.
    for (int i = 0; i < 24; ++i) {
        body += run(QStringLiteral("Paragraph %1 with enough words to wrap across the column "
                                   "once or twice at the window's width.\n")
                        .arg(i));
        body += tag(run(QStringLiteral("tag %1 ").arg(i)) + (i % 3 == 0 ? font : sot));
    }
    docwin *w = open(body);
    QVERIFY(w);
    // TARVO_WALK_SEED walks another way through the same steps.
    const quint32 seed = qEnvironmentVariableIsSet("TARVO_WALK_SEED")
                             ? quint32(qEnvironmentVariableIntValue("TARVO_WALK_SEED"))
                             : 20261217u;
    // A seeded generator, so the same seed gives the same 160 steps.
    QRandomGenerator random(seed);
    const QString path = m_windows.path(QStringLiteral("walk.tsc"));
    // Case 3 picks SOT or V/O from this list by pick % 2.
    const QStringList inserts{QStringLiteral("SOT"), QStringLiteral("V/O"), QStringLiteral("Font")};
    for (int n = 0; n < 160; ++n) {
        // kind chooses one of 21 gestures, 0 to 20. pick drives every choice inside the step, such
        // as the field, offsets, direction and size.
        const quint32 kind = random.bounded(21u);
        const quint32 pick = random.generate();
        QString step = QStringLiteral("step %1 kind %2").arg(n).arg(kind);
        switch (kind) {
        case 0: // type in the right column
            w->WGMain->setFocus();
            // Taking the modulo of length + 1 lets the caret land at the very end; a length of 99
            // gives offsets 0 to 99.
            w->WGMain->setSelStart(int(pick % quint32(w->WGMain->Length() + 1)));
            QTest::keyClicks(w->WGMain, "ab ");
            break;
        case 1:
        case 2: // type a note
            if (leftfield *field = visiblefield(w, pick)) {
                field->setFocus();
                field->setSelStart(field->Length());
                QTest::keyClicks(field, QStringLiteral("n%1 ").arg(n));
            }
            break;
        case 3: // toolbar insert into the right column
            w->WGMain->setFocus();
            w->WGMain->setSelStart(int(pick % quint32(w->WGMain->Length() + 1)));
            scriptglobals::doinsertr(w, inserts.at(int(pick % 2)), w->WGMain, QString());
            break;
        case 4: // pick-list insert into a field
            if (leftfield *field = visiblefield(w, pick)) {
                field->setFocus();
                field->setSelStart(int(pick % quint32(field->Length() + 1)));
                scriptglobals::doinsertl(w, QStringLiteral("Font"), field, QString());
            }
            break;
        case 5: // double-click a box, then type
            // Steps that need a box are skipped when the chosen field has none.
            if (leftfield *field = visiblefield(w, pick); field && field->GetObjectCount() > 0) {
                const QPoint at = field->CharPosToXY(field->GetObject(0).Offset()) -
                                  field->viewport()->pos() + QPoint(6, 6);
                QTest::mouseDClick(field->viewport(), Qt::LeftButton, {}, at);
                QTest::keyClicks(field, "d");
            }
            break;
        case 6: { // wheel three steps
            QWidget *view = w->WGMain->viewport();
            const QPoint at = view->rect().center();
            // A wheel of three notches of 120 each, up or down by pick parity, sent straight to
            // the viewport.
            QWheelEvent wheel(at, view->mapToGlobal(at), QPoint(),
                              QPoint(0, (pick % 2 ? 3 : -3) * 120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(view, &wheel);
            break;
        }
        case 7: { // jump
            QScrollBar *bar = w->WGMain->verticalScrollBar();
            // Taking the modulo of maximum + 1 lets the maximum itself be chosen.
            bar->setValue(int(pick % quint32(bar->maximum() + 1)));
            break;
        }
        case 8: { // splitter
            // A left width from 150 to 349. setLeft moves the splitter, then its slot is called as
            // a user move would call it.
            const int left = 150 + int(pick % 200);
            w->WindowSplitter1->setLeft(left);
            w->WindowSplitter1_SplitterMoved(left, 1);
            break;
        }
        case 9: // resize
            // Width 500 to 899 and height 400 to 699, both derived from the same pick.
            w->resize(500 + int(pick % 400), 400 + int(pick % 300));
            break;
        case 10: // a dialog's OK on the first event of a visible tag
            if (leftfield *field = visiblefield(w, pick); field && field->GetObjectCount() > 0) {
                VovuRudirObject tagobject = field->parentwgobj;
                const QString event = field->GetObject(0).Attribute();
                // The event gains a note numbered by the step, placed after its type, so the
                // record changes. An empty result from replaceevent fails the step.
                const QString changed = parsed(event).replace(
                    QLatin1String("</type>"), QStringLiteral("</type><note>ok %1</note>").arg(n));
                const QString record =
                    scriptformat::replaceevent(tagobject.Attribute(), 0, event, changed);
                QVERIFY2(!record.isEmpty(), qPrintable(step));
                w->script()->setRecord(tagobject, record);
            }
            break;
        case 11:
            // Undo and Redo are called on the right column directly, with no key or menu.
            w->WGMain->Undo();
            break;
        case 12:
            w->WGMain->Redo();
            break;
        case 13: { // save: the file is the script shown
            w->script()->setFilePath(path);
            QVERIFY2(scriptglobals::writefile(w), qPrintable(step));
            // The file written must equal what the window renders, and saving clears the modified
            // flag.
            QCOMPARE(QString::fromUtf8(TestFiles::read(path)), scriptglobals::rendertobuffer(w));
            QVERIFY(!w->isWindowModified());
            break;
        }
        case 15: // double-click a tag in view (or the word beside it), then type
            if (leftfield *field = visiblefield(w, pick)) {
                const int at = field->parentwgobj.Offset();
                const QPoint onpicture =
                    w->WGMain->CharPosToXY(at) - w->WGMain->viewport()->pos() + QPoint(8, 8);
                // The tag's picture point must be inside the viewport; otherwise this step does
                // nothing.
                if (w->WGMain->viewport()->rect().contains(onpicture)) {
                    QTest::mouseDClick(w->WGMain->viewport(), Qt::LeftButton, {}, onpicture);
                    const int tags = w->WGMain->GetObjectCount();
                    QTest::keyClicks(w->WGMain, "t");
                    QCOMPARE(w->WGMain->GetObjectCount(), tags);
                }
            }
            break;
        case 16: // undo or redo with a field focused, by keys or from the Edit menu
            if (leftfield *field = visiblefield(w, pick)) {
                field->setFocus(Qt::MouseFocusReason);
                // pick % 4 < 2 chooses the Edit menu, and an odd pick chooses Redo. For example,
                // pick 5 gives a menu redo, and pick 6 gives a key undo.
                undo(pick % 4 < 2, pick % 2);
            }
            break;
        case 17: { // triple-click beside a tag in view, then type
            // qMax keeps the modulo from dividing by zero when no tags remain; the null and
            // negative-offset checks then skip the step.
            const VovuRudirObject tagobject =
                w->WGMain->GetObject(int(pick % quint32(qMax(1, w->WGMain->GetObjectCount()))));
            if (tagobject.isNull() || tagobject.Offset() < 0)
                break;
            // 2 px past the picture's right edge or 2 px before its left edge, by pick parity.
            const QPoint beside = w->WGMain->CharPosToXY(tagobject.Offset()) -
                                  w->WGMain->viewport()->pos() +
                                  QPoint(pick % 2 ? tagobject.Picture().width() + 2 : -2, 6);
            if (!w->WGMain->viewport()->rect().contains(beside))
                break;
            const int tags = w->WGMain->GetObjectCount();
            w->WGMain->setFocus(Qt::MouseFocusReason);
            QTest::mouseClick(w->WGMain->viewport(), Qt::LeftButton, {}, beside);
            QTest::mouseDClick(w->WGMain->viewport(), Qt::LeftButton, {}, beside);
            QTest::mouseClick(w->WGMain->viewport(), Qt::LeftButton, {}, beside);
            QTest::keyClicks(w->WGMain, "t");
            QCOMPARE(w->WGMain->GetObjectCount(), tags);
            break;
        }
        case 18: // triple-click on a box or the notes of a field, then type
            if (leftfield *field = visiblefield(w, pick); field && field->GetObjectCount() > 0) {
                // An odd pick clicks the first box, an even pick the start of the notes.
                const int at = pick % 2 ? field->GetObject(0).Offset() : 0;
                const QPoint on = field->CharPosToXY(at) - field->viewport()->pos() + QPoint(6, 6);
                const int boxes = field->GetObjectCount();
                field->setFocus(Qt::MouseFocusReason);
                QTest::mouseClick(field->viewport(), Qt::LeftButton, {}, on);
                QTest::mouseDClick(field->viewport(), Qt::LeftButton, {}, on);
                QTest::mouseClick(field->viewport(), Qt::LeftButton, {}, on);
                QTest::keyClicks(field, "b");
                QCOMPARE(field->GetObjectCount(), boxes);
            }
            break;
        case 19: // click a tag's only event box and delete it
            // Only a field with exactly one box qualifies, so the delete leaves its tag with no
            // event.
            if (leftfield *field = visiblefield(w, pick); field && field->GetObjectCount() == 1) {
                const VovuRudirObject box = field->GetObject(0);
                const QPoint on =
                    field->CharPosToXY(box.Offset()) - field->viewport()->pos() + QPoint(6, 6);
                field->setFocus(Qt::MouseFocusReason);
                QTest::mouseClick(field->viewport(), Qt::LeftButton, {}, on);
                QTest::keyClick(field, Qt::Key_Delete);
                QCOMPARE(field->GetObjectCount(), 0);
                QCOMPARE(field->parentwgobj.Picture(), scriptglobals::tagpicture(11));
            }
            break;
        case 20: { // scroll, then place the caret by a press on a word in view, and type
            QScrollBar *bar = w->WGMain->verticalScrollBar();
            QWidget *view = w->WGMain->viewport();
            // An odd pick scrolls five wheel notches. An even pick drags the slider with it held
            // down, as a user's drag does.
            if (pick % 2) {
                const QPoint at = view->rect().center();
                QWheelEvent wheel(at, view->mapToGlobal(at), QPoint(),
                                  QPoint(0, (pick % 4 < 2 ? 5 : -5) * 120), Qt::NoButton,
                                  Qt::NoModifier, Qt::NoScrollPhase, false);
                QCoreApplication::sendEvent(view, &wheel);
            } else {
                bar->setSliderDown(true);
                bar->setSliderPosition(int(pick % quint32(bar->maximum() + 1)));
                bar->setSliderDown(false);
            }
            QCoreApplication::processEvents();
            // The keys were in a field before the press, or in the right column.
            if (leftfield *field = visiblefield(w, pick); field && pick % 3 == 0)
                field->setFocus(Qt::MouseFocusReason);
            // A point at least 10 px inside the viewport on each side: x comes from pick, and y
            // from pick shifted right by 8.
            const QPoint inview(int(pick % quint32(qMax(1, view->width() - 20))) + 10,
                                int((pick >> 8) % quint32(qMax(1, view->height() - 20))) + 10);
            const int target = w->WGMain->cursorForPosition(inview).position();
            if (!w->WGMain->ObjectAtOffset(target).isNull() ||
                !w->WGMain->ObjectAtOffset(target - 1).isNull())
                break; // beside a tag a press may stand on its picture
            // The press goes to the centre of the caret rectangle at target, so the caret expected
            // after the press is exactly target.
            QTextCursor caret(w->WGMain->document());
            caret.setPosition(target);
            const QPoint press = w->WGMain->cursorRect(caret).center();
            const int scroll = bar->value();
            QTest::mouseClick(view, Qt::LeftButton, {}, press);
            // A press after the scroll must not scroll again.
            QVERIFY2(bar->value() == scroll,
                     qPrintable(step + QStringLiteral(": the press scrolled from %1 to %2 (%3)")
                                           .arg(scroll)
                                           .arg(bar->value())
                                           .arg(pick % 6)));
            QVERIFY2(w->WGMain->SelStart() == target,
                     qPrintable(step + QStringLiteral(": caret at %1, pressed at %2")
                                           .arg(w->WGMain->SelStart())
                                           .arg(target)));
            QTest::keyClicks(w->WGMain, "zz");
            // The typed characters must appear in the script text at target.
            QCOMPARE(w->script()->TextRange(target, 2), QStringLiteral("zz"));
            break;
        }
        // Saves, closes and loads the file again. The rendering must be unchanged, and w becomes
        // the new window for the rest of the walk.
        case 14: { // reopen what was saved
            w->script()->setFilePath(path);
            QVERIFY2(scriptglobals::writefile(w), qPrintable(step));
            const QString shown = scriptglobals::rendertobuffer(w);
            w->close();
            scriptglobals::loadscript(path);
            w = qobject_cast<docwin *>(WindowList::instance().front());
            QVERIFY(w && QTest::qWaitForWindowActive(w));
            m_windows.keep(w);
            QCOMPARE(scriptglobals::rendertobuffer(w), shown);
            break;
        }
        }
        QCoreApplication::processEvents();
        checkfields(w, step);
        // A failed QVERIFY inside checkfields returns only from checkfields, so the walk checks
        // for a failure here and stops.
        if (QTest::currentTestFailed())
            return;
        // At the window's size and at another one.
        const QSize size = w->size();
        // Layout is checked at the current size and at 1000x1000, and the size is restored after.
        for (const QSize &at : {size, QSize(1000, 1000)}) {
            w->resize(at);
            QCoreApplication::processEvents();
            const QString wrong = misplacedfields(w);
            QVERIFY2(wrong.isEmpty(),
                     qPrintable(step +
                                QStringLiteral(" at %1x%2: ").arg(at.width()).arg(at.height()) +
                                wrong));
        }
        w->resize(size);
        QCoreApplication::processEvents();
        // A focused field's tag must still be in the text, with an offset that is not negative.
        if (auto *focused = qobject_cast<leftfield *>(QApplication::focusWidget()))
            QVERIFY2(focused->parentwgobj.Offset() >= 0, qPrintable(step));
        // The window's video time must equal the time computed from the tag records the script
        // holds.
        QVERIFY2(
            w->videosecs == timing::videoseconds(timing::tagrecords(*w->script())),
            qPrintable(step + QStringLiteral(": video time ") + QString::number(w->videosecs)));
    }
}

QTEST_MAIN(TestScriptHistory)
#include "tst_scripthistory.moc"
