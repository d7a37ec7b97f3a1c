/*
 * Each insertion forwards to the script model's cursor overload of the same name inside
 * EditAtCaret, so the model edits a copy of the control's cursor and the control then takes back
 * the document's default font and the moved caret. The resets only merge a typing format into the
 * control.
 */
#include "textcontrol/vovurudirinsert.h"

#include "foundation/scriptglobals.h"
#include "script/insertion.h"
#include "script/textsurface.h"
#include "textcontrol/vovurudir.h"

namespace scriptglobals {

void puttext(VovuRudir &field, const QString &text)
{
    field.EditAtCaret([&](QTextCursor &cursor) { puttext(cursor, text); });
}

void putpictstring(VovuRudir &field, const QString &attribute, const QImage &picture)
{
    field.EditAtCaret([&](QTextCursor &cursor) { putpictstring(cursor, attribute, picture); });
}

// The resets change the typing style without moving the caret, so the view
// stays where it is.
void shortreset(VovuRudir &field)
{
    field.mergeCurrentCharFormat(shortresetformat(field.document()));
}

void fullreset(VovuRudir &field)
{
    field.mergeCurrentCharFormat(fullresetformat(field.document()));
    // The default font is set only when the document has none of its own, so a reset never
    // overrides a chosen text font.
    if (!field.scriptDocument()->hasTextFont()) {
        field.setTextFont(deffont, deffontsize);
    }
}

void doinsertr(QWidget *, const QString &typeword, VovuRudir *field, const QString &tagrecord)
{
    // A null field makes the call do nothing.
    if (field)
        field->EditAtCaret([&](QTextCursor &cursor) { doinsertr(typeword, cursor, tagrecord); });
}

} // namespace scriptglobals
