#pragma once

#include "textcontrol/vovurudir.h"
#include "videocolumn/eventdialoghost.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QRect>

class QComboBox;
class QLabel;
class QPushButton;
class XmlNode;
class timefield;

// One control of an edit dialog's form, placed at a fixed rectangle.
struct FormControl {
    enum Kind {
        Label,       // a static text, right-aligned
        TextField,   // a one-line text field
        Popup,       // a popup menu; its items in text, "&&" for a shown "&"
        Time,        // the event's time field
        Number,      // the popup's number label templatenumber
        OKButton,    // "OK", the default button
        CancelButton // "Cancel", also pressed by Escape
    };
    Kind kind;
    QString name;
    QRect rect; // left, top, width, height
    // Most controls leave these out of their initializer.
    QString text{};
    QStringList items{};
};

// What sets one edit dialog apart within the frame.
struct FormDescription {
    QString title;
    QSize size;
    bool resizable = false;
    QList<FormControl> controls; // in tab order
    QString timeelement;         // the record element of the time field
    bool zerounfilled = false;   // OK writes every "_" of the time as "0"
    QString writtentype;         // the type OK writes; empty: the record's own type text
};

// The frame every event edit dialog shares: a modal window whose Show returns
// at once, filled from an event record by parseincoming; OK puts the new
// event record into its tag's record in the script, as one undoable change
// that the window and its fields follow; Cancel and the close box write
// nothing. Closing destroys it.
//
// A dialog describes its form (FormDescription), reads its fields in fill and
// gives them back in values; the frame fills and writes the time field and
// the type, and builds the record with the writer of event records. Controls
// the description cannot express are added by the dialog's constructor.
class EventDialogFrame : public QDialog, public EventEditDialog
{
    Q_OBJECT

public:
    void Show() override;
    void setmypictoffset(int offset) override { mypictoffset = offset; }
    void setparentwindow(QWidget *window) override;
    void setparentfield(const EventPlace &place) override { m_place = place; }
    void setparentobj(const VovuRudirObject &obj) override { parentobj = obj; }
    void setbasecode(const QString &type) override { basecode = type; }
    void parseincoming(const QString &record) override;

    void Font_OK_Action();
    void Font_Cancel_Action();

    int mypictoffset = 0;
    QPointer<QWidget> parentwindow;
    VovuRudirObject parentobj;
    QString basecode;

protected:
    explicit EventDialogFrame(const FormDescription &form);

    // Closing hands the keyboard back to the script window.
    void done(int result) override;

    // Fills the controls beside the time from the element that holds the
    // record's fields (null when the record has none).
    virtual void fill(const XmlNode &holder) = 0;
    // The record's field values beside the time, by element name.
    virtual QHash<QString, QString> values() const = 0;
    // FONT's line texts; none elsewhere.
    virtual QStringList lines() const { return {}; }
    // The popup's choice changed to an item (-1: none).
    virtual void popupchanged(int index);

    // The text of the first element of that name below the holder, or "".
    static QString field(const XmlNode &holder, const QString &name);
    // Selects the popup item whose index is the leading number of the text;
    // the first item when there is none or no such item.
    void selectindex(const QString &text);

    template <class Control> Control *control(const QString &name) const
    {
        return findChild<Control *>(name);
    }
    timefield *time() const { return m_time; }
    QComboBox *popup() const { return m_popup; }

private:
    void build(const FormDescription &form);
    // The time as the record takes it, after the rule for unfilled positions.
    QString timetext();

    FormDescription m_form;
    timefield *m_time = nullptr;
    QComboBox *m_popup = nullptr;
    QLabel *m_number = nullptr;
    // Where the event was when the dialog opened, and its record then.
    EventPlace m_place;
    QString m_record;
};
