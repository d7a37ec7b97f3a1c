/*
 * Builds the V/O and SOT clip dialog on the shared event dialog frame. A form description supplies
 * the length field, OK, Cancel and the static labels. The constructor adds the clip labels, Choose
 * Video, a movie player with a trouble panel in the same place, and the poster buttons. The edit
 * member holds the clip's state: parseincoming and Choose Video copy its fields into the labels,
 * and showmovie then loads the movie at its poster. values hands edit's OK fields to mediarecords
 * for writing, and done stops playback before the frame closes.
 */
#include "eventdialogs/vidpatheditwin.h"

#include "eventdialogs/timefield.h"
#include "platform/movieplayer.h"
#include "platform/xmldom.h"

#include <algorithm>

#include <QLabel>
#include <QPushButton>

namespace {

FormDescription clipform()
{
    FormDescription form;
    form.title = QStringLiteral("V/O and SOT edit");
    form.size = QSize(337, 406);
    form.controls = {
        {FormControl::Time, QStringLiteral("votime"), {96, 14, 51, 22}, {}, {}},
        {FormControl::OKButton, QStringLiteral("Font_OK"), {242, 371, 81, 20}, {}, {}},
        {FormControl::CancelButton, QStringLiteral("Font_Cancel"), {163, 371, 73, 20}, {}, {}},
        {FormControl::Label,
         QStringLiteral("StaticText2"),
         {9, 16, 75, 20},
         QStringLiteral("Item Length:"),
         {}},
        {FormControl::Label,
         QStringLiteral("StaticText1"),
         {9, 49, 101, 20},
         QStringLiteral("Video File Name:"),
         {}},
        {FormControl::Label,
         QStringLiteral("StaticText3"),
         {163, 16, 85, 20},
         QStringLiteral("Video Length:"),
         {}},
    };
    form.timeelement = QStringLiteral("duration");
    form.zerounfilled = true;
    return form;
}

// Plain text format makes a clip name or path holding markup characters show as it is, not be read
// as rich text. The pixel size fixes the text's size whatever the screen's resolution.
QLabel *label(QWidget *parent, const QString &name, const QRect &geometry, int pixels,
              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setAlignment(alignment);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(pixels);
    label->setFont(font);
    return label;
}

QPushButton *button(QWidget *parent, const QString &name, const QRect &geometry,
                    const QString &text, int pixels)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    QFont font = button->font();
    font.setPixelSize(pixels);
    button->setFont(font);
    return button;
}

} // namespace

VidpathEditWin::VidpathEditWin() : EventDialogFrame(clipform())
{
    Clipname = label(this, QStringLiteral("Clipname"), {122, 49, 201, 20}, 12);
    ClipPath = label(this, QStringLiteral("ClipPath"), {122, 72, 204, 35}, 9,
                     Qt::AlignLeft | Qt::AlignTop);
    ClipPath->setWordWrap(true);
    PushButton1 = button(this, QStringLiteral("PushButton1"), {9, 76, 101, 20},
                         QStringLiteral("Choose Video"), 12);
    MoviePlayer1 = new MoviePlayer(this);
    MoviePlayer1->setObjectName(QStringLiteral("MoviePlayer1"));
    // The controller bar is part of the design's 320 x 240, so the player
    // ends above the poster buttons, OK and Cancel.
    MoviePlayer1->setGeometry(9, 119, 320, 240);
    // The trouble panel takes the player's geometry so it stands exactly where the player would;
    // showmovie shows one of the two at a time.
    ClipTrouble =
        label(this, QStringLiteral("ClipTrouble"), MoviePlayer1->geometry(), 12, Qt::AlignCenter);
    ClipTrouble->setWordWrap(true);
    ClipTrouble->setFrameShape(QFrame::StyledPanel);
    ClipTrouble->setMargin(12);
    ClipTrouble->hide();
    ClipLength = label(this, QStringLiteral("ClipLength"), {255, 14, 75, 24}, 18);
    BevelButton2 = button(this, QStringLiteral("BevelButton2"), {9, 364, 60, 22},
                          QStringLiteral("Go Poster"), 10);
    BevelButton1 = button(this, QStringLiteral("BevelButton1"), {71, 364, 60, 22},
                          QStringLiteral("Set Poster"), 10);
    // With no focus policy, clicking a poster button leaves keyboard focus where it was.
    BevelButton1->setFocusPolicy(Qt::NoFocus);
    BevelButton2->setFocusPolicy(Qt::NoFocus);
    clipframes = label(this, QStringLiteral("clipframes"), {8, 104, 51, 13}, 9);
    clipsecs = label(this, QStringLiteral("clipsecs"), {59, 104, 51, 13}, 9);

    connect(PushButton1, &QPushButton::clicked, this, &VidpathEditWin::PushButton1_Action);
    connect(BevelButton1, &QPushButton::clicked, this, &VidpathEditWin::BevelButton1_Action);
    connect(BevelButton2, &QPushButton::clicked, this, &VidpathEditWin::BevelButton2_Action);
}

void VidpathEditWin::done(int result)
{
    // Releasing the sound output can run events; the dialog must not be
    // waiting for deletion then, so playback ends before it closes.
    MoviePlayer1->stop();
    EventDialogFrame::done(result);
}

void VidpathEditWin::parseincoming(const QString &record)
{
    EventDialogFrame::parseincoming(record);
    try {
        // The frame has already parsed the same text. When edit's parse throws, the labels and
        // player stay as the constructor built them.
        edit.parseincoming(record);
    } catch (const XmlException &) {
        return; // the frame has logged it and shows an empty form
    }
    Clipname->setText(edit.form.name);
    ClipPath->setText(edit.form.path);
    clipsecs->setText(edit.form.seconds);
    clipframes->setText(edit.form.frames);
    ClipLength->setText(edit.cliplength);
    showmovie();
}

void VidpathEditWin::fill(const XmlNode &)
{
    // The movie's fields come from the whole record, in parseincoming.
}

void VidpathEditWin::showmovie()
{
    // At the poster: a long movie's picture takes long to decode, and the
    // start's would be replaced at once.
    MoviePlayer1->setMovie(edit.movie, std::max(0.0, edit.posterposition()));
    ClipTrouble->setText(edit.trouble);
    // The panel shows when edit.trouble holds text, and the player shows only when it is empty, so
    // exactly one of them is visible.
    ClipTrouble->setVisible(!edit.trouble.isEmpty());
    MoviePlayer1->setVisible(edit.trouble.isEmpty());
}

void VidpathEditWin::PushButton1_Action()
{
    // When choosevideo returns false, nothing in the dialog changes.
    if (!edit.choosevideo())
        return;
    Clipname->setText(edit.form.name);
    ClipPath->setText(edit.form.path);
    clipsecs->setText(edit.form.seconds);
    clipframes->setText(edit.form.frames);
    ClipLength->setText(edit.cliplength);
    // Unlike parseincoming, choosing a video also puts the clip's duration into the item length
    // field, replacing whatever was typed there.
    votime()->setText(edit.form.duration);
    showmovie();
}

void VidpathEditWin::BevelButton1_Action()
{
    // Stores the player's current position as the poster. Go Poster seeks back to it, and only
    // when a movie is loaded.
    edit.setposter(MoviePlayer1->position());
}

void VidpathEditWin::BevelButton2_Action()
{
    if (edit.movie)
        MoviePlayer1->setPosition(edit.posterposition());
}

QHash<QString, QString> VidpathEditWin::values() const
{
    // The record is written from edit's fields, not from the labels, through the clip text table.
    // Its keys are name, path, duration, frames, seconds, thumbpos and thumbdata.
    return mediarecords::fieldvalues(edit.okfields());
}
