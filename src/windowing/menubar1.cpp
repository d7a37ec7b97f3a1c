/*
 * Builds the program's single set of menus from a table of item specs. Each spec becomes a
 * QAction, with its own QMenu for titles and submenus, and is hung under a parent found by name.
 * Each window gets a fresh QMenuBar showing the same title actions, and a choice of any plain item
 * arrives through the one chosen signal. Items are found later by object name, ignoring case, and
 * optionally by an integer index kept as a dynamic property, which keeps repeated names such as
 * the reading-speed entries apart. Shortcuts are also kept in a map, so a key sequence leads back
 * to its item.
 */
#include "windowing/menubar1.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>

namespace {

// Dynamic properties on each QAction carry its index and its opt-out from automatic enabling, so
// no side table is kept.
const char *const IndexProperty = "itemindex";
const char *const AutoEnableProperty = "autoenable";

// Depth-first with the parent before its children, the order item() searches in, so the first
// match in menu order wins.
void collect(QAction *item, QList<QAction *> &items)
{
    items.append(item);
    if (QMenu *menu = item->menu()) {
        for (QAction *child : menu->actions())
            collect(child, items);
    }
}

enum class ItemKind { Item, Markable, Menu, About, Prefs, Quit, WindowsMenu, WindowEntry };

} // namespace

struct MenuBar1::ItemSpec {
    QString parent; // the title or submenu item it is appended to; empty for a title
    QString name;
    QString caption; // "-" makes a separator
    QString shortcut = {};
    ItemKind kind = ItemKind::Item;
    // -1 sets no index property, and itemIndex then reports -1 as well.
    int index = -1;
    // False stores an explicit false property and starts the item disabled; an item without the
    // property counts as auto-enabled.
    bool autoEnable = true;
};

MenuBar1 &MenuBar1::instance()
{
    // Deleted before the application object, which its menus need.
    static MenuBar1 *bar = nullptr;
    // The post routine also clears the pointer, so a call to instance() after teardown builds a
    // new bar instead of using a deleted one.
    if (!bar) {
        bar = new MenuBar1;
        qAddPostRoutine([] {
            delete bar;
            bar = nullptr;
        });
    }
    return *bar;
}

MenuBar1::MenuBar1()
{
    build();
}

MenuBar1::~MenuBar1()
{
    // The menus go before the items they show.
    m_menus.clear();
}

void MenuBar1::build()
{
    const QString file = QStringLiteral("FileMenu");
    const QString edit = QStringLiteral("EditMenu");
    const QString options = QStringLiteral("MenuOptions");
    const QString toolbar = QStringLiteral("MenuTB");
    const QString size = QStringLiteral("MenuTBSize");
    const QString mode = QStringLiteral("MenuTBMode");
    const QString readspeed = QStringLiteral("menuwpmtitle");
    const QString debug = QStringLiteral("menudebugtitle");
    const QString windows = QStringLiteral("WindowsMenu");
    const QString help = QStringLiteral("MenuHelp");

    // Order matters: build looks up each spec's parent by name among the items already made, so
    // every parent's spec comes before its children's.
    QList<ItemSpec> specs = {
        {{}, file, "&File", {}, ItemKind::Menu},
        {file, "MenuAbout", "About Tarvo Script", {}, ItemKind::About},
        {file, "MenuNew", "New Script", "Cmd+N"},
        {file, "MenuOpen", "Open", "Cmd+O"},
        {file, "menuimport", "Import"},
        {file, "FileClose", "Close", "Cmd+W"},
        {file, "UntitledSeparator", "-"},
        {file, "menusave", "Save", "Cmd+S"},
        {file, "MenuSaveas", "Save As..."},
        {file, "UntitledSeparator3", "-"},
        {file, "MenuPGSetup", "Page Setup", "Cmd+Shift+P"},
        {file, "menuprintcomp", "Print Compressed"},
        {file, "menuprint", "Print", "Cmd+P"},
        {file, "MenuPrefs", "Preferences", {}, ItemKind::Prefs},
        {file, "UntitledSeparator1", "-"},
        {file, "FileQuit", "&Quit", "Cmd+Q", ItemKind::Quit},

        {{}, edit, "&Edit", {}, ItemKind::Menu},
        {edit, "EditUndo", "&Undo", "Cmd+Z"},
        {edit, "EditRedo", "Redo", "Cmd+Shift+Z"},
        {edit, "UntitledMenu1", "-"},
        {edit, "EditCut", "Cu&t", "Cmd+X"},
        {edit, "EditCopy", "&Copy", "Cmd+C"},
        {edit, "EditPaste", "&Paste", "Cmd+V"},
        {edit, "EditClear", "&Delete"},
        {edit, "UntitledMenu0", "-"},
        {edit, "EditSelectAll", "Select &All", "Cmd+A"},

        {{}, options, "Options", {}, ItemKind::Menu},
        // Enabled by the first document window that builds its toolbar.
        {options, toolbar, "Toolbar", {}, ItemKind::Menu, -1, false},
        {toolbar, size, "Size", {}, ItemKind::Menu},
        {size, "MenuTBSizeNorm", "Normal"},
        {size, "MenuTBSizeSmall", "Small"},
        {toolbar, mode, "Mode", {}, ItemKind::Menu},
        {mode, "MenuTBModeIT", "Icon + Text"},
        {mode, "MenuTBModeI", "Icon"},
        {mode, "MenuTBModeT", "Text"},
        {options, "UntitledSeparator2", "-"},
        {options, "MenuViewThumbs", "View Thumbs", {}, ItemKind::Markable},
        {options, "UntitledSeparator4", "-"},
        {options, readspeed, "Read Speed WPM", {}, ItemKind::Menu},
    };
    // Thirteen reading-speed entries share the name menuwpm and are told apart by index k. Each
    // caption is 100 + 25k, so index 0 shows 100 and index 12 shows 400.
    for (int k = 0; k <= 12; ++k)
        specs.append(
            {readspeed, "menuwpm", QString::number(100 + 25 * k), {}, ItemKind::Markable, k});
    specs.append({options, "UntitledSeparator5", "-"});
    specs.append({options, debug, "Debug Level", {}, ItemKind::Menu});
    // Five debug levels share the name DebugLevel; index k shows k + 1, so indexes 0 to 4 appear
    // as 1 to 5.
    for (int k = 0; k <= 4; ++k)
        specs.append({debug, "DebugLevel", QString::number(k + 1), {}, ItemKind::Item, k});
    specs += {
        {{}, windows, "Windows", {}, ItemKind::WindowsMenu},
        // Replaced by one entry per document window when the menus are enabled.
        {windows, "awindowmenu", "-", {}, ItemKind::WindowEntry, 0},

        {{}, help, "Help", {}, ItemKind::Menu},
        {help, "MenuTSHelp", "Tarvo Script Help"},
    };

    for (const ItemSpec &spec : specs) {
        QAction *created = newItem(spec);
        // An empty parent makes a title: it joins m_titles, which every menu bar shows, and its
        // menu reports aboutToShow to menuAboutToShow. Every other item is appended under the item
        // its parent names.
        if (spec.parent.isEmpty()) {
            m_titles.append(created);
            connect(created->menu(), &QMenu::aboutToShow, this, &MenuBar1::menuAboutToShow);
        } else {
            appendItem(item(spec.parent), created);
        }
    }
}

QAction *MenuBar1::newItem(const ItemSpec &spec)
{
    const bool windowItem =
        spec.kind == ItemKind::WindowsMenu || spec.kind == ItemKind::WindowEntry;
    // The Windows title and its entries are WindowMenuItem objects, so WindowsMenu() and
    // awindowmenu() can qobject_cast them; every other item is a plain QAction.
    QAction *created = windowItem ? new WindowMenuItem(this) : new QAction(this);
    created->setObjectName(spec.name);
    if (spec.caption == QLatin1String("-"))
        created->setSeparator(true);
    else
        created->setText(spec.caption);
    if (!spec.shortcut.isEmpty()) {
        created->setShortcut(shortcutFromText(spec.shortcut));
        // The first item given a key sequence keeps it in the map; a later item with the same keys
        // is not recorded, so itemForShortcut returns the first.
        if (!m_shortcuts.contains(created->shortcut()))
            m_shortcuts.insert(created->shortcut(), created);
        // One menu bar serves the whole program: its keys work in every
        // window, also in those that show no menu bar.
        created->setShortcutContext(Qt::ApplicationShortcut);
    }
    if (spec.index >= 0)
        setItemIndex(created, spec.index);
    if (!spec.autoEnable) {
        created->setProperty(AutoEnableProperty, false);
        created->setEnabled(false);
    }
    // Only the three application items may move to an application menu.
    created->setMenuRole(QAction::NoRole);
    switch (spec.kind) {
    case ItemKind::About:
        created->setMenuRole(QAction::AboutRole);
        break;
    case ItemKind::Prefs:
        created->setMenuRole(QAction::PreferencesRole);
        break;
    case ItemKind::Quit:
        created->setMenuRole(QAction::QuitRole);
        break;
    case ItemKind::Markable:
        created->setCheckable(true);
        break;
    case ItemKind::Menu:
    case ItemKind::WindowsMenu: {
        // QAction::setMenu does not take ownership of the menu, so m_menus holds each one.
        m_menus.push_back(std::make_unique<QMenu>());
        QMenu *menu = m_menus.back().get();
        menu->setObjectName(spec.name);
        created->setMenu(menu);
        break;
    }
    case ItemKind::Item:
    case ItemKind::WindowEntry:
        break;
    }
    return created;
}

QMenuBar *MenuBar1::createMenuBar(QWidget *parent) const
{
    auto *bar = new QMenuBar(parent);
    // The style draws the titles from kept pictures, which hold grayscale
    // antialiasing only; the rest of the font follows the application's.
    QFont grayscale;
    grayscale.setStyleStrategy(QFont::NoSubpixelAntialias);
    bar->setFont(grayscale);
    // Every bar gets the same title actions, so enabling, marking or renaming an item shows in
    // each window's bar at once.
    bar->addActions(m_titles);
    return bar;
}

QList<QAction *> MenuBar1::titles() const
{
    return m_titles;
}

QList<QAction *> MenuBar1::allItems() const
{
    QList<QAction *> items;
    for (QAction *title : m_titles)
        collect(title, items);
    return items;
}

QAction *MenuBar1::item(const QString &name) const
{
    // This linear search over the whole tree runs on each call. For a shared name such as menuwpm
    // it returns the first in menu order, the index 0 entry.
    for (QAction *candidate : allItems()) {
        if (candidate->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return candidate;
    }
    return nullptr;
}

QAction *MenuBar1::item(const QString &name, int index) const
{
    for (QAction *candidate : allItems()) {
        // Name and index must both match; an item without the property has index -1, so passing -1
        // finds only items that have none.
        if (itemIndex(candidate) == index &&
            candidate->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return candidate;
    }
    return nullptr;
}

QAction *MenuBar1::itemForShortcut(const QKeySequence &keys) const
{
    // An empty sequence matches nothing; m_shortcuts only ever receives the shortcut of an item
    // whose spec gave one.
    if (keys.isEmpty())
        return nullptr;
    return m_shortcuts.value(keys);
}

void MenuBar1::appendItem(QAction *parent, QAction *item)
{
    // The item is reparented to the bar, so it is deleted with the bar and not with any window;
    // watch then connects its choice.
    item->setParent(this);
    parent->menu()->addAction(item);
    watch(item);
}

void MenuBar1::removeItems(QAction *parent)
{
    QMenu *menu = parent->menu();
    const QList<QAction *> items = menu->actions();
    // Each item is detached from the menu at once but deleted only when control returns to the
    // event loop.
    for (auto it = items.crbegin(); it != items.crend(); ++it) {
        menu->removeAction(*it);
        // The item may be the one whose choice is being handled.
        (*it)->deleteLater();
    }
}

void MenuBar1::watch(QAction *item)
{
    // Separators and submenu titles emit no chosen signal; only leaf items do.
    if (item->isSeparator() || item->menu())
        return;
    connect(item, &QAction::triggered, this, [this, item](bool checked) {
        // Qt flips a checkable item's mark when it is chosen; here marks are
        // set only by the program.
        if (item->isCheckable())
            item->setChecked(!checked);
        emit chosen(item);
    });
}

int MenuBar1::itemIndex(const QAction *item)
{
    const QVariant index = item->property(IndexProperty);
    // -1 when the property was never set.
    return index.isValid() ? index.toInt() : -1;
}

void MenuBar1::setItemIndex(QAction *item, int index)
{
    item->setProperty(IndexProperty, index);
}

bool MenuBar1::autoEnable(const QAction *item)
{
    const QVariant autoEnable = item->property(AutoEnableProperty);
    // A missing property means auto-enable; only an explicit false opts out.
    return !autoEnable.isValid() || autoEnable.toBool();
}

QKeySequence MenuBar1::shortcutFromText(const QString &text)
{
    // Mac-style key names become ones QKeySequence reads portably, so "Cmd+Shift+Z" becomes
    // "Ctrl+Shift+Z"; Qt maps Ctrl to the Command key on macOS.
    QStringList keys = text.split(QLatin1Char('+'));
    for (QString &key : keys) {
        if (key == QLatin1String("Cmd"))
            key = QStringLiteral("Ctrl");
        else if (key == QLatin1String("Option"))
            key = QStringLiteral("Alt");
    }
    return QKeySequence::fromString(keys.join(QLatin1Char('+')), QKeySequence::PortableText);
}

WindowMenuItem *MenuBar1::WindowsMenu() const
{
    // Null if no item has that name or it is not a WindowMenuItem.
    return qobject_cast<WindowMenuItem *>(item(QStringLiteral("WindowsMenu")));
}

WindowMenuItem *MenuBar1::awindowmenu(int index) const
{
    // Index 0 finds the placeholder entry build() makes; any other index returns null unless an
    // entry with that index was appended later.
    return qobject_cast<WindowMenuItem *>(item(QStringLiteral("awindowmenu"), index));
}

QAction *MenuBar1::menuwpmtitle() const
{
    return item(QStringLiteral("menuwpmtitle"));
}

QAction *MenuBar1::menuwpm(int index) const
{
    // index is the place in the speed list, so menuwpm(4) is the entry showing 200.
    return item(QStringLiteral("menuwpm"), index);
}

QAction *MenuBar1::MenuAbout() const
{
    return item(QStringLiteral("MenuAbout"));
}

QAction *MenuBar1::EditUndo() const
{
    // Each accessor looks its item up by name on every call; nothing is cached.
    return item(QStringLiteral("EditUndo"));
}

QAction *MenuBar1::EditRedo() const
{
    return item(QStringLiteral("EditRedo"));
}
