// The document window's Edit commands. Cut, Copy and Paste carry the
// selection through the clipboard as clipboard XML, so event tags and events
// travel with the text; the text control's own clipboard handling never runs.
#include "editor/docwin.h"

#include "editor/fieldclipboard.h"
#include "editor/qzwg.h"
#include "platform/dialogs.h"
#include "platform/undostep.h"
#include "script/clipboard.h"
#include "windowing/windowlist.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

// The focused field of the window, while the front window has a focused
// control; otherwise the commands have no target.
VovuRudir *edittarget(const docwin *window)
{
    const QWidget *front = WindowList::instance().front();
    if (!front || !front->focusWidget())
        return nullptr;
    return window->curselfield;
}

// Delete and Select All act on the right column only while it is being edited.
bool isactive(const VovuRudir *field)
{
    return field->hasFocus() && field->window()->isActiveWindow();
}

void cutcopy(docwin *window, bool cut)
{
    VovuRudir *field = edittarget(window);
    if (!field)
        return;
    QGuiApplication::clipboard()->setMimeData(scriptglobals::clipboarddata(field, cut));
}

} // namespace

bool docwin::_EditCut_Action()
{
    cutcopy(this, true);
    return false;
}

bool docwin::_EditCopy_Action()
{
    cutcopy(this, false);
    return false;
}

bool docwin::_EditPaste_Action()
{
    VovuRudir *field = edittarget(this);
    if (!field)
        return false;
    if (!field->CanPaste()) {
        Dialogs::Message nothing;
        nothing.icon = Dialogs::Icon::Caution;
        nothing.message = QStringLiteral("The contents of the clipboard are not of a type that can "
                                         "be pasted into this document.");
        nothing.buttons = {QStringLiteral("OK")};
        nothing.title = QStringLiteral("Nothing valid to paste.");
        Dialogs::current().messageDialog(nothing);
        return false;
    }
    // One change for the whole paste: a paste that ends with an event tag
    // makes no text change of its own after it, and would leave the tag
    // without its left field.
    const qzwg::ChangeBatch batch(qobject_cast<qzwg *>(field));
    const UndoStep step(field->document());
    if (!scriptglobals::pastexmlclip(
            field, scriptglobals::clipboardxml(QGuiApplication::clipboard()->mimeData())))
        scriptglobals::pasteplain(field);
    return false;
}

bool docwin::_EditClear_Action()
{
    if (isactive(WGMain))
        WGMain->Clear();
    return false;
}

bool docwin::_EditSelectAll_Action()
{
    if (isactive(WGMain))
        WGMain->SelectAll();
    return false;
}

bool docwin::_EditUndo_Action()
{
    VovuRudir *field = edittarget(this);
    if (!field)
        return false;
    if (field->CanUndo())
        field->Undo();
    else
        Dialogs::current().msgBox(QStringLiteral("Nothing left to undo."));
    return false;
}

bool docwin::_EditRedo_Action()
{
    VovuRudir *field = edittarget(this);
    if (!field)
        return false;
    if (field->CanRedo())
        field->Redo();
    else
        Dialogs::current().msgBox(QStringLiteral("Nothing to redo in this field."));
    return false;
}
