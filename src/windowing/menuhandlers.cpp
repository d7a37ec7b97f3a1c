/*
 * Runs the shared menu bar's items through handlers looked up by lowercased item name. The
 * constructor hooks the bar's chosen and menuAboutToShow signals and filters every event in the
 * application. choose tries the front window's table, then the application's, and for an unhandled
 * Quit item closes the windows one by one. Before a bar shortcut acts, eventFilter runs the same
 * enabling as opening a menu, and keeps the key from the focused widget only when the item is
 * enabled and has a handler. Window tables and enablers are keyed by widget and dropped when that
 * widget is destroyed.
 */
#include "windowing/menuhandlers.h"

#include "windowing/menubar1.h"
#include "windowing/windowlist.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

MenuHandlers &MenuHandlers::instance()
{
    // Built on the first call and deleted by a post routine as the application object goes; the
    // pointer is cleared so a later call builds a new one.
    static MenuHandlers *handlers = nullptr;
    if (!handlers) {
        handlers = new MenuHandlers;
        qAddPostRoutine([] {
            delete handlers;
            handlers = nullptr;
        });
    }
    return *handlers;
}

MenuHandlers::MenuHandlers()
{
    MenuBar1 &bar = MenuBar1::instance();
    connect(&bar, &MenuBar1::chosen, this, &MenuHandlers::choose);
    connect(&bar, &MenuBar1::menuAboutToShow, this, &MenuHandlers::EnableMenuItems);
    qApp->installEventFilter(this);
}

void MenuHandlers::AddMenuHandler(const QString &name, Handler handler, QWidget *window)
{
    // The index is dropped, but the handler's result still decides whether the application's
    // handler runs after it.
    bind(
        name, [handler = std::move(handler)](int) { return handler(); }, window);
}

void MenuHandlers::AddMenuHandler(const QString &name, ArrayHandler handler, QWidget *window)
{
    bind(name, std::move(handler), window);
}

void MenuHandlers::bind(const QString &name, ArrayHandler handler, QWidget *window)
{
    if (!window) {
        // Lowercased here as in choose and hasHandler; binding the same name again replaces its
        // handler.
        m_application.insert(name.toLower(), std::move(handler));
        return;
    }
    // Connected on the first binding only, so each window has one connection, and its whole table
    // goes when it is destroyed.
    if (!m_windows.contains(window)) {
        connect(window, &QObject::destroyed, this,
                [this](QObject *gone) { m_windows.remove(gone); });
    }
    m_windows[window].insert(name.toLower(), std::move(handler));
}

void MenuHandlers::RemoveApplicationHandlers()
{
    m_application.clear();
}

void MenuHandlers::SetEnabler(QWidget *widget, Enabler enabler)
{
    if (!m_enablers.contains(widget)) {
        connect(widget, &QObject::destroyed, this,
                [this](QObject *gone) { m_enablers.remove(gone); });
    }
    m_enablers.insert(widget, std::move(enabler));
}

void MenuHandlers::SetApplicationEnabler(Enabler enabler)
{
    m_applicationEnabler = std::move(enabler);
}

void MenuHandlers::EnableMenuItems()
{
    // Automatic items are enabled before any enabler runs, so an enabler's changes come last and
    // stand.
    for (QAction *item : MenuBar1::instance().allItems()) {
        if (MenuBar1::autoEnable(item))
            item->setEnabled(true);
    }
    // With nothing focused, the front window's own enabler still runs. With focus in a field
    // inside a column of a window, the field's enabler runs, then the column's, then the window's.
    QWidget *widget = QApplication::focusWidget();
    if (!widget)
        widget = WindowList::instance().front();
    for (; widget; widget = widget->parentWidget()) {
        if (const Enabler enabler = m_enablers.value(widget))
            enabler();
        if (widget->isWindow())
            break;
    }
    if (const Enabler enabler = m_applicationEnabler)
        enabler();
}

void MenuHandlers::choose(QAction *item)
{
    const QString name = item->objectName().toLower();
    const int index = MenuBar1::itemIndex(item);
    if (QWidget *front = WindowList::instance().front()) {
        const ArrayHandler handler = m_windows.value(front).value(name);
        // A window handler that returns false, or a name the window never bound, falls through to
        // the application's handler.
        if (handler && handler(index))
            return;
    }
    if (const ArrayHandler handler = m_application.value(name)) {
        handler(index);
    } else if (item->menuRole() == QAction::QuitRole) {
        // Quitting closes every window first, from the front one back, so
        // what the user sees goes first; a window that refuses to close
        // keeps itself, the windows behind it and the program.
        QList<QPointer<QWidget>> windows;
        // Held as QPointers, so a window deleted while an earlier one closes is skipped.
        for (QWidget *window : WindowList::instance().windows())
            windows.append(window);
        for (const QPointer<QWidget> &window : std::as_const(windows)) {
            if (window && !window->close())
                return;
        }
        // Then the windows the list does not count (a splash screen).
        QApplication::closeAllWindows();
        // Quits only when no listed window is left open after all the closing.
        if (WindowList::instance().count() == 0)
            QCoreApplication::quit();
    }
}

bool MenuHandlers::hasHandler(const QAction *item) const
{
    const QString name = item->objectName().toLower();
    // A Quit item counts as handled, since choose handles it without a binding; a window binding
    // counts even though it may return false.
    if (m_application.contains(name) || item->menuRole() == QAction::QuitRole)
        return true;
    const QWidget *front = WindowList::instance().front();
    return front && m_windows.value(front).contains(name);
}

bool MenuHandlers::eventFilter(QObject *watched, QEvent *event)
{
    // Every other event goes on untouched.
    if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType())
        return false;
    // An override that a widget leaves goes on to its parents: the menus
    // decide once, at the widget where it starts.
    if (event == m_override && watched == m_overrideNext) {
        // Each parent up the chain gets the first answer again, so takeShortcut and enabling run
        // once per key.
        m_overrideNext = watched->parent();
        return m_overrideTaken;
    }
    m_override = event;
    m_overrideNext = watched->parent();
    m_overrideTaken = takeShortcut(static_cast<QKeyEvent *>(event));
    return m_overrideTaken;
}

bool MenuHandlers::takeShortcut(const QKeyEvent *key)
{
    // An open menu handles its own keys; its items were enabled as it opened.
    if (QApplication::activePopupWidget())
        return false;
    // Keypad keys look up the shortcut of the same main key: Ctrl with keypad 1 finds Ctrl+1.
    const QKeySequence keys(
        QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
    QAction *item = MenuBar1::instance().itemForShortcut(keys);
    if (!item)
        return false;
    // The item's state is brought up to date first; a disabled or unhandled item leaves the key to
    // the widget.
    EnableMenuItems();
    return item->isEnabled() && hasHandler(item);
}
