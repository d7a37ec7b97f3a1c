#pragma once

#include "windowing/windowmenuitem.h"

#include <QAction>
#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class QMenu;
class QMenuBar;

// The program's one set of menus: File, Edit, Options, Windows and Help.
// Every window shows them in a menu bar of its own (createMenuBar), but the
// items are the same objects everywhere, so check marks, enabled states,
// captions and the Windows menu agree in all windows.
//
// Items are QActions named after their item names; the items of a control
// array share one name and differ in their index. Menu titles and submenus
// are items too, carrying their QMenu.
class MenuBar1 : public QObject
{
    Q_OBJECT
public:
    // The shared bar, built on first use and kept until the program ends.
    static MenuBar1 &instance();
    ~MenuBar1() override;

    // A menu bar showing the shared menus, for one window (its parent).
    QMenuBar *createMenuBar(QWidget *parent) const;

    QList<QAction *> titles() const;   // the five menu titles, in bar order
    QList<QAction *> allItems() const; // every item below the bar, in menu order

    // Looks an item up anywhere below the bar, its name compared without
    // regard to case; with an index, the control-array member with it.
    QAction *item(const QString &name) const;
    QAction *item(const QString &name, int index) const;

    // The item whose keyboard shortcut is keys, or nullptr.
    QAction *itemForShortcut(const QKeySequence &keys) const;

    // Appends an item to the menu of a title or submenu item; choosing the
    // item is reported through chosen(). The bar takes ownership.
    void appendItem(QAction *parent, QAction *item);
    // Removes and deletes the items of the menu of a title or submenu item.
    void removeItems(QAction *parent);

    static int itemIndex(const QAction *item); // -1 outside a control array
    static void setItemIndex(QAction *item, int index);
    static bool autoEnable(const QAction *item);

    // A shortcut in the text form of the menu tables ("Cmd+Shift+P"): the
    // menu-command key Cmd is Ctrl here and Option is Alt.
    static QKeySequence shortcutFromText(const QString &text);

    // The application's accessors of the items it changes.
    WindowMenuItem *WindowsMenu() const;
    WindowMenuItem *awindowmenu(int index) const;
    QAction *menuwpmtitle() const;
    QAction *menuwpm(int index) const;
    QAction *MenuAbout() const;
    QAction *EditUndo() const;
    QAction *EditRedo() const;

signals:
    // An item was chosen from a menu or by its shortcut.
    void chosen(QAction *item);
    // One of the five menus is about to open.
    void menuAboutToShow();

private:
    struct ItemSpec;

    MenuBar1();
    void build();
    QAction *newItem(const ItemSpec &spec);
    void watch(QAction *item);

    QList<QAction *> m_titles;
    std::vector<std::unique_ptr<QMenu>> m_menus;
    // The item of each shortcut, looked up on every key; the first item
    // given a shortcut keeps it.
    QHash<QKeySequence, QPointer<QAction>> m_shortcuts;
};
