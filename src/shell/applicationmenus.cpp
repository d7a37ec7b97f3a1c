/*
 * Registers the application-wide menu commands by item name with the shared MenuHandlers registry,
 * and keeps the application's part of the menu bar up to date. The constructor sets up the menu
 * bar and window list and installs Event_EnableMenuItems as the application enabler; the
 * destructor takes the enabler and the handlers out again. Each _Action either forwards to one of
 * the operations the subclass supplies or sets a global, then returns a bool to the registry: true
 * for the Windows menu and import, false for the rest.
 */
#include "shell/applicationmenus.h"

#include "foundation/numbers.h"
#include "foundation/scriptglobals.h"
#include "platform/debuglog.h"
#include "windowing/documentwindow.h"
#include "windowing/menubar1.h"
#include "windowing/menuhandlers.h"
#include "windowing/windowlist.h"

#include <QMenu>

ApplicationMenus::ApplicationMenus()
{
    // Touching both singletons here creates the menu bar and the window list before any handler or
    // the enabler can reach them.
    MenuBar1::instance();
    WindowList::instance();
    MenuHandlers::instance().SetApplicationEnabler([this] { Event_EnableMenuItems(); });
}

ApplicationMenus::~ApplicationMenus()
{
    // The enabler and handlers capture this, so both are taken out before the object goes; without
    // that the registry would call into a destroyed object.
    MenuHandlers::instance().SetApplicationEnabler({});
    MenuHandlers::instance().RemoveApplicationHandlers();
}

void ApplicationMenus::_ApplicationAddMenuHandlers()
{
    MenuHandlers &handlers = MenuHandlers::instance();
    handlers.AddMenuHandler(QStringLiteral("MenuNew"), [this] { return _MenuNew_Action(); });
    handlers.AddMenuHandler(QStringLiteral("FileClose"), [this] { return _FileClose_Action(); });
    handlers.AddMenuHandler(QStringLiteral("MenuAbout"), [this] { return _MenuAbout_Action(); });
    handlers.AddMenuHandler(QStringLiteral("MenuOpen"), [this] { return _MenuOpen_Action(); });
    handlers.AddMenuHandler(QStringLiteral("MenuTSHelp"), [this] { return _MenuTSHelp_Action(); });
    handlers.AddMenuHandler(QStringLiteral("MenuPrefs"), [this] { return _MenuPrefs_Action(); });
    // The indexed commands receive the index of the chosen item within its menu.
    handlers.AddMenuHandler(QStringLiteral("DebugLevel"),
                            [this](int index) { return _DebugLevel_Action(index); });
    handlers.AddMenuHandler(QStringLiteral("menuwpm"),
                            [this](int index) { return _menuwpm_Action(index); });
    handlers.AddMenuHandler(QStringLiteral("awindowmenu"),
                            [this](int index) { return _awindowmenu_Action(index); });
    handlers.AddMenuHandler(QStringLiteral("menuimport"), [this] { return _menuimport_Action(); });
}

void ApplicationMenus::Event_EnableMenuItems()
{
    MenuBar1 &bar = MenuBar1::instance();
    WindowMenuItem *windowsMenu = bar.WindowsMenu();
    // The Windows menu is built again from nothing on each call, so closed windows drop out and
    // renamed ones show their new titles.
    bar.removeItems(windowsMenu);
    const QList<QWidget *> windows = WindowList::instance().windows();
    for (int i = 0; i < windows.size(); ++i) {
        QWidget *window = windows.at(i);
        DebugLog::write(window->windowTitle());
        // Only document windows get an entry, but the index still counts every window: for windows
        // [document, preferences, document] the entries get indexes 1 and 3.
        if (!dynamic_cast<DocumentWindow *>(window))
            continue;
        auto *entry = new WindowMenuItem;
        entry->setObjectName(QStringLiteral("Awindowmenu"));
        MenuBar1::setItemIndex(entry, i + 1);
        // An "&" in a title is shown, not taken as an access key.
        QString caption = window->windowTitle().remove(QStringLiteral("[*]"));
        entry->setText(caption.replace(QLatin1Char('&'), QStringLiteral("&&")));
        entry->myindex = i;
        entry->mywindow = window;
        entry->setCheckable(true);
        // Only the window at the head of the list is checked; when that one is not a document
        // window, no entry is checked.
        entry->setChecked(i == 0);
        bar.appendItem(windowsMenu, entry);
    }
    bar.MenuAbout()->setEnabled(true);
    // The speed item whose text equals the current wpm, for example "180", is checked, and every
    // other speed item is unchecked.
    const QString speed = QString::number(scriptglobals::wpm);
    for (QAction *item : bar.menuwpmtitle()->menu()->actions())
        item->setChecked(item->text() == speed);
}

bool ApplicationMenus::_MenuNew_Action()
{
    newdoc();
    return false;
}

bool ApplicationMenus::_FileClose_Action()
{
    if (QWidget *front = WindowList::instance().front())
        front->close();
    return false;
}

bool ApplicationMenus::_MenuAbout_Action()
{
    showabout();
    return false;
}

bool ApplicationMenus::_MenuOpen_Action()
{
    openscript();
    return false;
}

bool ApplicationMenus::_MenuTSHelp_Action()
{
    showhelp();
    return false;
}

bool ApplicationMenus::_MenuPrefs_Action()
{
    showprefs();
    return false;
}

bool ApplicationMenus::_DebugLevel_Action(int index)
{
    scriptglobals::debuglevl = index;
    return false;
}

bool ApplicationMenus::_menuwpm_Action(int index)
{
    const QAction *item = MenuBar1::instance().menuwpm(index);
    if (!item)
        return false;
    // The item's text is the speed itself; every document window then recounts its timing line
    // with the new value.
    scriptglobals::wpm = Numbers::val(item->text());
    DocumentWindow::countwordsinall();
    return false;
}

bool ApplicationMenus::_awindowmenu_Action(int index)
{
    // Item 0 opens no window but still reports true.
    if (index == 0)
        return true;
    // The entry's own window: the list may have changed since the menu was built.
    const WindowMenuItem *entry = MenuBar1::instance().awindowmenu(index);
    if (entry && entry->mywindow)
        WindowList::show(entry->mywindow);
    return true;
}

bool ApplicationMenus::_menuimport_Action()
{
    openimport();
    return true;
}
