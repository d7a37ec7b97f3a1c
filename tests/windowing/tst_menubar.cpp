/*
 * Tests the shared MenuBar1 singleton together with MenuHandlers and WindowList. Captions,
 * shortcuts, item kinds, case-insensitive lookup and array indices are checked against fixed
 * tables. Real windows are then shown to check that every window's bar carries the singleton's
 * title actions, and that choosing an item or pressing its shortcut reaches handlers bound to the
 * front window before application handlers. The walk and walkBar helpers flatten the bar into
 * (parent name, action) pairs that several tests search. Because the bar and the handler registry
 * are process-wide, cleanup() runs after every test and restores handlers, enablement and check
 * marks, so each test starts from the same state.
 */
#include "windowing/menubar1.h"
#include "windowing/menuhandlers.h"
#include "windowing/windowlist.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <memory>

namespace {

// One entry of a walk: the objectName of the item whose submenu holds the action (empty for a
// top-level title) and the action itself, which the list does not own.
struct Placed {
    QString parent;
    QAction *item;
};

// Every item of a menu bar's menus with the name of the item it hangs from.
void walk(const QString &parent, QAction *item, QList<Placed> &out)
{
    // The walk is pre-order, so a title is listed before its entries; items without a submenu,
    // separators included, end the recursion.
    out.append({parent, item});
    if (QMenu *menu = item->menu()) {
        for (QAction *child : menu->actions())
            walk(item->objectName(), child, out);
    }
}

// Flattens all titles and everything beneath them, so the count includes titles, submenus,
// separators and leaves alike; everyItemIsReachableAndStartsPlain compares that count with
// allItems().
QList<Placed> walkBar(const QList<QAction *> &titles)
{
    QList<Placed> placed;
    for (QAction *title : titles)
        walk(QString(), title, placed);
    return placed;
}

// Checks run in a fixed order: separators first, then WindowMenuItem, then any other submenu. Only
// leaf items fall through to their menu role, where a checkable leaf with no special role gives
// "markable".
QString kindOf(const QAction *item)
{
    if (item->isSeparator())
        return QStringLiteral("separator");
    // This test must come before the generic submenu test, or the Windows title would be reported
    // as a plain "menu".
    if (qobject_cast<const WindowMenuItem *>(item))
        return item->menu() ? QStringLiteral("windows menu") : QStringLiteral("window entry");
    if (item->menu())
        return QStringLiteral("menu");
    switch (item->menuRole()) {
    case QAction::AboutRole:
        return QStringLiteral("about");
    case QAction::PreferencesRole:
        return QStringLiteral("prefs");
    case QAction::QuitRole:
        return QStringLiteral("quit");
    default:
        return item->isCheckable() ? QStringLiteral("markable") : QStringLiteral("item");
    }
}

// A shown, active main window with the shared menus and a line edit that has the focus.
struct TestWindow {
    // Declared before edit so the window exists when edit's initializer parents the line edit to
    // it; the window then owns and deletes the edit.
    std::unique_ptr<QMainWindow> window = std::make_unique<QMainWindow>();
    // A non-owning pointer that dangles once window is reset, so nothing may use edit after that.
    QLineEdit *edit = new QLineEdit(window.get());

    explicit TestWindow(const QString &title)
    {
        window->setWindowTitle(title);
        // Each window gets its own QMenuBar, yet the tests expect it to list the singleton's
        // shared title actions.
        window->setMenuBar(MenuBar1::instance().createMenuBar(window.get()));
        window->setCentralWidget(edit);
        // Showing through WindowList puts the window in front of the list, which tests reading
        // WindowList::front() rely on.
        WindowList::show(window.get());
        // With the line edit focused, key clicks go through a control, and an enabler set for the
        // edit runs before the window's.
        edit->setFocus();
    }
};

} // namespace

class TestMenuBar : public QObject
{
    Q_OBJECT

private slots:
    void windowsMenuBeforeEnabling();
    void menusShowTheirCommands_data();
    void menusShowTheirCommands();
    void commandKeys_data();
    void commandKeys();
    void everyItemIsReachableAndStartsPlain();
    void itemsKnowWhatTheyAre_data();
    void itemsKnowWhatTheyAre();
    void arraysNumberTheirItems();
    void lookupIgnoresCase();
    void shortcutText_data();
    void shortcutText();
    void everyWindowShowsTheSameItems();
    void choosing_data();
    void choosing();
    void arrayHandlerGetsIndex_data();
    void arrayHandlerGetsIndex();
    void windowHandlersGoWithTheWindow();
    void choosingLeavesMarksAlone();
    void enablingResetsAutomaticItems();
    void openingAMenuRunsEnabling();
    void shortcutRunsEnablingFirst_data();
    void shortcutRunsEnablingFirst();
    void boundShortcutIsTakenFromTheFocusedControl();

    void cleanup();

private:
    int m_chosen = 0;
};

// Runs after every test function and data row. It drops handlers registered without a window and
// the application enabler. It then re-enables only autoEnable items and clears every check mark,
// so MenuTB stays disabled as everyItemIsReachableAndStartsPlain expects.
void TestMenuBar::cleanup()
{
    MenuHandlers::instance().RemoveApplicationHandlers();
    MenuHandlers::instance().SetApplicationEnabler({});
    for (QAction *item : MenuBar1::instance().allItems()) {
        // MenuTB is not autoEnable, so a test that enables it must disable it again itself, as
        // enablingResetsAutomaticItems does.
        if (MenuBar1::autoEnable(item))
            item->setEnabled(true);
        item->setChecked(false);
    }
}

// Qt Test runs slots in declared order, so this runs before any TestWindow exists. At that point
// the Windows menu holds only its separator, which is index 0 of the awindowmenu array.
void TestMenuBar::windowsMenuBeforeEnabling()
{
    const QList<QAction *> entries = MenuBar1::instance().WindowsMenu()->menu()->actions();
    QCOMPARE(entries.size(), 1);
    QVERIFY(entries.first()->isSeparator());
    QCOMPARE(MenuBar1::itemIndex(entries.first()), 0);
    QCOMPARE(MenuBar1::instance().awindowmenu(0), entries.first());
}

void TestMenuBar::menusShowTheirCommands_data()
{
    QTest::addColumn<QString>("menu");      // the item the menu hangs from
    QTest::addColumn<QStringList>("shown"); // "-" for a separator

    // An empty menu name selects the bar's title row instead of a submenu.
    QTest::newRow("bar") << QString()
                         << QStringList{"&File", "&Edit", "Options", "Windows", "Help"};
    // Captions keep their '&' mnemonic markers because text() is compared exactly as stored.
    QTest::newRow("File") << "FileMenu"
                          << QStringList{"About Tarvo Script",
                                         "New Script",
                                         "Open",
                                         "Import",
                                         "Close",
                                         "-",
                                         "Save",
                                         "Save As...",
                                         "-",
                                         "Page Setup",
                                         "Print Compressed",
                                         "Print",
                                         "Preferences",
                                         "-",
                                         "&Quit"};
    QTest::newRow("Edit") << "EditMenu"
                          << QStringList{"&Undo",  "Redo",    "-", "Cu&t",       "&Copy",
                                         "&Paste", "&Delete", "-", "Select &All"};
    QTest::newRow("Options") << "MenuOptions"
                             << QStringList{"Toolbar",        "-", "View Thumbs", "-",
                                            "Read Speed WPM", "-", "Debug Level"};
    QTest::newRow("Toolbar") << "MenuTB" << QStringList{"Size", "Mode"};
    QTest::newRow("Size") << "MenuTBSize" << QStringList{"Normal", "Small"};
    QTest::newRow("Mode") << "MenuTBMode" << QStringList{"Icon + Text", "Icon", "Text"};
    QTest::newRow("Read Speed") << "menuwpmtitle"
                                << QStringList{"100", "125", "150", "175", "200", "225", "250",
                                               "275", "300", "325", "350", "375", "400"};
    QTest::newRow("Debug Level") << "menudebugtitle" << QStringList{"1", "2", "3", "4", "5"};
    QTest::newRow("Help") << "MenuHelp" << QStringList{"Tarvo Script Help"};
}

void TestMenuBar::menusShowTheirCommands()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, shown);
    const MenuBar1 &bar = MenuBar1::instance();
    // The named item must exist and carry a submenu for its actions to be listed.
    const QList<QAction *> items =
        menu.isEmpty() ? bar.titles() : bar.item(menu)->menu()->actions();
    QStringList captions;
    for (const QAction *item : items)
        captions.append(item->isSeparator() ? QStringLiteral("-") : item->text());
    QCOMPARE(captions, shown);
}

void TestMenuBar::commandKeys_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("command");
    // Lists every shortcut in the bar; everyItemIsReachableAndStartsPlain expects exactly 13
    // distinct ones, matching this table.
    const QList<std::pair<const char *, const char *>> rows = {
        {"Ctrl+N", "MenuNew"},       {"Ctrl+O", "MenuOpen"},          {"Ctrl+W", "FileClose"},
        {"Ctrl+S", "menusave"},      {"Ctrl+Shift+P", "MenuPGSetup"}, {"Ctrl+P", "menuprint"},
        {"Ctrl+Q", "FileQuit"},      {"Ctrl+Z", "EditUndo"},          {"Ctrl+Shift+Z", "EditRedo"},
        {"Ctrl+X", "EditCut"},       {"Ctrl+C", "EditCopy"},          {"Ctrl+V", "EditPaste"},
        {"Ctrl+A", "EditSelectAll"},
    };
    // Each row is named after its key text, so a failure names the key combination.
    for (const auto &[keys, command] : rows)
        QTest::newRow(keys) << keys << command;
}

// Each key combination belongs to one command, wherever it sits in the bar.
void TestMenuBar::commandKeys()
{
    QFETCH(QString, keys);
    QFETCH(QString, command);
    QStringList holders;
    // PortableText keeps "Ctrl+Shift+Z" stable across platforms. Every holder is collected, so a
    // key bound to two items yields two names and fails the comparison.
    for (const Placed &placed : walkBar(MenuBar1::instance().titles())) {
        if (placed.item->shortcut().toString(QKeySequence::PortableText) == keys)
            holders.append(placed.item->objectName());
    }
    QCOMPARE(holders, QStringList(command));
}

void TestMenuBar::everyItemIsReachableAndStartsPlain()
{
    const MenuBar1 &bar = MenuBar1::instance();
    const QList<Placed> placed = walkBar(bar.titles());
    // The bar tree and allItems() must agree in size, so no registered item lies outside the
    // menus.
    QCOMPARE(placed.size(), bar.allItems().size());
    QStringList keys;
    for (const Placed &p : placed) {
        const QAction *item = p.item;
        QVERIFY2(!item->isChecked(), qPrintable(item->objectName()));
        QVERIFY2(item->icon().isNull(), qPrintable(item->objectName()));
        if (!item->shortcut().isEmpty())
            keys.append(item->shortcut().toString(QKeySequence::PortableText));
        // Only the Toolbar menu waits for a window to enable it.
        const bool enabled = item != bar.item("MenuTB");
        QCOMPARE(item->isEnabled(), enabled);
        QCOMPARE(MenuBar1::autoEnable(item), enabled);
    }
    // Duplicates are dropped first, so the count is of distinct combinations; with commandKeys
    // allowing one holder per key, this pins the whole set.
    keys.removeDuplicates();
    QCOMPARE(keys.size(), 13); // each key combination once, all of them in commandKeys
}

void TestMenuBar::itemsKnowWhatTheyAre_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    // For the array names menuwpm and DebugLevel, item(name) is called without an index, and the
    // row checks the kind of whatever that lookup returns.
    QTest::newRow("about") << "MenuAbout"
                           << "about";
    QTest::newRow("preferences") << "MenuPrefs"
                                 << "prefs";
    QTest::newRow("quit") << "FileQuit"
                          << "quit";
    QTest::newRow("thumbs") << "MenuViewThumbs"
                            << "markable";
    QTest::newRow("speeds") << "menuwpm"
                            << "markable";
    QTest::newRow("debug levels") << "DebugLevel"
                                  << "item";
    QTest::newRow("windows") << "WindowsMenu"
                             << "windows menu";
    QTest::newRow("open") << "MenuOpen"
                          << "item";
}

void TestMenuBar::itemsKnowWhatTheyAre()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QCOMPARE(kindOf(MenuBar1::instance().item(name)), kind);
}

// The items of an array answer with their place in it.
void TestMenuBar::arraysNumberTheirItems()
{
    const MenuBar1 &bar = MenuBar1::instance();
    // Elements of an array share one objectName, and itemIndex gives each one's position, e.g. the
    // fourth speed answers 3.
    const QList<QAction *> speeds = bar.menuwpmtitle()->menu()->actions();
    for (int k = 0; k < speeds.size(); ++k) {
        QCOMPARE(speeds.at(k)->objectName(), QStringLiteral("menuwpm"));
        QCOMPARE(MenuBar1::itemIndex(speeds.at(k)), k);
    }
    const QList<QAction *> levels = bar.item("menudebugtitle")->menu()->actions();
    for (int k = 0; k < levels.size(); ++k) {
        QCOMPARE(levels.at(k)->objectName(), QStringLiteral("DebugLevel"));
        QCOMPARE(MenuBar1::itemIndex(levels.at(k)), k);
    }
    // An item that belongs to no array answers -1.
    QCOMPARE(MenuBar1::itemIndex(bar.item("MenuOpen")), -1);
}

void TestMenuBar::lookupIgnoresCase()
{
    const MenuBar1 &bar = MenuBar1::instance();
    QVERIFY(bar.item("menunew"));
    QCOMPARE(bar.item("MENUNEW"), bar.item("MenuNew"));
    // Index 3 of menuwpm is the fourth caption, "175", so lookup by name and index agrees with the
    // captions table.
    QCOMPARE(bar.item("MENUWPM", 3)->text(), QStringLiteral("175"));
    QCOMPARE(bar.menuwpm(3), bar.item("menuwpm", 3));
    QCOMPARE(bar.item("debuglevel", 4)->text(), QStringLiteral("5"));
    // Index 13 is one past the 13 entries, so an out-of-range index yields nullptr.
    QCOMPARE(bar.item("menuwpm", 13), nullptr);
    QCOMPARE(bar.item("nosuchitem"), nullptr);
    QCOMPARE(bar.EditUndo(), bar.item("editundo"));
    QCOMPARE(bar.EditRedo()->text(), QStringLiteral("Redo"));
    QCOMPARE(bar.menuwpmtitle()->menu()->actions().size(), 13);
    QCOMPARE(bar.MenuAbout()->text(), QStringLiteral("About Tarvo Script"));
}

void TestMenuBar::shortcutText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QKeySequence>("keys");
    // The expected sequences fix the translation: "Cmd" becomes Qt::CTRL and "Option" Qt::ALT,
    // alone or together with Shift.
    QTest::newRow("command") << "Cmd+N" << QKeySequence(Qt::CTRL | Qt::Key_N);
    QTest::newRow("command shift")
        << "Cmd+Shift+P" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P);
    QTest::newRow("option") << "Option+X" << QKeySequence(Qt::ALT | Qt::Key_X);
    QTest::newRow("all three") << "Cmd+Option+Shift+Z"
                               << QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_Z);
}

void TestMenuBar::shortcutText()
{
    QFETCH(QString, text);
    QFETCH(QKeySequence, keys);
    QCOMPARE(MenuBar1::shortcutFromText(text), keys);
}

void TestMenuBar::everyWindowShowsTheSameItems()
{
    TestWindow first(QStringLiteral("first"));
    TestWindow second(QStringLiteral("second"));
    QMenuBar *firstBar = first.window->menuBar();
    QMenuBar *secondBar = second.window->menuBar();
    // The two windows have separate QMenuBar widgets but share the same actions, so a change to
    // one action shows in both.
    QVERIFY(firstBar != secondBar);
    QCOMPARE(firstBar->actions(), MenuBar1::instance().titles());
    QCOMPARE(secondBar->actions(), MenuBar1::instance().titles());

    // A mark set while one window is in front shows in the other's bar.
    MenuBar1::instance().menuwpm(3)->setChecked(true);
    const QList<Placed> seen = walkBar(secondBar->actions());
    const auto marked = std::find_if(seen.cbegin(), seen.cend(),
                                     [](const Placed &p) { return p.item->isChecked(); });
    QVERIFY(marked != seen.cend());
    QCOMPARE(marked->item->text(), QStringLiteral("175"));

    // Closing one window leaves the menus to the other.
    first.window.reset();
    // The shared actions must outlive the destroyed window: the remaining bar keeps its 5 titles,
    // and the File menu keeps its 15 entries, separators included.
    QCOMPARE(secondBar->actions().size(), 5);
    QCOMPARE(MenuBar1::instance().titles().first()->menu()->actions().size(), 15);
}

void TestMenuBar::choosing_data()
{
    QTest::addColumn<bool>("frontIsBound"); // the front window binds "menusave"
    QTest::addColumn<bool>("windowAnswer"); // what its handler returns
    QTest::addColumn<QStringList>("ran");

    // The rows trace the dispatch. A window handler returning true stops the chain, returning
    // false passes the choice to the application handler, and a handler bound to a window that is
    // not in front is skipped.
    QTest::newRow("window handles") << true << true << QStringList{"window"};
    QTest::newRow("window passes on") << true << false << QStringList{"window", "application"};
    QTest::newRow("other window in front") << false << true << QStringList{"application"};
}

void TestMenuBar::choosing()
{
    QFETCH(bool, frontIsBound);
    QFETCH(bool, windowAnswer);
    QFETCH(QStringList, ran);

    QStringList calls;
    TestWindow bound(QStringLiteral("bound"));
    TestWindow other(QStringLiteral("other"));
    MenuHandlers &handlers = MenuHandlers::instance();
    // Registered as "MENUSAVE" while the item is "menusave", which relies on case-insensitive name
    // matching.
    handlers.AddMenuHandler(
        "MENUSAVE",
        [&] {
            calls << "window";
            return windowAnswer;
        },
        bound.window.get());
    // Registered without a window, so it is an application handler that cleanup removes.
    handlers.AddMenuHandler("menusave", [&] {
        calls << "application";
        return false;
    });
    // Only the front window's handlers are consulted, so bringing one window forward selects the
    // row's case.
    WindowList::show(frontIsBound ? bound.window.get() : other.window.get());

    MenuBar1::instance().item("menusave")->trigger();
    QCOMPARE(calls, ran);

    // The shortcut reaches the same handlers.
    calls.clear();
    // Key clicks go to the focused widget, so the front window must be active before Ctrl+S is
    // sent.
    QVERIFY(QTest::qWaitForWindowActive(WindowList::instance().front()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(calls, ran);
}

void TestMenuBar::arrayHandlerGetsIndex_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("caption");
    QTest::newRow("debug 1") << "DebugLevel" << 0 << "1";
    QTest::newRow("debug 5") << "DebugLevel" << 4 << "5";
    QTest::newRow("speed 175") << "menuwpm" << 3 << "175";
    QTest::newRow("speed 400") << "menuwpm" << 12 << "400";
}

void TestMenuBar::arrayHandlerGetsIndex()
{
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(QString, caption);

    QList<int> received;
    // The handler takes an int and receives the chosen element's index, e.g. triggering menuwpm at
    // index 3 ("175") delivers 3.
    MenuHandlers::instance().AddMenuHandler(name, [&](int chosen) {
        received << chosen;
        return false;
    });
    QAction *item = MenuBar1::instance().item(name, index);
    QCOMPARE(item->text(), caption);
    item->trigger();
    QCOMPARE(received, QList<int>{index});
}

void TestMenuBar::windowHandlersGoWithTheWindow()
{
    int windowCalls = 0;
    int applicationCalls = 0;
    auto window = std::make_unique<TestWindow>(QStringLiteral("gone"));
    QWidget *raw = window->window.get();
    MenuHandlers::instance().AddMenuHandler(
        "MenuSaveas",
        [&] {
            ++windowCalls;
            return true;
        },
        raw);
    MenuHandlers::instance().AddMenuHandler("MenuSaveas", [&] {
        ++applicationCalls;
        return true;
    });
    // Destroying the window must drop its handler, while the application handler stays registered.
    window.reset();

    // Another window at the old address must not inherit the binding.
    TestWindow next(QStringLiteral("next"));
    // With no window handler left, the choice falls through to the application handler exactly
    // once.
    MenuBar1::instance().item("MenuSaveas")->trigger();
    QCOMPARE(windowCalls, 0);
    QCOMPARE(applicationCalls, 1);
}

void TestMenuBar::choosingLeavesMarksAlone()
{
    QAction *speed = MenuBar1::instance().menuwpm(3);
    QAction *thumbs = MenuBar1::instance().item("MenuViewThumbs");
    // Triggering does not toggle check state: the unchecked speed stays unchecked and the checked
    // thumbs item stays checked, so marks change only through setChecked.
    speed->trigger();
    QVERIFY(!speed->isChecked());
    thumbs->setChecked(true);
    thumbs->trigger();
    QVERIFY(thumbs->isChecked());
}

void TestMenuBar::enablingResetsAutomaticItems()
{
    MenuBar1 &bar = MenuBar1::instance();
    QAction *toolbar = bar.item("MenuTB");
    bar.EditRedo()->setEnabled(false);
    bar.MenuAbout()->setEnabled(false);
    // EnableMenuItems re-enables autoEnable items such as EditRedo and MenuAbout, but leaves
    // MenuTB as it was.
    MenuHandlers::instance().EnableMenuItems();
    QVERIFY(bar.EditRedo()->isEnabled());
    QVERIFY(bar.MenuAbout()->isEnabled());
    QVERIFY(!toolbar->isEnabled());

    // Once a window enables the toolbar menu it stays enabled.
    toolbar->setEnabled(true);
    MenuHandlers::instance().EnableMenuItems();
    QVERIFY(toolbar->isEnabled());
    // Restores the starting state, because cleanup never disables MenuTB.
    toolbar->setEnabled(false);
}

void TestMenuBar::openingAMenuRunsEnabling()
{
    TestWindow window(QStringLiteral("menus"));
    QVERIFY(QTest::qWaitForWindowActive(window.window.get()));
    QStringList ran;
    // Enablers are expected to run from the focused control outward: the line edit's first, then
    // its window's, then the application's.
    MenuHandlers::instance().SetEnabler(window.edit, [&] { ran << "control"; });
    MenuHandlers::instance().SetEnabler(window.window.get(), [&] { ran << "window"; });
    MenuHandlers::instance().SetApplicationEnabler([&] { ran << "application"; });

    QMenu *edit = MenuBar1::instance().item("EditMenu")->menu();
    // Popping the menu up is enough to start the enabling pass; the recorded order is checked
    // after the menu is hidden again.
    edit->popup(QPoint(0, 0));
    edit->hide();
    QCOMPARE(ran, (QStringList{"control", "window", "application"}));
}

void TestMenuBar::shortcutRunsEnablingFirst_data()
{
    QTest::addColumn<bool>("enabledBefore");
    QTest::addColumn<bool>("enabler"); // what the focused control's enabler sets
    QTest::addColumn<bool>("ran");

    // The control's enabler runs before the shortcut is acted on and overrides the earlier state:
    // enabling a disabled Undo lets the handler run, and disabling an enabled one blocks it.
    QTest::newRow("enabled by the control") << false << true << true;
    QTest::newRow("disabled by the control") << true << false << false;
}

void TestMenuBar::shortcutRunsEnablingFirst()
{
    QFETCH(bool, enabledBefore);
    QFETCH(bool, enabler);
    QFETCH(bool, ran);

    TestWindow window(QStringLiteral("undo"));
    QVERIFY(QTest::qWaitForWindowActive(window.window.get()));
    bool undone = false;
    QAction *undo = MenuBar1::instance().EditUndo();
    MenuHandlers::instance().AddMenuHandler(
        "EditUndo",
        [&] {
            undone = true;
            return false;
        },
        window.window.get());
    MenuHandlers::instance().SetEnabler(window.edit, [&] { undo->setEnabled(enabler); });
    int passes = 0;
    MenuHandlers::instance().SetApplicationEnabler([&] { ++passes; });
    undo->setEnabled(enabledBefore);

    QTest::keyClick(window.edit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(undone, ran);
    QCOMPARE(undo->isEnabled(), enabler);
    // One Ctrl+Z gives exactly one enabling pass.
    QCOMPARE(passes, 1);

    // Keys that are no shortcut of the menus run no enabling.
    QTest::keyClick(window.edit, Qt::Key_Z);
    // Neither plain Z nor Ctrl+Y is among the menu shortcuts, so passes must stay at 1.
    QTest::keyClick(window.edit, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(passes, 1);
}

void TestMenuBar::boundShortcutIsTakenFromTheFocusedControl()
{
    TestWindow bound(QStringLiteral("bound"));
    int copies = 0;
    MenuHandlers::instance().AddMenuHandler(
        "EditCopy",
        [&] {
            ++copies;
            return false;
        },
        bound.window.get());
    QVERIFY(QTest::qWaitForWindowActive(bound.window.get()));
    QApplication::clipboard()->setText(QStringLiteral("before"));
    bound.edit->setText(QStringLiteral("bound text"));
    bound.edit->selectAll();
    // With a window handler bound to EditCopy, Ctrl+C goes to that handler instead of the line
    // edit's own copy, so the clipboard still holds "before".
    QTest::keyClick(bound.edit, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(copies, 1);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));

    // In a window that binds no Copy the control copies by itself.
    TestWindow plain(QStringLiteral("plain"));
    QVERIFY(QTest::qWaitForWindowActive(plain.window.get()));
    plain.edit->setText(QStringLiteral("plain text"));
    plain.edit->selectAll();
    // No handler is bound to this window, so the line edit copies its selection and the bound
    // handler's count stays 1.
    QTest::keyClick(plain.edit, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(copies, 1);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("plain text"));
}

// Creates the QApplication that the widgets and clipboard need, and runs the slots in declared
// order.
QTEST_MAIN(TestMenuBar)
#include "tst_menubar.moc"
