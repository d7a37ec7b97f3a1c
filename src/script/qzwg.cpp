/*
 * Passes each event of the control to the handler the window bound in events. A void event that
 * has no handler does nothing; KeyDown and the two menu events fall back to the VovuRudir
 * behaviour, so their answer always comes from somewhere. Text and pictures go in through the
 * shared scriptglobals functions.
 */
#include "script/qzwg.h"

#include "script/textsurface.h"

qzwg::qzwg(QWidget *parent) : VovuRudir(parent) {}

void qzwg::puttext(const QString &text)
{
    scriptglobals::puttext(*this, text);
}

void qzwg::putpictstring(const QString &attribute, const QImage &picture)
{
    scriptglobals::putpictstring(*this, attribute, picture);
}

void qzwg::GotFocus()
{
    if (events.GotFocus)
        events.GotFocus();
}

void qzwg::LostFocus()
{
    if (events.LostFocus)
        events.LostFocus();
}

void qzwg::TextChange(int offset, int delta)
{
    if (events.TextChange)
        events.TextChange(offset, delta);
}

bool qzwg::KeyDown(const QString &key)
{
    // A bound handler's answer stands alone: the VovuRudir version is not called.
    return events.KeyDown ? events.KeyDown(key) : VovuRudir::KeyDown(key);
}

void qzwg::MouseDownObject(const VovuRudirObject &obj, int mouseX, int mouseY, int modifiers,
                           int clickTime)
{
    if (events.MouseDownObject)
        events.MouseDownObject(obj, mouseX, mouseY, modifiers, clickTime);
}

void qzwg::ScrollChange(int dx, int dy)
{
    if (events.ScrollChange)
        events.ScrollChange(dx, dy);
}

bool qzwg::ConstructContextualMenu(QMenu *base, int x, int y)
{
    // The same rule as KeyDown: bound handler or VovuRudir, never both.
    return events.ConstructContextualMenu ? events.ConstructContextualMenu(base, x, y)
                                          : VovuRudir::ConstructContextualMenu(base, x, y);
}

bool qzwg::ContextualMenuAction(QAction *hitItem)
{
    return events.ContextualMenuAction ? events.ContextualMenuAction(hitItem)
                                       : VovuRudir::ContextualMenuAction(hitItem);
}
