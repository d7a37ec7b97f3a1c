#include "videocolumn/leftinsertion.h"

#include "foundation/scriptglobals.h"
#include "script/insertion.h"
#include "script/textsurface.h"
#include "videocolumn/leftfield.h"

namespace scriptglobals {

void doinsertl(QWidget *, const QString &typeword, leftfield *field, const QString &eventrecord)
{
    // A field whose rebuild failed cannot store what goes into it.
    if (!field || field->isReadOnly())
        return;
    // The event goes after a selection, never in its place (a selected event
    // box would be lost), and never before the tag's main event.
    const int start = field->insertionpoint(field->SelStart() + field->SelLength());
    field->setSelStart(start);
    const ScriptDocument::Filling filling(field->scriptDocument());
    const QString templaterecord = lefttemplate(typeword);
    if (!templaterecord.isEmpty()) {
        field->applyedit([&] {
            field->EditAtCaret([&](QTextCursor &cursor) {
                putleftevent(cursor, eventrecord.isEmpty() ? templaterecord : eventrecord);
            });
        });
    }
    field->renderfromparent();
    field->sizeme();
    field->setSelStart(start + 1);
}

} // namespace scriptglobals
