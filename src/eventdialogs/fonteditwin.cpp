#include "eventdialogs/fonteditwin.h"

#include "foundation/numbers.h"
#include "platform/xmldom.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

constexpr int linecount = 3;

FormDescription form()
{
    using C = FormControl;
    return {"Font Edit",
            {414, 228},
            false,
            {
                {C::Time, "Fonttime", {94, 14, 80, 22}},
                {C::Label, "StaticText1", {7, 59, 75, 20}, "Template:"},
                {C::Popup, "PopupMenu1", {94, 59, 300, 20}, {}, {"1 line", "2 line", "3 line"}},
                {C::TextField, "Fontfield0", {94, 91, 300, 22}},
                {C::TextField, "Fontfield1", {94, 125, 300, 22}},
                {C::TextField, "Fontfield2", {94, 159, 300, 22}},
                {C::OKButton, "Font_OK", {278, 193, 120, 20}},
                {C::CancelButton, "Font_Cancel", {151, 193, 120, 20}},
                {C::Label, "StaticText2", {7, 17, 75, 20}, "Font Time:"},
                {C::Number, "templatenumber", {294, 14, 100, 20}},
            },
            "time",
            false,
            "FONT"};
}

// A number read from a record as a line or template index; -1 when it names none.
int lineindex(const QString &text)
{
    const int index = Numbers::toInt32(Numbers::leadingnumber(text));
    return index >= 0 && index < linecount ? index : -1;
}

} // namespace

FontEditWin::FontEditWin() : EventDialogFrame(form())
{
    Fontfield(1)->hide();
    Fontfield(2)->hide();
}

QLineEdit *FontEditWin::Fontfield(int index) const
{
    return control<QLineEdit>(QStringLiteral("Fontfield") + QString::number(index));
}

void FontEditWin::popupchanged(int index)
{
    EventDialogFrame::popupchanged(index);
    if (index < 0)
        return;
    // Hidden lines keep their text for a larger template chosen again.
    Fontfield(1)->setVisible(index >= 1);
    Fontfield(2)->setVisible(index >= 2);
}

void FontEditWin::fill(const XmlNode &holder)
{
    // A template beyond the three lines shows them all, so no text is lost.
    const int chosen = Numbers::toInt32(Numbers::leadingnumber(field(holder, "template")));
    popup()->setCurrentIndex(qBound(0, chosen, linecount - 1));
    for (const XmlNode &line : holder.descendants(QStringLiteral("field"))) {
        // A number that names no line has no field to go to.
        const int index = lineindex(field(line, "number"));
        if (index >= 0)
            Fontfield(index)->setText(field(line, "text"));
    }
}

QHash<QString, QString> FontEditWin::values() const
{
    return {{"template", QString::number(popup()->currentIndex())}};
}

QStringList FontEditWin::lines() const
{
    QStringList texts;
    for (int i = 0; i <= popup()->currentIndex(); ++i)
        texts << Fontfield(i)->text();
    return texts;
}
