/*
 * Tests the shared menu bar MenuBar1 together with the handler registry MenuHandlers and
 * WindowList. walk and walkBar flatten the bar into (parent name, item) pairs in menu order, and
 * kindOf classifies each item, so wholeBar can check the whole layout row by row against
 * wholeBar_data. TestWindow builds a shown main window whose own QMenuBar comes from
 * MenuBar1::createMenuBar. The window slots use it to check three things: every window shows the
 * same QActions; choosing an item or pressing its shortcut runs the front window's handler before
 * the application's; and enablers run before a menu opens or a shortcut fires. cleanup removes
 * application handlers and the application enabler and restores enabled and checked states,
 * because both singletons keep state from one test into the next.
 */
#include "shell/menubar1.h"
#include "shell/menuhandlers.h"
#include "shell/windowlist.h"
#include "support/testfiles.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <memory>

namespace {

// parent is the objectName of the item whose submenu holds item. It is empty for the top-level
// titles.
struct Placed {
    QString parent;
    QAction *item;
};

// Every item of a menu bar's menus with the name of the item it hangs from.
void walk(const QString &parent, QAction *item, QList<Placed> &out)
{
    // Pre-order: an item is appended before the entries of its submenu, so a title always comes
    // before its entries, which is the row order wholeBar_data uses.
    out.append({parent, item});
    if (QMenu *menu = item->menu()) {
        for (QAction *child : menu->actions())
            walk(item->objectName(), child, out);
    }
}

QList<Placed> walkBar(const QList<QAction *> &titles)
{
    QList<Placed> placed;
    for (QAction *title : titles)
        walk(QString(), title, placed);
    return placed;
}

QString kindOf(const QAction *item)
{
    // Separators are tested first, so a separator reads "separator" whatever its class.
    if (item->isSeparator())
        return QStringLiteral("separator");
    // A WindowMenuItem with a submenu is the Windows title, and one without a submenu is an entry
    // for a window.
    if (qobject_cast<const WindowMenuItem *>(item))
        return item->menu() ? QStringLiteral("windows menu") : QStringLiteral("window entry");
    if (item->menu())
        return QStringLiteral("menu");
    // Only items without a submenu reach the role check. A checkable ordinary item reads
    // "markable".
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
    // window is declared before edit, so it already exists when edit is created as its child. Qt
    // deletes edit along with window, so only window needs the unique_ptr.
    std::unique_ptr<QMainWindow> window = std::make_unique<QMainWindow>();
    QLineEdit *edit = new QLineEdit(window.get());

    explicit TestWindow(const QString &title)
    {
        window->setWindowTitle(title);
        // Each window gets its own QMenuBar. everyWindowShowsTheSameItems expects the bars to
        // differ but to hold the same title actions.
        window->setMenuBar(MenuBar1::instance().createMenuBar(window.get()));
        window->setCentralWidget(edit);
        // WindowList::show brings the window in front. choosing calls it again to choose which
        // window is in front.
        WindowList::show(window.get());
        edit->setFocus();
    }
};

} // namespace

class MenuBarTest : public QObject
{
    Q_OBJECT

private slots:
    void windowsMenuBeforeEnabling();
    void wholeBar_data();
    void wholeBar();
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
    void picture();

    void cleanup();

private:
    int m_chosen = 0;
};

void MenuBarTest::cleanup()
{
    // The singletons outlive each test, so handlers and the enabler added here would otherwise
    // still run in later tests.
    MenuHandlers::instance().RemoveApplicationHandlers();
    MenuHandlers::instance().SetApplicationEnabler({});
    for (QAction *item : MenuBar1::instance().allItems()) {
        // Only items MenuBar1 enables automatically are re-enabled. MenuTB stays disabled, as
        // wholeBar expects.
        if (MenuBar1::autoEnable(item))
            item->setEnabled(true);
        item->setChecked(false);
    }
}

void MenuBarTest::windowsMenuBeforeEnabling()
{
    // Test slots run in declaration order, so this one runs before any window exists. The Windows
    // menu then holds only its awindowmenu separator, at index 0.
    const QList<QAction *> entries = MenuBar1::instance().WindowsMenu()->menu()->actions();
    QCOMPARE(entries.size(), 1);
    QVERIFY(entries.first()->isSeparator());
    QCOMPARE(MenuBar1::itemIndex(entries.first()), 0);
    QCOMPARE(MenuBar1::instance().awindowmenu(0), entries.first());
}

void MenuBarTest::wholeBar_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption"); // "-" for a separator
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("enabled");

    struct Row {
        QString parent, name, caption, shortcut, kind;
        // -1 marks an item outside any indexed group. Speed and debug entries carry their position
        // in their group.
        int index = -1;
        bool enabled = true;
    };
    // Rows are in walk order, and each kind is a string returned by kindOf.
    QList<Row> rows = {
        {"", "FileMenu", "&File", "", "menu"},
        {"FileMenu", "MenuAbout", "About Tarvo Script", "", "about"},
        {"FileMenu", "MenuNew", "New Script", "Ctrl+N", "item"},
        {"FileMenu", "MenuOpen", "Open", "Ctrl+O", "item"},
        {"FileMenu", "menuimport", "Import", "", "item"},
        {"FileMenu", "FileClose", "Close", "Ctrl+W", "item"},
        {"FileMenu", "UntitledSeparator", "-", "", "separator"},
        {"FileMenu", "menusave", "Save", "Ctrl+S", "item"},
        {"FileMenu", "MenuSaveas", "Save As...", "", "item"},
        {"FileMenu", "UntitledSeparator3", "-", "", "separator"},
        {"FileMenu", "MenuPGSetup", "Page Setup", "Ctrl+Shift+P", "item"},
        {"FileMenu", "menuprintcomp", "Print Compressed", "", "item"},
        {"FileMenu", "menuprint", "Print", "Ctrl+P", "item"},
        {"FileMenu", "MenuPrefs", "Preferences", "", "prefs"},
        {"FileMenu", "UntitledSeparator1", "-", "", "separator"},
        {"FileMenu", "FileQuit", "&Quit", "Ctrl+Q", "quit"},
        {"", "EditMenu", "&Edit", "", "menu"},
        {"EditMenu", "EditUndo", "&Undo", "Ctrl+Z", "item"},
        {"EditMenu", "EditRedo", "Redo", "Ctrl+Shift+Z", "item"},
        {"EditMenu", "UntitledMenu1", "-", "", "separator"},
        {"EditMenu", "EditCut", "Cu&t", "Ctrl+X", "item"},
        {"EditMenu", "EditCopy", "&Copy", "Ctrl+C", "item"},
        {"EditMenu", "EditPaste", "&Paste", "Ctrl+V", "item"},
        {"EditMenu", "EditClear", "&Delete", "", "item"},
        {"EditMenu", "UntitledMenu0", "-", "", "separator"},
        {"EditMenu", "EditSelectAll", "Select &All", "Ctrl+A", "item"},
        {"", "MenuOptions", "Options", "", "menu"},
        {"MenuOptions", "MenuTB", "Toolbar", "", "menu", -1, false},
        {"MenuTB", "MenuTBSize", "Size", "", "menu"},
        {"MenuTBSize", "MenuTBSizeNorm", "Normal", "", "item"},
        {"MenuTBSize", "MenuTBSizeSmall", "Small", "", "item"},
        {"MenuTB", "MenuTBMode", "Mode", "", "menu"},
        {"MenuTBMode", "MenuTBModeIT", "Icon + Text", "", "item"},
        {"MenuTBMode", "MenuTBModeI", "Icon", "", "item"},
        {"MenuTBMode", "MenuTBModeT", "Text", "", "item"},
        {"MenuOptions", "UntitledSeparator2", "-", "", "separator"},
        {"MenuOptions", "MenuViewThumbs", "View Thumbs", "", "markable"},
        {"MenuOptions", "UntitledSeparator4", "-", "", "separator"},
        {"MenuOptions", "menuwpmtitle", "Read Speed WPM", "", "menu"},
    };
    // The thirteen speed entries share the name menuwpm and differ only by index 0 to 12. For
    // example, "175" is index 3.
    const QStringList speeds = {"100", "125", "150", "175", "200", "225", "250",
                                "275", "300", "325", "350", "375", "400"};
    for (int k = 0; k < speeds.size(); ++k)
        rows.append({"menuwpmtitle", "menuwpm", speeds.at(k), "", "markable", k});
    rows.append({"MenuOptions", "UntitledSeparator5", "-", "", "separator"});
    rows.append({"MenuOptions", "menudebugtitle", "Debug Level", "", "menu"});
    // Debug levels show k+1 but carry index k, so caption "5" is index 4.
    for (int k = 0; k < 5; ++k)
        rows.append({"menudebugtitle", "DebugLevel", QString::number(k + 1), "", "item", k});
    rows += {
        {"", "WindowsMenu", "Windows", "", "windows menu"},
        {"WindowsMenu", "awindowmenu", "-", "", "separator", 0},
        {"", "MenuHelp", "Help", "", "menu"},
        {"MenuHelp", "MenuTSHelp", "Tarvo Script Help", "", "item"},
    };
    // The end of the bar: one row past the last item.
    rows.append({"", "", "", "", "end"});

    for (int position = 0; position < rows.size(); ++position) {
        const Row &row = rows.at(position);
        // Names repeat within indexed groups, so the row tag adds position and index to stay
        // unique.
        QTest::addRow("%d %s %d", position, qPrintable(row.name), row.index)
            << position << row.parent << row.name << row.caption << row.shortcut << row.kind
            << row.index << row.enabled;
    }
}

void MenuBarTest::wholeBar()
{
    QFETCH(int, position);
    QFETCH(QString, parent);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, shortcut);
    QFETCH(QString, kind);
    QFETCH(int, index);
    QFETCH(bool, enabled);

    // Each row walks the bar again. Comparing sizes also checks that allItems holds exactly the
    // items reachable from the titles.
    const QList<Placed> placed = walkBar(MenuBar1::instance().titles());
    QCOMPARE(MenuBar1::instance().allItems().size(), placed.size());
    // The extra "end" row checks that the walk stops right after the last listed item, so an
    // unlisted item added at the end also fails.
    if (kind == QLatin1String("end")) {
        QCOMPARE(placed.size(), position);
        return;
    }
    QVERIFY(position < placed.size());
    const QAction *item = placed.at(position).item;
    QCOMPARE(placed.at(position).parent, parent);
    QCOMPARE(item->objectName(), name);
    QCOMPARE(kindOf(item), kind);
    // A separator has no text to compare, so "-" is used in its place.
    QCOMPARE(item->isSeparator() ? QStringLiteral("-") : item->text(), caption);
    // PortableText gives "Ctrl+N"-style text, whatever the platform's native key names are.
    QCOMPARE(item->shortcut().toString(QKeySequence::PortableText), shortcut);
    QCOMPARE(MenuBar1::itemIndex(item), index);
    QCOMPARE(item->isEnabled(), enabled);
    // enabled also serves as the expected autoEnable flag: in these rows only MenuTB is disabled,
    // and it is the only item not enabled automatically.
    QCOMPARE(MenuBar1::autoEnable(item), enabled);
    // cleanup clears every mark after each test, so no item may arrive here checked.
    QVERIFY(!item->isChecked());
    QVERIFY(item->icon().isNull());
}

void MenuBarTest::lookupIgnoresCase()
{
    const MenuBar1 &bar = MenuBar1::instance();
    QVERIFY(bar.item("menunew"));
    // Item lookup ignores case, so any spelling of a name gives the same QAction.
    QCOMPARE(bar.item("MENUNEW"), bar.item("MenuNew"));
    QCOMPARE(bar.item("MENUWPM", 3)->text(), QStringLiteral("175"));
    QCOMPARE(bar.menuwpm(3), bar.item("menuwpm", 3));
    QCOMPARE(bar.item("debuglevel", 4)->text(), QStringLiteral("5"));
    // Index 13 is one past the thirteen speeds, so it finds nothing, just as an unknown name does.
    QCOMPARE(bar.item("menuwpm", 13), nullptr);
    QCOMPARE(bar.item("nosuchitem"), nullptr);
    QCOMPARE(bar.EditUndo(), bar.item("editundo"));
    QCOMPARE(bar.EditRedo()->text(), QStringLiteral("Redo"));
    QCOMPARE(bar.menuwpmtitle()->menu()->actions().size(), 13);
    QCOMPARE(bar.MenuAbout()->text(), QStringLiteral("About Tarvo Script"));
}

void MenuBarTest::shortcutText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QKeySequence>("keys");
    // Cmd is expected to map to Qt::CTRL and Option to Qt::ALT.
    QTest::newRow("command") << "Cmd+N" << QKeySequence(Qt::CTRL | Qt::Key_N);
    QTest::newRow("command shift")
        << "Cmd+Shift+P" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P);
    QTest::newRow("option") << "Option+X" << QKeySequence(Qt::ALT | Qt::Key_X);
    QTest::newRow("all three") << "Cmd+Option+Shift+Z"
                               << QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_Z);
}

void MenuBarTest::shortcutText()
{
    QFETCH(QString, text);
    QFETCH(QKeySequence, keys);
    QCOMPARE(MenuBar1::shortcutFromText(text), keys);
}

void MenuBarTest::everyWindowShowsTheSameItems()
{
    TestWindow first(QStringLiteral("first"));
    TestWindow second(QStringLiteral("second"));
    QMenuBar *firstBar = first.window->menuBar();
    QMenuBar *secondBar = second.window->menuBar();
    QVERIFY(firstBar != secondBar);
    // Both bars hold the very same title actions, so a state set through MenuBar1 shows in every
    // window.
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
    // After the first window is destroyed, the second bar still has all five titles and the File
    // menu all 15 entries. Destroying one bar must not take the shared actions with it.
    QCOMPARE(secondBar->actions().size(), 5);
    QCOMPARE(MenuBar1::instance().titles().first()->menu()->actions().size(), 15);
}

void MenuBarTest::choosing_data()
{
    QTest::addColumn<bool>("frontIsBound"); // the front window binds "menusave"
    QTest::addColumn<bool>("windowAnswer"); // what its handler returns
    QTest::addColumn<QStringList>("ran");

    // A window handler that returns true ends the choice. One that returns false passes it on to
    // the application handler.
    QTest::newRow("window handles") << true << true << QStringList{"window"};
    QTest::newRow("window passes on") << true << false << QStringList{"window", "application"};
    QTest::newRow("other window in front") << false << true << QStringList{"application"};
}

void MenuBarTest::choosing()
{
    QFETCH(bool, frontIsBound);
    QFETCH(bool, windowAnswer);
    QFETCH(QStringList, ran);

    QStringList calls;
    TestWindow bound(QStringLiteral("bound"));
    TestWindow other(QStringLiteral("other"));
    MenuHandlers &handlers = MenuHandlers::instance();
    // The window handler is registered as "MENUSAVE" and the application handler as "menusave", so
    // registration must ignore case as lookup does.
    handlers.AddMenuHandler(
        "MENUSAVE",
        [&] {
            calls << "window";
            return windowAnswer;
        },
        bound.window.get());
    handlers.AddMenuHandler("menusave", [&] {
        calls << "application";
        return false;
    });
    // other was shown last and would be in front, so this call sets which window is in front for
    // the row.
    WindowList::show(frontIsBound ? bound.window.get() : other.window.get());

    MenuBar1::instance().item("menusave")->trigger();
    QCOMPARE(calls, ran);

    // The shortcut reaches the same handlers.
    calls.clear();
    // The key must reach an active window for the menu shortcut to fire.
    QVERIFY(QTest::qWaitForWindowActive(WindowList::instance().front()));
    // Ctrl+S is the shortcut of menusave in wholeBar_data.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(calls, ran);
}

void MenuBarTest::arrayHandlerGetsIndex_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("caption");
    QTest::newRow("debug 1") << "DebugLevel" << 0 << "1";
    QTest::newRow("debug 5") << "DebugLevel" << 4 << "5";
    QTest::newRow("speed 175") << "menuwpm" << 3 << "175";
    QTest::newRow("speed 400") << "menuwpm" << 12 << "400";
}

void MenuBarTest::arrayHandlerGetsIndex()
{
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(QString, caption);

    QList<int> received;
    // A handler taking an int receives the index of the chosen entry within its group, for example
    // 3 for "175".
    MenuHandlers::instance().AddMenuHandler(name, [&](int chosen) {
        received << chosen;
        return false;
    });
    QAction *item = MenuBar1::instance().item(name, index);
    QCOMPARE(item->text(), caption);
    item->trigger();
    QCOMPARE(received, QList<int>{index});
}

void MenuBarTest::windowHandlersGoWithTheWindow()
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
    // Destroying the window must drop the handler bound to it.
    window.reset();

    // Another window at the old address must not inherit the binding.
    TestWindow next(QStringLiteral("next"));
    // windowCalls 0 and applicationCalls 1 show that the destroyed window's handler was dropped,
    // not called.
    MenuBar1::instance().item("MenuSaveas")->trigger();
    QCOMPARE(windowCalls, 0);
    QCOMPARE(applicationCalls, 1);
}

void MenuBarTest::choosingLeavesMarksAlone()
{
    QAction *speed = MenuBar1::instance().menuwpm(3);
    QAction *thumbs = MenuBar1::instance().item("MenuViewThumbs");
    // Triggering a checkable item must leave its mark as it was: speed stays unchecked and thumbs
    // stays checked.
    speed->trigger();
    QVERIFY(!speed->isChecked());
    thumbs->setChecked(true);
    thumbs->trigger();
    QVERIFY(thumbs->isChecked());
}

void MenuBarTest::enablingResetsAutomaticItems()
{
    MenuBar1 &bar = MenuBar1::instance();
    QAction *toolbar = bar.item("MenuTB");
    bar.EditRedo()->setEnabled(false);
    bar.MenuAbout()->setEnabled(false);
    // EnableMenuItems re-enables automatic items, even ones disabled by hand, but leaves MenuTB
    // disabled.
    MenuHandlers::instance().EnableMenuItems();
    QVERIFY(bar.EditRedo()->isEnabled());
    QVERIFY(bar.MenuAbout()->isEnabled());
    QVERIFY(!toolbar->isEnabled());

    // Once a window enables the toolbar menu it stays enabled.
    toolbar->setEnabled(true);
    MenuHandlers::instance().EnableMenuItems();
    QVERIFY(toolbar->isEnabled());
    // MenuTB is disabled again by hand because cleanup re-enables only automatic items, and later
    // tests expect MenuTB to start disabled.
    toolbar->setEnabled(false);
}

void MenuBarTest::openingAMenuRunsEnabling()
{
    TestWindow window(QStringLiteral("menus"));
    QVERIFY(QTest::qWaitForWindowActive(window.window.get()));
    QStringList ran;
    // The enablers are registered out of order. Opening a menu must still run the focused
    // control's first, then its window's, then the application's.
    MenuHandlers::instance().SetEnabler(window.edit, [&] { ran << "control"; });
    MenuHandlers::instance().SetEnabler(window.window.get(), [&] { ran << "window"; });
    MenuHandlers::instance().SetApplicationEnabler([&] { ran << "application"; });

    QMenu *edit = MenuBar1::instance().item("EditMenu")->menu();
    // popup emits aboutToShow, which is what runs the enablers. The menu is hidden again at once.
    edit->popup(QPoint(0, 0));
    edit->hide();
    QCOMPARE(ran, (QStringList{"control", "window", "application"}));
}

void MenuBarTest::shortcutRunsEnablingFirst_data()
{
    QTest::addColumn<bool>("enabledBefore");
    QTest::addColumn<bool>("enabler"); // what the focused control's enabler sets
    QTest::addColumn<bool>("ran");

    // enabler is what the control's enabler sets Undo to, and ran says whether the handler must
    // run. The enabler's verdict decides, not the state Undo had before the key.
    QTest::newRow("enabled by the control") << false << true << true;
    QTest::newRow("disabled by the control") << true << false << false;
}

void MenuBarTest::shortcutRunsEnablingFirst()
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

    // Ctrl+Z is the shortcut of EditUndo.
    QTest::keyClick(window.edit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(undone, ran);
    QCOMPARE(undo->isEnabled(), enabler);
    // One menu shortcut causes exactly one enabling pass.
    QCOMPARE(passes, 1);

    // Keys that are no shortcut of the menus run no enabling.
    QTest::keyClick(window.edit, Qt::Key_Z);
    // Ctrl+Y is not a shortcut in wholeBar_data, so like the plain Z it leaves passes at 1.
    QTest::keyClick(window.edit, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(passes, 1);
}

void MenuBarTest::boundShortcutIsTakenFromTheFocusedControl()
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
    // With a window handler bound for EditCopy, Ctrl+C goes to that handler instead of to the line
    // edit's own copy. The clipboard therefore keeps "before".
    QTest::keyClick(bound.edit, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(copies, 1);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));

    // In a window that binds no Copy the control copies by itself.
    TestWindow plain(QStringLiteral("plain"));
    QVERIFY(QTest::qWaitForWindowActive(plain.window.get()));
    plain.edit->setText(QStringLiteral("plain text"));
    plain.edit->selectAll();
    QTest::keyClick(plain.edit, Qt::Key_C, Qt::ControlModifier);
    // copies stays 1 because the first window's handler must not run for a key pressed in another
    // window.
    QCOMPARE(copies, 1);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("plain text"));
}

// Pictures of a window's bar and of the open Options and Read Speed menus, to look at.
void MenuBarTest::picture()
{
    TestWindow window(QStringLiteral("pictures"));
    window.window->resize(420, 120);
    QVERIFY(QTest::qWaitForWindowExposed(window.window.get()));
    MenuBar1 &bar = MenuBar1::instance();
    bar.menuwpm(3)->setChecked(true);
    bar.item("MenuViewThumbs")->setChecked(true);
    // The images are written for a person to look at. The test checks only that each save
    // succeeds.
    const QString dir = TestFiles::outputDir();
    QVERIFY(window.window->grab().save(dir + "/menubar.png"));
    for (const char *name : {"MenuOptions", "menuwpmtitle", "FileMenu", "EditMenu"}) {
        QMenu *menu = bar.item(name)->menu();
        // Each menu is opened, grabbed and hidden before the next one.
        menu->popup(QPoint(0, 0));
        QVERIFY(menu->grab().save(dir + "/menu-" + name + ".png"));
        menu->hide();
    }
}

QTEST_MAIN(MenuBarTest)
#include "tst_menubar.moc"
