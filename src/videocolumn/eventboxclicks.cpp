// A click on an event box of a left field: edit, preview or step over it.

#include "platform/debuglog.h"
#include "platform/keyboard.h"
#include "platform/xmldom.h"
#include "script/scriptformat.h"
#include "script/xmlhelpers.h"
#include "videocolumn/clippreview.h"
#include "videocolumn/eventdialoghost.h"
#include "videocolumn/leftfield.h"

namespace {

enum class Property { Offset, Window, Field, Obj, Basecode };

struct Route {
    QString type;
    EventEditDialog *(EventDialogHost::*dialog)();
    QList<Property> order; // what the click hands the dialog, in this order
};

using P = Property;

// The first match decides, comparing without regard to case.
const QList<Route> &routes()
{
    static const QList<Route> table{
        {QStringLiteral("FONT"),
         &EventDialogHost::FontEditWin,
         {P::Offset, P::Window, P::Obj, P::Field}},
        {QStringLiteral("REMOTE"),
         &EventDialogHost::REMOTEEditWin,
         {P::Offset, P::Obj, P::Window, P::Field}},
        {QStringLiteral("DVE"),
         &EventDialogHost::dveeditwin,
         {P::Offset, P::Obj, P::Window, P::Field}},
        {QStringLiteral("V/O"),
         &EventDialogHost::VidpathEditWin,
         {P::Window, P::Field, P::Obj, P::Basecode}},
        {QStringLiteral("SOT"),
         &EventDialogHost::VidpathEditWin,
         {P::Window, P::Field, P::Obj, P::Basecode}},
        {QStringLiteral("PKG"),
         &EventDialogHost::VidpathEditWin,
         {P::Window, P::Field, P::Obj, P::Basecode}},
        {QStringLiteral("ANCHOR"),
         &EventDialogHost::AnchorEditWin,
         {P::Offset, P::Window, P::Field, P::Obj, P::Basecode}},
        {QStringLiteral("BOX"),
         &EventDialogHost::BoxEditWin,
         {P::Obj, P::Offset, P::Window, P::Field}},
    };
    return table;
}

bool isclip(const QString &type)
{
    for (const char *clip : {"PKG", "V/O", "SOT"})
        if (type.compare(QLatin1String(clip), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

EventPlace leftfield::eventplace(const VovuRudirObject &box) const
{
    EventPlace place{drawn ? drawnfrom : parentwgobj, -1};
    const QList<PlacedObject> boxes = ObjectsInOrder();
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        if (boxes.at(i).object == box)
            place.index = int(i);
    }
    return place;
}

void leftfield::MouseDownObject(const VovuRudirObject &obj, int, int, int modifiers, int)
{
    // Every click leaves the caret right after the box, nothing selected: a
    // box left selected would be replaced by the next key typed. The box is
    // marked as the one Delete removes.
    setSelStart(obj.Offset() + 1);
    setclickedbox(obj);
    // Only a contextual click is followed by a request for a menu.
    openingedit = IsContextualClick();
    const QString record = obj.Attribute();
    XmlNode root;
    try {
        root = XmlDocument::parse(record).documentElement();
    } catch (const XmlException &e) {
        DebugLog::write(QStringLiteral("Tarvo Script event box without a record: ") + e.message);
    }
    if (root.isNull() || root.firstChild().isNull()) {
        // Not an event record: nothing to edit, so the click only places the caret.
        if (!root.isNull())
            DebugLog::write(QStringLiteral("Tarvo Script event box without a type: ") + record);
        openingedit = false;
        return;
    }
    const QString type = scriptformat::eventtype(root);

    // A toolkit here reports one Shift state: Shift previews a clip that has a
    // movie and edits every other box; Alt and the contextual click edit.
    const Qt::KeyboardModifiers held = Qt::KeyboardModifiers(modifiers) | Keyboard::modifiers();
    bool edit = IsContextualClick() || held.testFlag(Qt::AltModifier);
    if (!edit && held.testFlag(Qt::ShiftModifier)) {
        const QString path = scriptglobals::findnodetotext(root.children().value(1), "path");
        if (isclip(type) && !path.isEmpty()) {
            clippreview::openpreview(mapToGlobal(CharPosToXY(obj.Offset())), columnonscreen(),
                                     path);
            return;
        }
        edit = true;
    }
    if (!edit) {
        openingedit = false;
        return;
    }

    for (const Route &route : routes()) {
        if (type.compare(route.type, Qt::CaseInsensitive) != 0)
            continue;
        EventEditDialog *dialog = (EventDialogHost::current().*route.dialog)();
        if (!dialog)
            return;
        dialog->Show();
        for (const Property property : route.order) {
            switch (property) {
            case P::Offset:
                dialog->setmypictoffset(obj.Offset());
                break;
            case P::Window:
                dialog->setparentwindow(parentwin);
                break;
            case P::Field:
                dialog->setparentfield(eventplace(obj));
                break;
            case P::Obj:
                dialog->setparentobj(obj);
                break;
            case P::Basecode:
                dialog->setbasecode(route.type);
                break;
            }
        }
        dialog->parseincoming(record);
        return;
    }
}
