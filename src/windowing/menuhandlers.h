#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QKeyEvent;
class QWidget;

// Connects the items of the shared menu bar to code, by item name.
//
// Commands: the application binds handlers to item names, and each window
// can bind its own; choosing an item runs the handler of the front window
// for its name, and when there is none or it returns false, the
// application's. Names compare without regard to case; the handler of a
// control array receives the chosen item's index. A window's handlers go
// with the window.
//
// Menu enabling: before a menu opens and before a shortcut of the bar acts,
// every item with automatic enabling is enabled, then the enablers run: the
// focused control's, those of its parents up to its window, and last the
// application's. A shortcut whose item is enabled and has a handler is taken
// from the focused control, which would otherwise use the key itself.
class MenuHandlers : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<bool()>;
    using ArrayHandler = std::function<bool(int index)>;
    using Enabler = std::function<void()>;

    static MenuHandlers &instance();

    // Binds a handler to an item name: the application's when window is
    // nullptr, otherwise that window's.
    void AddMenuHandler(const QString &name, Handler handler, QWidget *window = nullptr);
    void AddMenuHandler(const QString &name, ArrayHandler handler, QWidget *window = nullptr);
    void RemoveApplicationHandlers();

    // One enabler per control or window; it goes with the widget.
    void SetEnabler(QWidget *widget, Enabler enabler);
    void SetApplicationEnabler(Enabler enabler);

    // Runs menu enabling now.
    void EnableMenuItems();
    // Runs an item's command, as choosing it does.
    void choose(QAction *item);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MenuHandlers();
    void bind(const QString &name, ArrayHandler handler, QWidget *window);
    bool hasHandler(const QAction *item) const;
    bool takeShortcut(const QKeyEvent *key);

    QHash<QString, ArrayHandler> m_application;
    QHash<const QObject *, QHash<QString, ArrayHandler>> m_windows;
    QHash<const QObject *, Enabler> m_enablers;
    Enabler m_applicationEnabler;
    // The shortcut override being passed up from widget to parent; compared
    // only, never followed.
    const QEvent *m_override = nullptr;
    const QObject *m_overrideNext = nullptr;
    bool m_overrideTaken = false;
};
