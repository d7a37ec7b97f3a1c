/*
 * Follows the front-to-back order of the program's top-level windows by filtering Show,
 * WindowActivate and Hide events across the whole application, since Qt reports only the active
 * window. Entries are QPointers: a deleted window vanishes at once from windows(), count() and
 * front(), which rebuild the list on each call, and remove drops its stale entry later.
 */
#include "windowing/windowlist.h"

#include <QApplication>
#include <QEvent>

WindowList &WindowList::instance()
{
    static WindowList *list = nullptr;
    if (!list) {
        list = new WindowList;
        qAddPostRoutine([] {
            delete list;
            list = nullptr;
        });
    }
    return *list;
}

WindowList::WindowList()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (counts(widget) && widget->isVisible())
            m_windows.append(widget);
    }
    // The active window goes first; the others keep Qt's top-level order.
    if (QWidget *active = QApplication::activeWindow(); active && counts(active))
        toFront(active);
    qApp->installEventFilter(this);
}

QList<QWidget *> WindowList::windows() const
{
    QList<QWidget *> open;
    for (const QPointer<QWidget> &window : m_windows) {
        if (window)
            open.append(window);
    }
    return open;
}

int WindowList::count() const
{
    return windows().size();
}

QWidget *WindowList::front() const
{
    const QList<QWidget *> open = windows();
    return open.isEmpty() ? nullptr : open.first();
}

void WindowList::show(QWidget *window)
{
    // A minimised window is restored to its normal size before it is raised.
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
    // Activation arrives later from the window system; the window is in
    // front from now on.
    instance().toFront(window);
}

bool WindowList::counts(const QWidget *widget)
{
    // Only plain windows, dialogs and tool windows count; popups, tool tips and splash screens do
    // not.
    if (!widget->isWindow())
        return false;
    switch (widget->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Tool:
        return true;
    default:
        return false;
    }
}

bool WindowList::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::WindowActivate && type != QEvent::Hide)
        return false;
    if (!watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (!counts(widget))
        return false;
    if (type == QEvent::Hide) {
        // A spontaneous hide is the window system minimising the window.
        if (!event->spontaneous())
            remove(widget);
    } else if (type == QEvent::WindowActivate ||
               !widget->testAttribute(Qt::WA_ShowWithoutActivating)) {
        // A window shown with WA_ShowWithoutActivating joins at the back unless it is already
        // listed; any other show, or an activation, moves it to the front.
        toFront(widget);
    } else if (!m_windows.contains(widget)) {
        m_windows.append(widget);
    }
    return false;
}

void WindowList::toFront(QWidget *window)
{
    remove(window);
    m_windows.prepend(window);
}

void WindowList::remove(QWidget *window)
{
    // Also drops entries whose windows were deleted.
    m_windows.removeIf(
        [window](const QPointer<QWidget> &entry) { return !entry || entry == window; });
}
