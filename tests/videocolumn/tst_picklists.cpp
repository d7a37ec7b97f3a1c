/*
 * Drives the Enter pick lists through real docwin windows with simulated keys and mouse clicks:
 * the right column's list (rightpopwin) and a left field's list (leftpopwin). Both lists are
 * shared singletons that outlive any window, so init hides them and puts them back on row 0, and
 * cleanup hides them again. openwindow records every window it makes so that cleanup can close and
 * free it. enterright and enterleft focus a spot and press keypad Enter, then return the
 * singleton. choose picks a row and presses Return. The cases check what gets inserted and where,
 * which keys close the list without inserting, arrow wrap-around, the remembered row, which window
 * gets the event, and where the list is placed on screen.
 */
#include "editor/docwin.h"
#include "editor/qzwg.h"
#include "foundation/scriptglobals.h"
#include "platform/folders.h"
#include "platform/fontsubstitutes.h"
#include "platform/keyboard.h"
#include "script/tagpictures.h"
#include "support/fakedialogs.h"
#include "support/scriptbits.h"
#include "textcontrol/vovurudirinsert.h"
#include "videocolumn/leftfield.h"
#include "videocolumn/picklists.h"

#include <QListWidget>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

// The Enter pick lists, driven from the keyboard in real document windows.
class TestPicklists : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void rightListInsertsEachKind_data();
    void rightListInsertsEachKind();
    void leftListInsertsIntoTheField_data();
    void leftListInsertsIntoTheField();
    void keysThatDoNotChoose_data();
    void keysThatDoNotChoose();
    void arrowsWrapAround_data();
    void arrowsWrapAround();
    void nextOpeningKeepsTheRowChosenLast();
    void secondWindowIsTheTarget();
    void eventGoesWhereTheCaretWasWhenTheListOpened();
    void closedTargetGetsNothing();
    void ctrlReturnOpensTheList();
    void listStaysOnTheScreen_data();
    void listStaysOnTheScreen();
    void doubleClickChoosesTheRow();

private:
    docwin *openwindow();
    // Enter in the right column; the list that opened.
    eventpicklist *enterright(docwin *w);
    // A V/O tag and the focus in its left field; Enter there.
    eventpicklist *enterleft(docwin *w);
    static void choose(eventpicklist *list, int row);
    // Serves as XDG_CONFIG_HOME for the whole run, so configuration read or written during the
    // tests lands in a fresh folder that is removed with the test object.
    QTemporaryDir m_dir;
    // Made anew in init and dropped in cleanup, so each case gets its own FakeDialogs.
    std::unique_ptr<FakeDialogs> m_dialogs;
    // QPointer rather than a raw pointer: a case that deletes its own window, as
    // closedTargetGetsNothing does, leaves a null entry here, and cleanup skips it instead of
    // deleting it a second time.
    QList<QPointer<docwin>> m_windows;
};

// The environment variable and the resources folder are set before loadprefs and buildtagpics run,
// so both already see them.
void TestPicklists::initTestCase()
{
    qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
    FontSubstitutes::install();
    Folders::setResourcesFolder(TARVO_RESOURCES_DIR);
    scriptglobals::loadprefs();
    scriptglobals::buildtagpics();
}

void TestPicklists::init()
{
    m_dialogs = std::make_unique<FakeDialogs>();
    // Code that asks Keyboard for the held modifiers sees none, whatever the real keyboard is
    // doing; cleanup puts back an empty source.
    Keyboard::setSource([] { return Qt::KeyboardModifiers(); });
    // Each case starts where a fresh program starts: on the CANCEL row.
    rightpopwin::instance().hide();
    // The lists keep their current row from one opening to the next (see
    // nextOpeningKeepsTheRowChosenLast), so without this reset a case would start on whatever row
    // the case before it left.
    rightpopwin::instance().popmenu()->setCurrentRow(0);
    leftpopwin::instance().hide();
    leftpopwin::instance().popmenu()->setCurrentRow(0);
}

void TestPicklists::cleanup()
{
    rightpopwin::instance().hide();
    leftpopwin::instance().hide();
    for (docwin *w : std::as_const(m_windows)) {
        if (w) {
            // Cleared before close so that the script does not count as modified when the window
            // closes.
            w->script()->setModified(false);
            w->close();
            delete w;
        }
    }
    m_windows.clear();
    Keyboard::setSource({});
    // Dropped only after the windows are gone, so the fake dialogs outlive everything that ran
    // during the case.
    m_dialogs.reset();
}

docwin *TestPicklists::openwindow()
{
    auto *w = new docwin;
    // Numbered by how many windows this case has already opened: the first is "Untitled 1" and a
    // second is "Untitled 2".
    w->setTitle(QStringLiteral("Untitled %1").arg(m_windows.size() + 1));
    w->show();
    w->activateWindow();
    // Key clicks reach the focused widget of the active window, so the test waits for activation;
    // on failure it only warns and the case carries on.
    if (!QTest::qWaitForWindowActive(w))
        qWarning("window not active");
    m_windows.append(w);
    return w;
}

eventpicklist *TestPicklists::enterright(docwin *w)
{
    // Key_Enter with KeypadModifier is the keypad Enter key, which is distinct from Return; the
    // list opens from whichever widget has focus, so the editor is focused explicitly first.
    w->WGMain->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(w->WGMain, Qt::Key_Enter, Qt::KeypadModifier);
    // Returns the singleton whether or not it opened, so callers check isVisible themselves.
    return &rightpopwin::instance();
}

eventpicklist *TestPicklists::enterleft(docwin *w)
{
    // The left list needs a left field, and a field needs a V/O tag; doscan(0, false) then builds
    // the fields. If no field exists, value(0) gives null and nullptr is returned, which callers
    // catch with QVERIFY(list).
    scriptglobals::doinsertr(w, QStringLiteral("V/O"), w->WGMain, QString());
    w->doscan(0, false);
    leftfield *field = w->mylfields().value(0);
    if (!field)
        return nullptr;
    field->setFocus(Qt::MouseFocusReason);
    // Puts the caret after any text already in the field before Enter is pressed.
    field->setSelStart(field->Length());
    QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
    return &leftpopwin::instance();
}

void TestPicklists::choose(eventpicklist *list, int row)
{
    // Same path as a user who moves to a row and presses Return.
    list->popmenu()->setCurrentRow(row);
    QTest::keyClick(list->popmenu(), Qt::Key_Return);
}

void TestPicklists::rightListInsertsEachKind_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("type"); // empty: nothing inserted
    QTest::newRow("CANCEL....") << 0 << "";
    QTest::newRow("Anchor") << 1 << "ANCHOR";
    QTest::newRow("V/O") << 2 << "V/O";
    QTest::newRow("SOT") << 3 << "SOT";
    QTest::newRow("Package is PKG") << 4 << "PKG";
    QTest::newRow("Font") << 5 << "FONT";
    QTest::newRow("Graphic is BOX") << 6 << "BOX";
    QTest::newRow("Remote") << 7 << "REMOTE";
    QTest::newRow("DVE") << 8 << "DVE";
}

void TestPicklists::rightListInsertsEachKind()
{
    QFETCH(int, row);
    QFETCH(QString, type);
    docwin *w = openwindow();
    QTest::keyClicks(w->WGMain, "Good evening.");
    eventpicklist *list = enterright(w);
    QVERIFY(list->isVisible());
    QCOMPARE(list->windowTitle(), QString("rightpopup"));
    QCOMPARE(list->size(), QSize(107, 148));
    QCOMPARE(w->WGMain->Text(), QString("Good evening.")); // Enter typed nothing
    choose(list, row);
    QVERIFY(!list->isVisible());
    if (type.isEmpty()) {
        QCOMPARE(w->WGMain->GetObjectCount(), 0);
    } else {
        QCOMPARE(w->WGMain->GetObjectCount(), 1);
        QVERIFY2(w->WGMain->GetObject(0).Attribute().contains("<type>" + type + "</type>"),
                 qPrintable(w->WGMain->GetObject(0).Attribute()));
    }
    // QTRY because focus may come back only once further events have been processed.
    QTRY_VERIFY(w->WGMain->hasFocus());
    if (!type.isEmpty()) {
        // One Undo takes the whole insertion back.
        w->WGMain->Undo();
        QCOMPARE(w->WGMain->Text(), QString("Good evening."));
        QCOMPARE(w->WGMain->GetObjectCount(), 0);
    }
}

void TestPicklists::leftListInsertsIntoTheField_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("record"); // the new event's record; empty: nothing
    QTest::newRow("CANCEL....") << 0 << "";
    QTest::newRow("Font") << 1 << "<tarvoobj><type>FONT</type></tarvoobj>";
    QTest::newRow("Graphic is BOX") << 2 << "<tarvoobj><type>BOX</type></tarvoobj>";
}

void TestPicklists::leftListInsertsIntoTheField()
{
    QFETCH(int, row);
    QFETCH(QString, record);
    docwin *w = openwindow();
    eventpicklist *list = enterleft(w);
    QVERIFY(list);
    leftfield *field = w->mylfields().first();
    // A snapshot taken before choosing, so the expected list is exactly these records plus one new
    // record at the end.
    const QStringList before = attributes(*field);
    QVERIFY(list->isVisible());
    QCOMPARE(list->windowTitle(), QString("Insert Event"));
    QCOMPARE(list->size(), QSize(107, 132));
    choose(list, row);
    QVERIFY(!list->isVisible());
    QStringList expected = before;
    if (!record.isEmpty())
        expected << record;
    QCOMPARE(attributes(*field), expected);
    // The single object is the V/O tag that enterleft inserted.
    QCOMPARE(w->WGMain->GetObjectCount(), 1); // nothing went into the right column
    QTRY_VERIFY(field->hasFocus());
}

void TestPicklists::keysThatDoNotChoose_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("noselection");
    QTest::addColumn<bool>("staysopen");
    QTest::newRow("Enter does nothing") << int(Qt::Key_Enter) << false << true;
    QTest::newRow("Escape gives up") << int(Qt::Key_Escape) << false << false;
    QTest::newRow("Return with no row selected gives up") << int(Qt::Key_Return) << true << false;
}

void TestPicklists::keysThatDoNotChoose()
{
    QFETCH(int, key);
    QFETCH(bool, noselection);
    QFETCH(bool, staysopen);
    docwin *w = openwindow();
    eventpicklist *list = enterright(w);
    // Row 3 is made current so that the key is tested with a real row on offer; clearSelection
    // then leaves no row selected, which is the case in which Return gives up.
    list->popmenu()->setCurrentRow(3);
    if (noselection)
        list->popmenu()->clearSelection();
    QTest::keyClick(list->popmenu(), Qt::Key(key));
    QCOMPARE(list->isVisible(), staysopen);
    QCOMPARE(w->WGMain->GetObjectCount(), 0);
    if (!staysopen)
        QTRY_VERIFY(w->WGMain->hasFocus());
}

void TestPicklists::arrowsWrapAround_data()
{
    QTest::addColumn<bool>("left");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("to");
    // Expected values are the item texts as shown. The right list has rows 0 to 8, so up from row
    // 0 reaches DVE; row 4 reads Package, although it inserts PKG.
    QTest::newRow("right: up on the first row") << false << 0 << int(Qt::Key_Up) << "DVE";
    QTest::newRow("right: down on the last row") << false << 8 << int(Qt::Key_Down) << "CANCEL....";
    QTest::newRow("right: down in the middle") << false << 3 << int(Qt::Key_Down) << "Package";
    QTest::newRow("right: up in the middle") << false << 3 << int(Qt::Key_Up) << "V/O";
    QTest::newRow("left: up on the first row") << true << 0 << int(Qt::Key_Up) << "Graphic";
    QTest::newRow("left: down on the last row") << true << 2 << int(Qt::Key_Down) << "CANCEL....";
}

void TestPicklists::arrowsWrapAround()
{
    QFETCH(bool, left);
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(QString, to);
    docwin *w = openwindow();
    eventpicklist *list = left ? enterleft(w) : enterright(w);
    QVERIFY(list && list->isVisible());
    list->popmenu()->setCurrentRow(from);
    QTest::keyClick(list->popmenu(), Qt::Key(key));
    // Compared by text, so the check covers what the user sees; the list must stay open, because
    // arrows only move the row.
    QCOMPARE(list->popmenu()->currentItem()->text(), to);
    QVERIFY(list->isVisible());
}

void TestPicklists::nextOpeningKeepsTheRowChosenLast()
{
    docwin *w = openwindow();
    eventpicklist *list = enterright(w);
    // Row 0 because init reset the list.
    QCOMPARE(list->popmenu()->currentRow(), 0); // a fresh list offers CANCEL....
    choose(list, 3);
    list = enterright(w);
    QCOMPARE(list->popmenu()->currentItem()->text(), QString("SOT"));
    // No setCurrentRow here: the remembered SOT row is chosen again, so a second object appears,
    // at index 1.
    QTest::keyClick(list->popmenu(), Qt::Key_Return); // Enter, Return repeats the insertion
    QCOMPARE(w->WGMain->GetObjectCount(), 2);
    QVERIFY(w->WGMain->GetObject(1).Attribute().contains("<type>SOT</type>"));
}

void TestPicklists::secondWindowIsTheTarget()
{
    docwin *first = openwindow();
    enterright(first);
    // Escape closes the first window's list without inserting, which frees the shared list for the
    // second window.
    QTest::keyClick(rightpopwin::instance().popmenu(), Qt::Key_Escape);
    docwin *second = openwindow();
    eventpicklist *list = enterright(second);
    // parentwin now points at the window whose editor opened the list.
    QCOMPARE(list->parentwin.data(), second);
    choose(list, 2);
    QCOMPARE(first->WGMain->GetObjectCount(), 0);
    QCOMPARE(second->WGMain->GetObjectCount(), 1);
}

void TestPicklists::eventGoesWhereTheCaretWasWhenTheListOpened()
{
    docwin *w = openwindow();
    QTest::keyClicks(w->WGMain, "one two");
    // The caret sits at 3, between "one" and " two".
    w->WGMain->setSelStart(3);
    eventpicklist *list = enterright(w);
    // Moving the caret to 7, the end of the text, after the list has opened must not change where
    // the tag goes; a tag at 7 would fail the check below.
    w->WGMain->setSelStart(7); // something moved the caret meanwhile
    choose(list, 2);
    // The tag (with its own line ends) stands between the two words.
    const int tag = w->WGMain->GetObject(0).Offset();
    QVERIFY(tag >= 3 && tag < w->WGMain->Text().indexOf("two"));
}

void TestPicklists::closedTargetGetsNothing()
{
    docwin *w = openwindow();
    eventpicklist *list = enterleft(w);
    QVERIFY(list);
    w->script()->setModified(false);
    w->close();
    delete w;
    // Deleting the window clears the list's link to its field.
    QVERIFY(!static_cast<leftpopwin *>(list)->parentfield());
    choose(list, 2); // must neither crash nor insert anywhere
    QVERIFY(!list->isVisible());
}

void TestPicklists::ctrlReturnOpensTheList()
{
    docwin *w = openwindow();
    QTest::keyClicks(w->WGMain, "ab");
    QTest::keyClick(w->WGMain, Qt::Key_Return, Qt::ControlModifier);
    QVERIFY(rightpopwin::instance().isVisible());
    // Ctrl+Return opens the same list without adding a line break to "ab".
    QCOMPARE(w->WGMain->Text(), QString("ab"));
}

void TestPicklists::listStaysOnTheScreen_data()
{
    QTest::addColumn<bool>("right"); // the right column's list, else a left field's
    QTest::addColumn<bool>("foot");  // the window's top near the screen's foot, else its right edge
    QTest::newRow("right list near the foot") << true << true;
    QTest::newRow("left list near the foot") << false << true;
    QTest::newRow("right list at the right edge") << true << false;
}

void TestPicklists::listStaysOnTheScreen()
{
    QFETCH(bool, right);
    QFETCH(bool, foot);
    docwin *w = openwindow();
    const QRect screen = w->screen()->availableGeometry();
    // Each side is kept at least 50 pixels smaller than the available area, so the window fits on
    // the screen before it is moved.
    w->resize(qMin(w->width(), screen.width() - 50), qMin(w->height(), screen.height() - 50));
    // Left fields need a visible tag row; the caret goes to the column's top.
    w->move(foot ? QPoint(screen.left() + 10, screen.bottom() - 200)
                 : QPoint(screen.right() - 60, screen.top() + 10));
    // Lets the move take effect before the list works out where to appear.
    QCoreApplication::processEvents();
    eventpicklist *list = right ? enterright(w) : enterleft(w);
    QVERIFY(list);
    QTRY_VERIFY(list->isVisible());
    // frameGeometry includes the window frame, so the whole list, border and all, must lie within
    // the available area; the message gives its position and size if not.
    QVERIFY2(screen.contains(list->frameGeometry()),
             qPrintable(QStringLiteral("list at %1,%2 %3x%4")
                            .arg(list->x())
                            .arg(list->y())
                            .arg(list->width())
                            .arg(list->height())));
    // Its keys still choose among rows the user sees.
    choose(list, right ? 2 : 1);
    QVERIFY(!list->isVisible());
}

void TestPicklists::doubleClickChoosesTheRow()
{
    docwin *w = openwindow();
    QTest::keyClicks(w->WGMain, "Good evening.");
    eventpicklist *list = enterright(w);
    QVERIFY(list->isVisible());
    QListWidget *rows = list->popmenu();
    // Centre of row 3 (SOT) in viewport coordinates, where the mouse events are sent.
    const QPoint sot = rows->visualItemRect(rows->item(3)).center();
    // What a double click delivers: a click, then a press that is also a
    // double click, then the release.
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::NoModifier, sot);
    // The first click alone must not insert or close the list.
    QVERIFY(list->isVisible()); // one click only selects
    QTest::mousePress(rows->viewport(), Qt::LeftButton, Qt::NoModifier, sot);
    QTest::mouseDClick(rows->viewport(), Qt::LeftButton, Qt::NoModifier, sot);
    QTest::mouseRelease(rows->viewport(), Qt::LeftButton, Qt::NoModifier, sot);
    // The list closes only once the double click has been handled, hence QTRY.
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(w->WGMain->GetObjectCount(), 1);
    QVERIFY(w->WGMain->GetObject(0).Attribute().contains("<type>SOT</type>"));
}

QTEST_MAIN(TestPicklists)
#include "tst_picklists.moc"
