/*
 * Describes and drives the DVE, REMOTE and ANCHOR dialogs from one shared layout. common lists the
 * nine shared controls at each dialog's own places, and dve, remote and anchor each supply the
 * places, popup items, record element names and whether there is an anchor name field.
 * LiveEventDialog keeps its description, so fill and values can read and write the note, the popup
 * choice (as both its stored label and its index) and, for ANCHOR, the anchor name.
 */
#include "eventdialogs/liveeventdialog.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

using C = FormControl;

// The controls the three forms share, at their own places.
struct Places {
    // The rectangles are listed in the order common emits its controls, and the index list in dve
    // relies on that order.
    QRect time, typelabel, popup, note, ok, cancel, durationlabel, number, notelabel;
};

QList<FormControl> common(const Places &at, const QString &duration, const QStringList &items)
{
    return {
        {C::Time, "Fonttime", at.time},
        {C::Label, "StaticText1", at.typelabel, "Type:"},
        {C::Popup, "remotetype", at.popup, {}, items},
        {C::TextField, "remotenote", at.note},
        {C::OKButton, "Font_OK", at.ok},
        {C::CancelButton, "Font_Cancel", at.cancel},
        {C::Label, "StaticText2", at.durationlabel, duration},
        {C::Number, "templatenumber", at.number},
        {C::Label, "StaticText3", at.notelabel, "Notes:"},
    };
}

LiveEventDialog::Description dve()
{
    const Places at{{118, 14, 80, 22},  {39, 59, 75, 20},    {126, 59, 110, 20},
                    {125, 91, 269, 89}, {275, 197, 120, 20}, {148, 197, 120, 20},
                    {7, 17, 107, 20},   {295, 14, 100, 20},  {51, 92, 62, 20}};
    QList<FormControl> controls =
        common(at, "DVE Duration:", {"SNG", "ENG", "Ichat", "INTERNET", "OTHER"});
    // Its tab order: time, notes, buttons, then the type.
    const QList<int> order{0, 8, 3, 4, 5, 1, 2, 6, 7};
    QList<FormControl> ordered;
    for (const int i : order)
        ordered << controls.at(i);
    // The true sets zerounfilled, so an unfilled duration is written with zeros; the trailing
    // false means there is no anchor name field.
    return {{"DVE Edit", {414, 228}, false, ordered, "duration", true, "DVE"},
            "dvelabel",
            "dveindex",
            false};
}

LiveEventDialog::Description remote()
{
    const Places at{{118, 14, 80, 22},  {39, 59, 75, 20},    {126, 59, 110, 20},
                    {129, 91, 269, 90}, {278, 193, 120, 20}, {151, 193, 120, 20},
                    {7, 17, 107, 20},   {294, 14, 100, 20},  {51, 92, 62, 20}};
    return {{"Remote Edit",
             {414, 228},
             false,
             common(at, "Remote Duration:", {"SNG", "ENG", "PHONE", "INTERNET", "OTHER"}),
             "duration",
             true,
             "REMOTE"},
            "remotelabel",
            "remoteindex",
            false};
}

LiveEventDialog::Description anchor()
{
    const Places at{{151, 14, 80, 22},   {64, 59, 75, 20},    {151, 59, 162, 20},
                    {151, 122, 243, 59}, {278, 193, 120, 20}, {151, 193, 120, 20},
                    {20, 17, 119, 20},   {294, 14, 100, 20},  {77, 123, 62, 20}};
    // The third item shows as "Anchor 1&2" and is stored as the template holds it.
    QList<FormControl> controls =
        common(at, "Estimated Duration:",
               {"Anchor 1", "Anchor 2", "Anchor 1&&2", "Weather", "Sports", "Chroma"});
    // The anchor name field goes in at position 3, after the popup and before the notes in tab
    // order; its label is appended at the end.
    controls.insert(3, {C::TextField, "anchorname", {151, 88, 243, 22}});
    controls << FormControl{C::Label, "StaticText4", {39, 89, 100, 20}, "Anchor Name:"};
    // This is the only resizable form; hasname true makes fill and values handle anchorname.
    return {{"Anchor Edit", {414, 228}, true, controls, "duration", true, "ANCHOR"},
            "anchorlabel",
            "anchorindex",
            true};
}

} // namespace

LiveEventDialog::LiveEventDialog(const Description &description)
    : EventDialogFrame(description.form), m_description(description)
{
}

void LiveEventDialog::fill(const XmlNode &holder)
{
    if (m_description.hasname)
        control<QLineEdit>("anchorname")->setText(field(holder, "anchorname"));
    control<QLineEdit>("remotenote")->setText(field(holder, "note"));
    // The popup choice comes from the stored index, not the label text; an index that names no
    // item selects the first one.
    selectindex(field(holder, m_description.indexelement));
}

QHash<QString, QString> LiveEventDialog::values() const
{
    QHash<QString, QString> fields{
        {"note", control<QLineEdit>("remotenote")->text()},
        {m_description.labelelement, popup()->currentData().toString()},
        {m_description.indexelement, QString::number(popup()->currentIndex())},
    };
    if (m_description.hasname)
        fields.insert("anchorname", control<QLineEdit>("anchorname")->text());
    return fields;
}

dveeditwin::dveeditwin() : LiveEventDialog(dve()) {}

REMOTEEditWin::REMOTEEditWin() : LiveEventDialog(remote()) {}

AnchorEditWin::AnchorEditWin() : LiveEventDialog(anchor()) {}
