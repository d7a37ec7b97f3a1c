/*
 * Intercepts key presses application-wide and, inside a VovuRudir field of a docwin, turns the
 * standard Edit keys into triggers of the matching menu item. The event filter finds the first
 * matching key, refreshes menu enablement, then triggers the item. install() puts one router on
 * qApp.
 */
#include "editor/editkeys.h"

#include "editor/docwin.h"
#include "windowing/menubar1.h"
#include "windowing/menuhandlers.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

namespace {

class editkeyrouter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *field = qobject_cast<const VovuRudir *>(watched);
        // Keys aimed at other widgets, or at fields in windows that are not a docwin, pass through
        // untouched.
        if (!field || !qobject_cast<const docwin *>(field->window()))
            return false;
        static const struct {
            QKeySequence::StandardKey key;
            const char *item;
        } commands[] = {
            {QKeySequence::Cut, "EditCut"},     {QKeySequence::Copy, "EditCopy"},
            {QKeySequence::Paste, "EditPaste"}, {QKeySequence::SelectAll, "EditSelectAll"},
            {QKeySequence::Undo, "EditUndo"},   {QKeySequence::Redo, "EditRedo"},
        };
        const auto *key = static_cast<const QKeyEvent *>(event);
        for (const auto &command : commands) {
            // QKeyEvent::matches checks every platform binding of the standard key, so
            // Shift+Insert counts as Paste where the platform binds it that way.
            if (!key->matches(command.key))
                continue;
            // As its menu shortcut would: only an enabled item acts.
            MenuHandlers::instance().EnableMenuItems();
            if (QAction *item = MenuBar1::instance().item(QLatin1String(command.item)))
                item->trigger();
            // The key is consumed even when the item is missing or disabled, so the field never
            // falls back to its own handling.
            return true;
        }
        return false;
    }
};

} // namespace

namespace editkeys {

void install()
{
    // The router is parented to qApp, which deletes it; the QPointer then reads null, so only a
    // live router blocks a second install.
    static QPointer<editkeyrouter> router;
    if (router)
        return;
    router = new editkeyrouter(qApp);
    qApp->installEventFilter(router);
}

} // namespace editkeys
