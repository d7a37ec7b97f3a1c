/*
 * Passes the styled-text control's events to the handlers bound in events; for keys and context
 * menus, an unbound handler falls back to the base control. While ChangeBatch objects live, text
 * changes are held back. m_batches counts the live batches, m_batchoffset keeps the first held
 * change's offset and m_batchdelta sums the deltas, until the last batch raises one TextChange.
 */
#include "editor/qzwg.h"

#include "textcontrol/vovurudirinsert.h"

#include <utility>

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

qzwg::ChangeBatch::ChangeBatch(qzwg *field) : m_field(field)
{
    if (m_field)
        ++m_field->m_batches;
}

qzwg::ChangeBatch::~ChangeBatch()
{
    // It stops if the field is gone, a batch is still alive, or no change was held. For example,
    // (10, +3) then (40, -1) in a batch become one TextChange(10, 2).
    if (!m_field || --m_field->m_batches > 0 || m_field->m_batchoffset < 0)
        return;
    // The state is reset before the call, so a handler that changes the text starts a fresh count.
    const int offset = std::exchange(m_field->m_batchoffset, -1);
    m_field->TextChange(offset, std::exchange(m_field->m_batchdelta, 0));
}

void qzwg::TextChange(int offset, int delta)
{
    if (m_batches > 0) {
        if (m_batchoffset < 0)
            m_batchoffset = offset;
        m_batchdelta += delta;
        return;
    }
    if (events.TextChange)
        events.TextChange(offset, delta);
}

bool qzwg::KeyDown(const QString &key)
{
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
    return events.ConstructContextualMenu ? events.ConstructContextualMenu(base, x, y)
                                          : VovuRudir::ConstructContextualMenu(base, x, y);
}

bool qzwg::ContextualMenuAction(QAction *hitItem)
{
    return events.ContextualMenuAction ? events.ContextualMenuAction(hitItem)
                                       : VovuRudir::ContextualMenuAction(hitItem);
}
