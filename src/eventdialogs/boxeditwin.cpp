/*
 * Builds the Box/Graphics edit dialog on an EventDialogFrame from the control description below,
 * then adds the controls the description does not list: a Choose File button, name and path
 * labels, and a preview canvas. An incoming record is parsed by the frame and then by the member
 * edit; edit also holds the chosen file and its picture. The labels and preview are refreshed from
 * edit after a parse or a file choice. values() merges edit's fields with the type popup and note
 * field into the outgoing key/value map.
 */
#include "eventdialogs/boxeditwin.h"

#include "eventdialogs/timefield.h"
#include "platform/xmldom.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace {

// Each entry gives a control's kind, object name, geometry, caption and popup items; only the
// popup takes its items, from mediarecords::graphictypes().
FormDescription graphicform()
{
    FormDescription form;
    form.title = QStringLiteral("Box/Graphics Edit");
    form.size = QSize(542, 273);
    form.controls = {
        {FormControl::Time, QStringLiteral("Fonttime"), {151, 14, 80, 22}, {}, {}},
        {FormControl::Popup,
         QStringLiteral("graphictype"),
         {151, 54, 162, 20},
         {},
         mediarecords::graphictypes()},
        {FormControl::TextField, QStringLiteral("graphicnote"), {152, 182, 378, 46}, {}, {}},
        {FormControl::Label,
         QStringLiteral("StaticText1"),
         {64, 54, 75, 20},
         QStringLiteral("Type:"),
         {}},
        {FormControl::OKButton, QStringLiteral("Font_OK"), {409, 240, 120, 20}, {}, {}},
        {FormControl::CancelButton, QStringLiteral("Font_Cancel"), {277, 240, 120, 20}, {}, {}},
        {FormControl::Label,
         QStringLiteral("StaticText2"),
         {20, 17, 119, 20},
         QStringLiteral("Graphics Hit Time:"),
         {}},
        {FormControl::Number, QStringLiteral("templatenumber"), {293, 14, 51, 20}, {}, {}},
        {FormControl::Label,
         QStringLiteral("StaticText3"),
         {77, 183, 62, 20},
         QStringLiteral("Notes:"),
         {}},
        {FormControl::Label,
         QStringLiteral("StaticText4"),
         {57, 90, 83, 20},
         QStringLiteral("Name:"),
         {}},
    };
    form.timeelement = QStringLiteral("starttime");
    return form;
}

// The preview: the kept picture stretched over the whole canvas.
class PreviewCanvas : public QWidget
{
public:
    // The picture is held by reference, so it must outlive the canvas, and each repaint shows
    // whatever it holds at that moment.
    PreviewCanvas(QWidget *parent, const QImage &picture) : QWidget(parent), m_picture(picture) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // Filled first so that with no picture the canvas shows plain window colour rather than
        // stale pixels.
        painter.fillRect(rect(), palette().window());
        if (!m_picture.isNull()) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(rect(), m_picture);
        }
    }

private:
    const QImage &m_picture;
};

} // namespace

BoxEditWin::BoxEditWin() : EventDialogFrame(graphicform())
{
    // The description makes a number control at (293, 14), but this dialog never shows it.
    templatenumber()->hide();
    PushButton1 = new QPushButton(QStringLiteral("Choose File"), this);
    PushButton1->setObjectName(QStringLiteral("PushButton1"));
    PushButton1->setGeometry(35, 134, 103, 19);
    Graphicname = new QLabel(this);
    Graphicname->setObjectName(QStringLiteral("Graphicname"));
    Graphicname->setGeometry(151, 90, 210, 20);
    Graphicname->setTextFormat(Qt::PlainText);
    GraphicPath = new QLabel(this);
    GraphicPath->setObjectName(QStringLiteral("GraphicPath"));
    GraphicPath->setGeometry(152, 134, 377, 36);
    GraphicPath->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    GraphicPath->setTextFormat(Qt::PlainText);
    GraphicPath->setWordWrap(true);
    QFont twelve = font();
    twelve.setPixelSize(12); // as the frame's own controls
    for (QWidget *widget :
         {static_cast<QWidget *>(PushButton1), static_cast<QWidget *>(Graphicname),
          static_cast<QWidget *>(GraphicPath)})
        widget->setFont(twelve);
    // Because the canvas refers to edit.mypictbuffer, a new picture there needs only
    // Canvas1->update() to appear.
    Canvas1 = new PreviewCanvas(this, edit.mypictbuffer);
    Canvas1->setObjectName(QStringLiteral("Canvas1"));
    Canvas1->setGeometry(369, 6, 160, 120);
    // Places the added button between the type popup and the note field in the tab order.
    setTabOrder(graphictype(), PushButton1);
    setTabOrder(PushButton1, graphicnote());
    connect(PushButton1, &QPushButton::clicked, this, &BoxEditWin::PushButton1_Action);
}

QLineEdit *BoxEditWin::graphicnote() const
{
    return control<QLineEdit>(QStringLiteral("graphicnote"));
}

QLabel *BoxEditWin::templatenumber() const
{
    return control<QLabel>(QStringLiteral("templatenumber"));
}

void BoxEditWin::parseincoming(const QString &record)
{
    // The frame parses first, whether or not edit's own parse then succeeds.
    EventDialogFrame::parseincoming(record);
    try {
        edit.parseincoming(record);
    } catch (const XmlException &) {
        return; // the frame has logged it and shows an empty form
    }
    // Reached only after a successful parse; on an XmlException the labels and preview keep what
    // they showed before.
    Graphicname->setText(edit.form.name);
    GraphicPath->setText(edit.form.path);
    Canvas1->update();
}

void BoxEditWin::fill(const XmlNode &holder)
{
    graphicnote()->setText(field(holder, QStringLiteral("note")));
    selectindex(field(holder, QStringLiteral("graphictypeindex")));
}

void BoxEditWin::PushButton1_Action()
{
    // When no file was taken, the labels and preview stay as they were.
    if (!edit.choosefile())
        return;
    Canvas1->update();
    Graphicname->setText(edit.form.name);
    GraphicPath->setText(edit.form.path);
}

QHash<QString, QString> BoxEditWin::values() const
{
    // Name, path and the other graphic fields come from edit; the type and note are then taken
    // from the controls.
    mediarecords::GraphicFields fields = edit.okfields();
    // currentIndex() is -1 when the popup has no selection; the clamp stores index 0 instead.
    fields.graphictypeindex = std::max(0, graphictype()->currentIndex());
    fields.note = graphicnote()->text();
    return mediarecords::fieldvalues(fields);
}
