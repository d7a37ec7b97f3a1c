#include "eventdialogs/vidpatheditwin.h"

#include "editor/docwin.h"
#include "eventdialogs/maskedtime.h"
#include "platform/movieplayer.h"
#include "videocolumn/leftfield.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace
{

QPointer<VidpathEditWin> &thedialog()
{
    static QPointer<VidpathEditWin> dialog;
    return dialog;
}

QLabel *label(QWidget *parent, const QString &name, const QRect &geometry, const QString &text,
              int points, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setAlignment(alignment);
    QFont font = label->font();
    font.setPixelSize(points + 1); // the design's text sizes, in its own pixels
    label->setFont(font);
    return label;
}

QPushButton *button(QWidget *parent, const QString &name, const QRect &geometry,
                    const QString &text, int points)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    QFont font = button->font();
    font.setPixelSize(points + 1); // the design's text sizes, in its own pixels
    button->setFont(font);
    return button;
}

} // namespace

VidpathEditWin *VidpathEditWin::instance()
{
    if (!thedialog())
        thedialog() = new VidpathEditWin;
    return thedialog();
}

VidpathEditWin *VidpathEditWin::existing()
{
    return thedialog();
}

VidpathEditWin::VidpathEditWin()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QStringLiteral("V/O and SOT edit"));
    setFixedSize(337, 406);

    votime = new QLineEdit(this);
    votime->setObjectName(QStringLiteral("votime"));
    votime->setGeometry(96, 14, 51, 22);
    Font_OK = button(this, QStringLiteral("Font_OK"), {242, 371, 81, 20}, QStringLiteral("OK"), 12);
    Font_OK->setDefault(true);
    Font_Cancel = button(this, QStringLiteral("Font_Cancel"), {163, 371, 73, 20},
                         QStringLiteral("Cancel"), 12);
    label(this, QStringLiteral("StaticText2"), {9, 16, 75, 20}, QStringLiteral("Item Length:"), 12,
          Qt::AlignRight | Qt::AlignVCenter);
    Clipname = label(this, QStringLiteral("Clipname"), {122, 49, 201, 20}, QString(), 12);
    ClipPath = label(this, QStringLiteral("ClipPath"), {122, 72, 204, 35}, QString(), 9,
                     Qt::AlignLeft | Qt::AlignTop);
    ClipPath->setWordWrap(true);
    label(this, QStringLiteral("StaticText1"), {9, 49, 101, 20}, QStringLiteral("Video File Name:"),
          12, Qt::AlignRight | Qt::AlignVCenter);
    PushButton1 = button(this, QStringLiteral("PushButton1"), {9, 76, 101, 20},
                         QStringLiteral("Choose Video"), 12);
    MoviePlayer1 = new MoviePlayer(this);
    MoviePlayer1->setObjectName(QStringLiteral("MoviePlayer1"));
    // The picture fills the design's 320 x 240; the controller bar sits below it.
    MoviePlayer1->setGeometry(9, 119, 320, 240 + MoviePlayer::controllerheight);
    ClipLength = label(this, QStringLiteral("ClipLength"), {275, 17, 51, 20}, QString(), 18);
    label(this, QStringLiteral("StaticText3"), {163, 16, 85, 20}, QStringLiteral("Video Length:"),
          12, Qt::AlignRight | Qt::AlignVCenter);
    // Below the controller bar, beside OK and Cancel.
    BevelButton1 = button(this, QStringLiteral("BevelButton1"), {71, 380, 60, 22},
                          QStringLiteral("Set Poster"), 10);
    BevelButton2 = button(this, QStringLiteral("BevelButton2"), {9, 380, 60, 22},
                          QStringLiteral("Go Poster"), 10);
    BevelButton1->setFocusPolicy(Qt::NoFocus);
    BevelButton2->setFocusPolicy(Qt::NoFocus);
    clipframes = label(this, QStringLiteral("clipframes"), {8, 106, 51, 12}, QString(), 9);
    clipsecs = label(this, QStringLiteral("clipsecs"), {59, 106, 51, 12}, QString(), 9);
    setTabOrder(votime, Font_OK);
    setTabOrder(Font_OK, Font_Cancel);
    setTabOrder(Font_Cancel, PushButton1);

    connect(Font_OK, &QPushButton::clicked, this, &VidpathEditWin::Font_OK_Action);
    connect(Font_Cancel, &QPushButton::clicked, this, &VidpathEditWin::Font_Cancel_Action);
    connect(PushButton1, &QPushButton::clicked, this, &VidpathEditWin::PushButton1_Action);
    connect(BevelButton1, &QPushButton::clicked, this, &VidpathEditWin::BevelButton1_Action);
    connect(BevelButton2, &QPushButton::clicked, this, &VidpathEditWin::BevelButton2_Action);
    // Escape and the close box cancel, as QDialog's reject would.
    connect(this, &QDialog::rejected, this, &VidpathEditWin::Font_Cancel_Action);
}

void VidpathEditWin::Show()
{
    show();
    raise();
    activateWindow();
}

void VidpathEditWin::setmypictoffset(int offset)
{
    Q_UNUSED(offset); // this dialog keeps no offset
}

void VidpathEditWin::setparentwindow(docwin *window)
{
    parentwindow = window;
}

void VidpathEditWin::setparentfield(leftfield *field)
{
    parentfield = field;
}

void VidpathEditWin::setparentobj(const VovuRudirObject &obj)
{
    parentobj = obj;
}

void VidpathEditWin::setbasecode(const QString &type)
{
    basecode = type;
}

void VidpathEditWin::parseincoming(const QString &record)
{
    edit.parseincoming(record);
    basecode = edit.form.type;
    setWindowTitle(basecode + QStringLiteral(" Edit"));
    maskedtime::setmask(votime);
    showform();
    MoviePlayer1->setMovie(edit.movie);
    if (edit.movie)
        MoviePlayer1->setPosition(edit.posterposition());
}

void VidpathEditWin::showform()
{
    maskedtime::settext(votime, edit.form.duration);
    Clipname->setText(edit.form.name);
    ClipPath->setText(edit.form.path);
    clipsecs->setText(edit.form.seconds);
    clipframes->setText(edit.form.frames);
    ClipLength->setText(edit.cliplength);
}

void VidpathEditWin::PushButton1_Action()
{
    edit.form.duration = maskedtime::text(votime);
    if (!edit.choosevideo())
        return;
    showform();
    MoviePlayer1->setMovie(edit.movie);
}

void VidpathEditWin::BevelButton1_Action()
{
    edit.setposter(MoviePlayer1->position());
}

void VidpathEditWin::BevelButton2_Action()
{
    if (edit.movie)
        MoviePlayer1->setPosition(edit.posterposition());
}

void VidpathEditWin::Font_OK_Action()
{
    MoviePlayer1->stop();
    edit.form.type = basecode;
    edit.form.duration = maskedtime::text(votime);
    const QString record = edit.okrecord();
    maskedtime::settext(votime, edit.form.duration);
    parentobj.setAttribute(record);
    if (parentfield) {
        parentfield->store();
        parentfield->renderfromparent();
    }
    if (parentwindow)
        parentwindow->getvideotime();
    close();
}

void VidpathEditWin::Font_Cancel_Action()
{
    close();
}
