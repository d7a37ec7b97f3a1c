/*
 * Tests the application menus against real menu bars and a real window list, with the
 * application's own commands replaced by RecordingApp, which only notes each call by name. Each
 * test opens windows through openWindows, front to back from a string of kinds. It then triggers
 * menu items, presses keys or pops up the Windows menu, and checks the shared state: the window
 * list, scriptglobals, the recorded calls and the log. init installs the menu handlers and resets
 * the globals, and cleanup destroys the windows before the recording app, so each test starts from
 * the same state.
 */
#include "foundation/scriptglobals.h"
#include "shell/applicationmenus.h"
#include "support/logcapture.h"
#include "windowing/documentwindow.h"
#include "windowing/menubar1.h"
#include "windowing/menuhandlers.h"
#include "windowing/windowlist.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMainWindow>
#include <QMenu>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// The application's side of the commands, recorded.
class RecordingApp : public ApplicationMenus
{
public:
    // Names of the application commands reached, in call order, compared whole by the command and
    // shortcut tests.
    QStringList calls;

protected:
    // Each override only records its name, so a test sees which command a menu item or key reached
    // without any dialog or document opening.
    void newdoc() override { calls << "newdoc"; }
    void openscript() override { calls << "openscript"; }
    void openimport() override { calls << "openimport"; }
    void showabout() override { calls << "showabout"; }
    void showhelp() override { calls << "showhelp"; }
    void showprefs() override { calls << "showprefs"; }
};

// A document window with its own menu bar from MenuBar1; countwords only counts its calls, so a
// reading speed change can be checked window by window.
class ScriptWindow : public QMainWindow, public DocumentWindow
{
public:
    ScriptWindow() { setMenuBar(MenuBar1::instance().createMenuBar(this)); }
    int recounts = 0;
    void countwords() override { ++recounts; }
};

// A window that can be told to refuse closing, as a script with unsaved
// changes does when the user cancels.
class OtherWindow : public QWidget
{
public:
    // Set by close and quit before the command is triggered; while true, closeEvent ignores the
    // event and the window stays open.
    bool refuseClose = false;

protected:
    void closeEvent(QCloseEvent *event) override { event->setAccepted(!refuseClose); }
};

// Describes each Windows menu entry as name, position index, caption, window index and an optional
// checked mark, in menu order, in the same form as the strings of windowsMenu_data.
QStringList entriesOfWindowsMenu()
{
    QStringList entries;
    for (const QAction *action : MenuBar1::instance().WindowsMenu()->menu()->actions()) {
        const auto *entry = qobject_cast<const WindowMenuItem *>(action);
        entries << QStringLiteral("%1 %2 %3 %4%5")
                       .arg(entry->objectName())
                       .arg(MenuBar1::itemIndex(entry))
                       .arg(entry->text())
                       .arg(entry->myindex)
                       .arg(entry->isChecked() ? " checked" : "");
    }
    return entries;
}

// Popping the menu up and hiding it at once runs whatever the menu does as it is about to show,
// here the rebuilding of its entries, without leaving a menu open.
void openWindowsMenu()
{
    QMenu *menu = MenuBar1::instance().WindowsMenu()->menu();
    menu->popup(QPoint(0, 0));
    menu->hide();
}

} // namespace

class TestApplicationMenus : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowsMenu_data();
    void windowsMenu();
    void choosingAWindowBringsItToTheFront();
    void readingSpeed_data();
    void readingSpeed();
    void readingSpeedMarks_data();
    void readingSpeedMarks();
    void debugLevel_data();
    void debugLevel();
    void close_data();
    void close();
    void commands_data();
    void commands();
    void shortcutCommand();
    void quit_data();
    void quit();

private:
    // Opens windows so that, front to back, they have the given kinds:
    // D a document window, N any other window. Titles are "W" + position.
    void openWindows(const QString &kinds);

    std::unique_ptr<RecordingApp> m_app;
    std::vector<std::unique_ptr<QWidget>> m_windows;
    LogCapture m_quiet; // every menu enabling logs the window titles
};

// A fresh RecordingApp with its handlers for each test, and reset globals, since scriptglobals and
// the MenuBar1 instance live on across every test.
void TestApplicationMenus::init()
{
    m_app = std::make_unique<RecordingApp>();
    m_app->_ApplicationAddMenuHandlers();
    scriptglobals::defaults.reset();
    scriptglobals::debuglevl = 0;
}

// Windows are destroyed before the recording app, so the next test's openWindows counts only its
// own windows.
void TestApplicationMenus::cleanup()
{
    m_windows.clear();
    m_app.reset();
}

void TestApplicationMenus::openWindows(const QString &kinds)
{
    // Opens from the back: each shown window comes to the front, so the last one opened, position
    // 0, ends in front. For "ND", W1, a ScriptWindow, opens first, and then W0, an OtherWindow,
    // covers it.
    for (qsizetype position = kinds.size() - 1; position >= 0; --position) {
        std::unique_ptr<QWidget> window;
        if (kinds.at(position) == QLatin1Char('D'))
            window = std::make_unique<ScriptWindow>();
        else
            window = std::make_unique<OtherWindow>();
        window->setWindowTitle(QStringLiteral("W%1").arg(position));
        window->resize(200, 100);
        WindowList::show(window.get());
        // Waiting for activation settles the front-to-back order before the next window is shown.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        m_windows.push_back(std::move(window));
    }
    QCOMPARE(WindowList::instance().count(), kinds.size());
}

void TestApplicationMenus::windowsMenu_data()
{
    QTest::addColumn<QString>("kinds");
    QTest::addColumn<QStringList>("entries"); // name, index, caption, myindex, mark

    // Only document windows get entries, yet each keeps its place in the whole list: in "NDND" the
    // scripts at positions 1 and 3 become items 2 and 4, with window indexes 1 and 3. The mark
    // appears only when a script is in front.
    QTest::newRow("no window") << "" << QStringList();
    QTest::newRow("two scripts") << "DD"
                                 << QStringList{"Awindowmenu 1 W0 0 checked", "Awindowmenu 2 W1 1"};
    QTest::newRow("preferences in front") << "ND" << QStringList{"Awindowmenu 2 W1 1"};
    QTest::newRow("others between")
        << "NDND" << QStringList{"Awindowmenu 2 W1 1", "Awindowmenu 4 W3 3"};
    QTest::newRow("no script") << "N" << QStringList();
}

void TestApplicationMenus::windowsMenu()
{
    QFETCH(QString, kinds);
    QFETCH(QStringList, entries);
    openWindows(kinds);

    // The capture starts just before the menu opens, so it holds only the lines of this one
    // enabling.
    LogCapture log;
    openWindowsMenu();
    QCOMPARE(entriesOfWindowsMenu(), entries);

    // One line per open window, front to back, whatever the debug level.
    QStringList titles;
    for (qsizetype position = 0; position < kinds.size(); ++position)
        titles << QStringLiteral("W%1").arg(position);
    QCOMPARE(log.lines, titles);

    // The next enabling rebuilds the menu rather than adding to it.
    openWindowsMenu();
    QCOMPARE(entriesOfWindowsMenu(), entries);
}

void TestApplicationMenus::choosingAWindowBringsItToTheFront()
{
    openWindows(QStringLiteral("NDND"));
    QWidget *fourth = WindowList::instance().windows().at(3);
    openWindowsMenu();
    // Item 4 is the window at position 3, the second script of "NDND".
    WindowMenuItem *entry = MenuBar1::instance().awindowmenu(4);
    QVERIFY(entry);
    QCOMPARE(entry->mywindow.data(), fourth);

    entry->trigger();
    QCOMPARE(WindowList::instance().front(), fourth);
    QVERIFY(QTest::qWaitForWindowActive(fourth));
    QCOMPARE(QApplication::activeWindow(), fourth);

    // A window closed after the menu was built is not shown again.
    openWindowsMenu();
    // With W3 now in front, the order is W3, W0, W1, W2, so item 3 is W1. Erasing it from
    // m_windows destroys it while the menu still holds its entry, and triggering that entry must
    // leave the three other windows and their order as they were.
    entry = MenuBar1::instance().awindowmenu(3);
    QWidget *gone = entry->mywindow;
    m_windows.erase(std::find_if(m_windows.begin(), m_windows.end(),
                                 [gone](const auto &w) { return w.get() == gone; }));
    entry->trigger();
    QCOMPARE(WindowList::instance().count(), 3);
    QCOMPARE(WindowList::instance().front(), fourth);
}

void TestApplicationMenus::readingSpeed_data()
{
    QTest::addColumn<QString>("kinds");
    QTest::addColumn<QList<int>>("recounts"); // of the document windows, front to back

    QTest::newRow("no window") << "" << QList<int>();
    // Item 3 of the speed menu sets 175 words per minute; every document window recounts once and
    // other windows never do, whichever is in front.
    QTest::newRow("script in front") << "DD" << QList<int>{1, 1};
    QTest::newRow("preferences in front") << "ND" << QList<int>{1};
}

void TestApplicationMenus::readingSpeed()
{
    QFETCH(QString, kinds);
    QFETCH(QList<int>, recounts);
    openWindows(kinds);

    MenuBar1::instance().menuwpm(3)->trigger();
    QCOMPARE(scriptglobals::wpm, 175);
    QList<int> counted;
    for (QWidget *window : WindowList::instance().windows()) {
        if (auto *script = dynamic_cast<ScriptWindow *>(window))
            counted << script->recounts;
    }
    QCOMPARE(counted, recounts);
}

void TestApplicationMenus::readingSpeedMarks_data()
{
    QTest::addColumn<int>("wpm");
    QTest::addColumn<QString>("marked"); // empty for none

    QTest::newRow("175") << 175 << "175";
    QTest::newRow("first") << 100 << "100";
    QTest::newRow("last") << 400 << "400";
    QTest::newRow("no item shows 210") << 210 << "";
}

void TestApplicationMenus::readingSpeedMarks()
{
    QFETCH(int, wpm);
    QFETCH(QString, marked);

    // A check left on item 8 must be cleared unless its caption equals wpm, so each row ends with
    // only the matching item checked, or none for 210, which no caption matches.
    MenuBar1::instance().menuwpm(8)->setChecked(true);
    scriptglobals::wpm = wpm;
    MenuHandlers::instance().EnableMenuItems();
    QStringList checked;
    for (const QAction *item : MenuBar1::instance().menuwpmtitle()->menu()->actions()) {
        if (item->isChecked())
            checked << item->text();
    }
    QCOMPARE(checked, marked.isEmpty() ? QStringList() : QStringList{marked});
}

void TestApplicationMenus::debugLevel_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("level");
    // Captions count from 1 and levels from 0: the item captioned "3" sets level 2.
    for (int level = 0; level < 5; ++level)
        QTest::addRow("%d", level + 1) << QString::number(level + 1) << level;
}

void TestApplicationMenus::debugLevel()
{
    QFETCH(QString, caption);
    QFETCH(int, level);

    QAction *item = MenuBar1::instance().item(QStringLiteral("DebugLevel"), level);
    QCOMPARE(item->text(), caption);
    item->trigger();
    QCOMPARE(scriptglobals::debuglevl, level);
    MenuHandlers::instance().EnableMenuItems();
    // After enabling, the chosen level's item still carries no check mark.
    QVERIFY(!item->isChecked());
}

void TestApplicationMenus::close_data()
{
    QTest::addColumn<QString>("kinds");
    QTest::addColumn<bool>("refuse");
    QTest::addColumn<QStringList>("left"); // titles, front to back

    // Close acts on the front window whatever its kind; in "refused" the front OtherWindow keeps
    // itself open, so both titles remain.
    QTest::newRow("no window") << "" << false << QStringList();
    QTest::newRow("script") << "DN" << false << QStringList{"W1"};
    QTest::newRow("other window") << "ND" << false << QStringList{"W1"};
    QTest::newRow("refused") << "ND" << true << QStringList{"W0", "W1"};
}

void TestApplicationMenus::close()
{
    QFETCH(QString, kinds);
    QFETCH(bool, refuse);
    QFETCH(QStringList, left);
    openWindows(kinds);
    for (const auto &window : m_windows) {
        if (auto *other = dynamic_cast<OtherWindow *>(window.get()))
            other->refuseClose = refuse;
    }

    MenuBar1::instance().item(QStringLiteral("FileClose"))->trigger();
    QStringList titles;
    for (const QWidget *window : WindowList::instance().windows())
        titles << window->windowTitle();
    QCOMPARE(titles, left);
}

void TestApplicationMenus::commands_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("call");

    QTest::newRow("new") << "MenuNew"
                         << "newdoc";
    QTest::newRow("open") << "MenuOpen"
                          << "openscript";
    QTest::newRow("import") << "menuimport"
                            << "openimport";
    QTest::newRow("about") << "MenuAbout"
                           << "showabout";
    QTest::newRow("help") << "MenuTSHelp"
                          << "showhelp";
    QTest::newRow("preferences") << "MenuPrefs"
                                 << "showprefs";
    // Page setup reaches none of the recorded commands.
    QTest::newRow("page setup") << "MenuPGSetup"
                                << "";
}

void TestApplicationMenus::commands()
{
    QFETCH(QString, item);
    QFETCH(QString, call);

    MenuBar1::instance().item(item)->trigger();
    QCOMPARE(m_app->calls, call.isEmpty() ? QStringList() : QStringList{call});
}

void TestApplicationMenus::shortcutCommand()
{
    // The front window shows no menu bar; the keys work there all the same.
    openWindows(QStringLiteral("ND"));
    QWidget *front = WindowList::instance().front();
    // Ctrl+N reaches newdoc and Ctrl+Shift+P records nothing; Ctrl+W then closes the front W0,
    // leaving W1.
    QTest::keyClick(front, Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(front, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(m_app->calls, QStringList{"newdoc"});
    QTest::keyClick(front, Qt::Key_W, Qt::ControlModifier);
    QCOMPARE(WindowList::instance().count(), 1);
    QCOMPARE(WindowList::instance().front()->windowTitle(), QStringLiteral("W1"));
}

void TestApplicationMenus::quit_data()
{
    QTest::addColumn<QString>("kinds");
    QTest::addColumn<bool>("refuse");
    QTest::addColumn<int>("left");

    // Quit asks every window to close; any window that refuses stays, and the count left shows how
    // many did.
    QTest::newRow("all close") << "DND" << false << 0;
    QTest::newRow("one refuses") << "N" << true << 1;
}

void TestApplicationMenus::quit()
{
    QFETCH(QString, kinds);
    QFETCH(bool, refuse);
    QFETCH(int, left);
    openWindows(kinds);
    for (const auto &window : m_windows) {
        if (auto *other = dynamic_cast<OtherWindow *>(window.get()))
            other->refuseClose = refuse;
    }

    MenuBar1::instance().item(QStringLiteral("FileQuit"))->trigger();
    QCOMPARE(WindowList::instance().count(), left);
}

QTEST_MAIN(TestApplicationMenus)
#include "tst_applicationmenus.moc"
