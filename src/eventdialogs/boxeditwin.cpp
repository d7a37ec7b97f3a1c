#include "eventdialogs/boxeditwin.h"

#include "editor/docwin.h"
#include "eventdialogs/maskedtime.h"
#include "videocolumn/leftfield.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace
{

QPointer<BoxEditWin> &thedialog()
{
    static QPointer<BoxEditWin> dialog;
    return dialog;
}

QLabel *label(QWidget *parent, const QString &name, const QRect &geometry, const QString &text,
              Qt::Alignment alignment)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setAlignment(alignment);
    return label;
}

// The preview: the kept picture stretched over the whole canvas.
class PreviewCanvas : public QWidget
{
public:
    PreviewCanvas(QWidget *parent, const QImage &picture) : QWidget(parent), m_picture(picture) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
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

BoxEditWin *BoxEditWin::instance()
{
    if (!thedialog())
        thedialog() = new BoxEditWin;
    return thedialog();
}

BoxEditWin *BoxEditWin::existing()
{
    return thedialog();
}

BoxEditWin::BoxEditWin()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QStringLiteral("Box/Graphics Edit"));
    setFixedSize(542, 273);
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;

    Fonttime = new QLineEdit(this);
    Fonttime->setObjectName(QStringLiteral("Fonttime"));
    Fonttime->setGeometry(151, 14, 80, 22);
    maskedtime::setmask(Fonttime);
    graphictype = new QComboBox(this);
    graphictype->setObjectName(QStringLiteral("graphictype"));
    graphictype->setGeometry(151, 54, 162, 20);
    graphictype->addItems(mediarecords::graphictypes());
    PushButton1 = new QPushButton(QStringLiteral("Choose File"), this);
    PushButton1->setObjectName(QStringLiteral("PushButton1"));
    PushButton1->setGeometry(35, 134, 103, 19);
    graphicnote = new QLineEdit(this);
    graphicnote->setObjectName(QStringLiteral("graphicnote"));
    graphicnote->setGeometry(152, 182, 378, 46);
    label(this, QStringLiteral("StaticText1"), {64, 54, 75, 20}, QStringLiteral("Type:"), right);
    Font_OK = new QPushButton(QStringLiteral("OK"), this);
    Font_OK->setObjectName(QStringLiteral("Font_OK"));
    Font_OK->setGeometry(409, 240, 120, 20);
    Font_OK->setDefault(true);
    Font_Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    Font_Cancel->setObjectName(QStringLiteral("Font_Cancel"));
    Font_Cancel->setGeometry(277, 240, 120, 20);
    label(this, QStringLiteral("StaticText2"), {20, 17, 119, 20},
          QStringLiteral("Graphics Hit Time:"), right);
    templatenumber =
        label(this, QStringLiteral("templatenumber"), {293, 14, 51, 20}, QString(), right);
    templatenumber->hide();
    label(this, QStringLiteral("StaticText3"), {77, 183, 62, 20}, QStringLiteral("Notes:"), right);
    label(this, QStringLiteral("StaticText4"), {57, 90, 83, 20}, QStringLiteral("Name:"), right);
    Graphicname = label(this, QStringLiteral("Graphicname"), {151, 90, 210, 20}, QString(), left);
    GraphicPath = label(this, QStringLiteral("GraphicPath"), {152, 134, 377, 36}, QString(),
                        Qt::AlignLeft | Qt::AlignTop);
    GraphicPath->setWordWrap(true);
    Canvas1 = new PreviewCanvas(this, edit.mypictbuffer);
    Canvas1->setObjectName(QStringLiteral("Canvas1"));
    Canvas1->setGeometry(369, 6, 160, 120);
    setTabOrder(Fonttime, graphictype);
    setTabOrder(graphictype, PushButton1);
    setTabOrder(PushButton1, graphicnote);
    setTabOrder(graphicnote, Font_OK);
    setTabOrder(Font_OK, Font_Cancel);

    connect(graphictype, &QComboBox::currentIndexChanged, this, &BoxEditWin::graphictype_Change);
    connect(PushButton1, &QPushButton::clicked, this, &BoxEditWin::PushButton1_Action);
    connect(Font_OK, &QPushButton::clicked, this, &BoxEditWin::Font_OK_Action);
    connect(Font_Cancel, &QPushButton::clicked, this, &BoxEditWin::Font_Cancel_Action);
    connect(this, &QDialog::rejected, this, &BoxEditWin::Font_Cancel_Action);
}

void BoxEditWin::Show()
{
    show();
    raise();
    activateWindow();
}

void BoxEditWin::setmypictoffset(int offset)
{
    mypictoffset = offset;
}

void BoxEditWin::setparentwindow(docwin *window)
{
    parentwindow = window;
}

void BoxEditWin::setparentfield(leftfield *field)
{
    parentfield = field;
}

void BoxEditWin::setparentobj(const VovuRudirObject &obj)
{
    parentobj = obj;
}

void BoxEditWin::setbasecode(const QString &type)
{
    basecode = type;
}

void BoxEditWin::parseincoming(const QString &record)
{
    edit.parseincoming(record);
    basecode = edit.form.type;
    setWindowTitle(basecode + QStringLiteral(" Edit"));
    maskedtime::setmask(Fonttime);
    maskedtime::settext(Fonttime, edit.form.starttime);
    Graphicname->setText(edit.form.name);
    GraphicPath->setText(edit.form.path);
    graphicnote->setText(edit.form.note);
    const int row = edit.form.graphictypeindex;
    graphictype->setCurrentIndex(row >= 0 && row < graphictype->count() ? row : 0);
    Canvas1->update();
}

void BoxEditWin::graphictype_Change()
{
    templatenumber->setText(
        (QStringLiteral("000") + QString::number(graphictype->currentIndex() + 1)).right(3));
}

void BoxEditWin::PushButton1_Action()
{
    if (!edit.choosefile())
        return;
    Canvas1->update();
    Graphicname->setText(edit.form.name);
    GraphicPath->setText(edit.form.path);
}

void BoxEditWin::Font_OK_Action()
{
    edit.form.type = basecode;
    edit.form.starttime = maskedtime::text(Fonttime);
    edit.form.graphictypeindex = graphictype->currentIndex();
    edit.form.note = graphicnote->text();
    parentobj.setAttribute(edit.okrecord());
    if (parentfield) {
        parentfield->store();
        parentfield->renderfromparent();
    }
    if (parentwindow)
        parentwindow->getvideotime();
    close();
}

void BoxEditWin::Font_Cancel_Action()
{
    close();
}
