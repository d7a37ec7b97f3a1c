/*
 * Builds an edit dialog from a FormDescription and carries one event record through it. The
 * constructor sets the window flags and size and creates the controls. parseincoming parses the
 * record, remembers its text and fills the time before the subclass's fill. Font_OK_Action merges
 * the subclass's values, the time and the lines into a new record that replaces the old one at the
 * remembered place. The time field, popup and number label are kept as pointers during build and
 * stay null when the form lacks them.
 */
#include "eventdialogs/eventdialogframe.h"

#include "eventdialogs/timefield.h"
#include "foundation/numbers.h"
#include "platform/debuglog.h"
#include "platform/dialogs.h"
#include "platform/keyboardreturn.h"
#include "platform/xmldom.h"
#include "script/eventboxes.h"
#include "script/eventrecords.h"
#include "script/recordedits.h"
#include "script/xmlhelpers.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

EventDialogFrame::EventDialogFrame(const FormDescription &form) : m_form(form)
{
    setWindowTitle(form.title);
    setWindowModality(Qt::ApplicationModal);
    Qt::WindowFlags flags =
        Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint;
    // Resizable forms start at the described size but may grow and get a maximize button; the
    // others are pinned to that size.
    if (form.resizable) {
        resize(form.size);
        setMinimumSize(64, 64);
        flags |= Qt::WindowMaximizeButtonHint;
    } else {
        setFixedSize(form.size);
    }
    setWindowFlags(flags);
    build(form);
}

void EventDialogFrame::build(const FormDescription &form)
{
    // Every control but the time field gets this 12-pixel font; the time field keeps its own.
    QFont twelve = font();
    twelve.setPixelSize(12);
    for (const FormControl &c : form.controls) {
        QWidget *widget = nullptr;
        // Each of the seven kinds has a case, so widget is set before setObjectName uses it.
        switch (c.kind) {
        case FormControl::Label:
        case FormControl::Number: {
            auto *label = new QLabel(c.text, this);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            label->setTextFormat(Qt::PlainText);
            if (c.kind == FormControl::Number)
                m_number = label;
            widget = label;
            break;
        }
        case FormControl::TextField: {
            auto *field = new QLineEdit(this);
            // A tall field (the notes) starts its text at the top, as a box for notes does.
            if (c.rect.height() > 2 * field->sizeHint().height())
                field->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            widget = field;
            break;
        }
        case FormControl::Time:
            widget = m_time = new timefield(this);
            break;
        case FormControl::Popup:
            m_popup = new QComboBox(this);
            // Items are listed as menus store them, "&&" for one shown "&";
            // each keeps that stored form as its data.
            for (const QString &item : c.items)
                m_popup->addItem(scriptglobals::shownlabel(item), item);
            widget = m_popup;
            break;
        case FormControl::OKButton:
        case FormControl::CancelButton: {
            const bool ok = c.kind == FormControl::OKButton;
            auto *button =
                new QPushButton(ok ? QStringLiteral("OK") : QStringLiteral("Cancel"), this);
            button->setDefault(ok);
            connect(button, &QPushButton::clicked, this,
                    ok ? &EventDialogFrame::Font_OK_Action : &EventDialogFrame::Font_Cancel_Action);
            widget = button;
            break;
        }
        }
        // The object name is what control<T>(name) finds the widget by later.
        widget->setObjectName(c.name);
        widget->setGeometry(c.rect);
        if (c.kind != FormControl::Time)
            widget->setFont(twelve);
    }
    // The first item is chosen before the handler is bound: a fresh form's
    // number label stays empty until the choice changes.
    if (m_popup)
        connect(m_popup, &QComboBox::currentIndexChanged, this, &EventDialogFrame::popupchanged);
}

void EventDialogFrame::Show()
{
    show();
    raise();
    activateWindow();
}

void EventDialogFrame::setparentwindow(QWidget *window)
{
    parentwindow = window;
}

void EventDialogFrame::parseincoming(const QString &record)
{
    XmlNode root;
    try {
        root = XmlDocument::parse(record).documentElement();
    } catch (const XmlException &e) {
        // The opening field parsed it already; an empty form is all that is left.
        DebugLog::write(QStringLiteral("Tarvo Script edit of a record that does not parse: ") +
                        e.message);
    }
    basecode = scriptglobals::findnodetotext(root, QStringLiteral("type"));
    setWindowTitle(basecode + QStringLiteral(" Edit"));
    // After a failed parse the raw text is kept; otherwise the serialized root. This text is
    // handed to replaceevent together with the place, so it must stay as parseincoming saw it.
    m_record = root.isNull() ? record : root.toString();
    const XmlNode holder = eventrecords::holder(root, basecode);
    if (m_time)
        m_time->setText(field(holder, m_form.timeelement));
    fill(holder);
}

QString EventDialogFrame::timetext()
{
    if (!m_time)
        return QString();
    QString text = m_time->maskedtext();
    // With zerounfilled, an empty time becomes "_:__" and then "0:00", and "1:2_" becomes "1:20";
    // the field is set to show what is written.
    if (m_form.zerounfilled) {
        if (text.isEmpty())
            text = QStringLiteral("_:__");
        text.replace(QLatin1Char('_'), QLatin1Char('0'));
        m_time->setText(text);
    }
    return text;
}

void EventDialogFrame::Font_OK_Action()
{
    QHash<QString, QString> fields = values();
    if (m_time)
        fields.insert(m_form.timeelement, timetext());
    // An empty writtentype writes back the type text the record came with.
    const QString type = m_form.writtentype.isEmpty() ? basecode : m_form.writtentype;
    const QString record = eventrecords::write(type, fields, lines());

    VovuRudirObject tag = m_place.tag;
    const QString updated =
        tag.isNull() || tag.Offset() < 0
            ? QString()
            : scriptformat::replaceevent(tag.Attribute(), m_place.index, m_record, record);
    if (updated.isEmpty()) {
        Dialogs::current().msgBox(
            QStringLiteral("This event is no longer in the script: its event tag was deleted or "
                           "its window was closed. Nothing was changed; the dialog keeps what "
                           "you typed."));
        return;
    }
    tag.document()->setRecord(tag, updated);
    accept();
}

void EventDialogFrame::done(int result)
{
    // parentwindow is copied to a local before QDialog::done, so the window can still be handed
    // the keyboard after the dialog is closed.
    const QPointer<QWidget> window = parentwindow;
    QDialog::done(result);
    returnKeyboard(window, this);
}

void EventDialogFrame::Font_Cancel_Action()
{
    reject();
}

void EventDialogFrame::popupchanged(int index)
{
    // The label shows the 1-based number padded to three digits: index 0 gives "001" and index 11
    // gives "012". Only the last three digits are kept, so index 999 gives "000".
    if (m_number && index >= 0)
        m_number->setText(QStringLiteral("000%1").arg(index + 1).right(3));
}

QString EventDialogFrame::field(const XmlNode &holder, const QString &name)
{
    return scriptglobals::findnodetotext(holder, name);
}

void EventDialogFrame::selectindex(const QString &text)
{
    if (!m_popup)
        return;
    // The leading number is used as a 0-based index, so a leading 2 selects the third item; any
    // index outside 0 to count-1 selects the first item.
    const int index = Numbers::toInt32(Numbers::leadingnumber(text));
    m_popup->setCurrentIndex(index >= 0 && index < m_popup->count() ? index : 0);
}
