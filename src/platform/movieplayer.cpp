/*
 * A widget that plays a Movie: setPosition decodes and shows the single picture at a time, and
 * play starts a precise timer and a wall clock. Each tick pulls from nextframe every picture whose
 * time has passed and shows the latest one. The same tick tops up a SoundOutput from a MovieSound
 * that was seeked to the starting position. While playing, m_next holds the picture decoded ahead
 * of the one on show. isPlaying is just whether the timer runs, so stop, hiding the widget and
 * each user move on the slider all end playback and close the sound.
 */
#include "platform/movieplayer.h"

#include "platform/clampedcast.h"
#include "platform/movie.h"
#include "platform/moviesound.h"
#include "platform/soundoutput.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace {

// A 90.5-second movie gives the slider a range of 0 to 90500, one step a millisecond.
constexpr int sliderscale = 1000; // slider steps per second

QToolButton *controlbutton(QWidget *parent, QStyle::StandardPixmap icon, const QString &name)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    // With controllerheight 18, a button is 22 by 18.
    button->setFixedSize(MoviePlayer::controllerheight + 4, MoviePlayer::controllerheight);
    return button;
}

} // namespace

MoviePlayer::MoviePlayer(QWidget *parent) : QWidget(parent)
{
    m_bar = new QWidget(this);
    auto *layout = new QHBoxLayout(m_bar);
    layout->setContentsMargins(0, 0, 2, 0);
    layout->setSpacing(0);
    m_playbutton = controlbutton(m_bar, QStyle::SP_MediaPlay, QStringLiteral("play"));
    m_backbutton = controlbutton(m_bar, QStyle::SP_MediaSeekBackward, QStringLiteral("stepback"));
    m_forwardbutton =
        controlbutton(m_bar, QStyle::SP_MediaSeekForward, QStringLiteral("stepforward"));
    m_slider = new QSlider(Qt::Horizontal, m_bar);
    m_slider->setObjectName(QStringLiteral("position"));
    m_slider->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_playbutton);
    layout->addWidget(m_slider, 1);
    layout->addWidget(m_backbutton);
    layout->addWidget(m_forwardbutton);

    connect(m_playbutton, &QToolButton::clicked, this, [this] { isPlaying() ? stop() : play(); });
    connect(m_backbutton, &QToolButton::clicked, this, [this] { step(-1); });
    connect(m_forwardbutton, &QToolButton::clicked, this, [this] { step(1); });
    // The player sets the slider with its signals blocked, so this is the user.
    connect(m_slider, &QSlider::valueChanged, this,
            [this](int value) { setPosition(double(value) / sliderscale); });
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &MoviePlayer::tick);
    updatecontrols();
}

MoviePlayer::~MoviePlayer()
{
    // While the player is still whole: closing the output can run events.
    m_timer.stop();
    // Without this, the output could still call into a player that is half torn down.
    stopsound();
}

void MoviePlayer::setMovie(std::shared_ptr<Movie> movie, double seconds)
{
    // The timer and sound were opened for the old movie and must end before it goes.
    stop();
    m_movie = std::move(movie);
    // setPosition decodes a picture only for a movie with video, so without this a silent movie
    // would keep the last movie's picture.
    m_picture = QImage();
    setPosition(seconds);
}

void MoviePlayer::setPosition(double seconds)
{
    stop();
    const double length = m_movie ? m_movie->DurationMBS() : 0;
    // NaN or infinity becomes 0; on a 10-second movie, 12 gives 10 and -3 gives 0; with no movie
    // the length is 0, so the position is 0.
    m_position = std::clamp(std::isfinite(seconds) ? seconds : 0.0, 0.0, length);
    if (m_movie && m_movie->hasvideo())
        showpicture(m_movie->MoviePictureMBS(m_position), m_position);
    updatecontrols();
    update();
    emit positionChanged(m_position);
}

void MoviePlayer::play()
{
    if (!m_movie || isPlaying())
        return;
    // Play at the end starts again from the beginning.
    if (m_position >= m_movie->DurationMBS())
        setPosition(0);
    // The picture shown stands for the position; playing goes on after it.
    m_hasnext = m_movie->nextframe(m_next, m_nexttime);
    m_playstart = m_position;
    m_clock.start();
    const double rate = m_movie->framerate();
    // The timer runs at half a picture's length, kept between 5 and 40 ms: 25 a second gives 20
    // ms, 60 gives 8 ms and 10 gives 40 ms.
    m_timer.start(rate > 0 ? int(std::clamp(500 / rate, 5.0, 40.0)) : 40);
    startsound();
    updatecontrols();
}

void MoviePlayer::stop()
{
    // setPosition calls this on every move, so a stopped player leaves the sound alone.
    if (!isPlaying())
        return;
    m_timer.stop();
    stopsound();
    updatecontrols();
}

void MoviePlayer::step(int pictures)
{
    if (!m_movie || !m_movie->hasvideo() || pictures == 0)
        return;
    // Trace with rate 25 at 1.03 s: floor(25.75 + 0.5) is 26, so 26/25 = 1.04, and one step
    // forward lands at 1.08.
    const double rate = m_movie->framerate() > 0 ? m_movie->framerate() : 25;
    // From the middle of the picture shown, so rounding never repeats it.
    setPosition(std::floor(m_position * rate + 0.5) / rate + pictures / rate);
}

void MoviePlayer::startsound()
{
    // The same rate is used for decoding and output, so the bytes read are exactly the bytes
    // played.
    constexpr int samplerate = 48000;
    m_sound = MovieSound::open(m_movie->path(), samplerate);
    // The output opens only when there is a sound track and the seek worked; any failure plays the
    // pictures with no sound.
    if (m_sound && m_sound->seek(m_position))
        m_output = SoundOutput::open(samplerate);
    if (!m_output) {
        stopsound();
        return;
    }
    // Fills the output at once, before the first tick.
    feedsound();
}

void MoviePlayer::feedsound()
{
    if (!m_output || !m_sound)
        return;
    const qsizetype room = m_output->room();
    if (room > 0)
        m_output->write(m_sound->read(room));
}

void MoviePlayer::stopsound()
{
    // Taken out first: closing the output runs events, and one of them may
    // start playing again.
    std::unique_ptr<SoundOutput> output = std::move(m_output);
    std::unique_ptr<MovieSound> sound = std::move(m_sound);
    // The output closes first, while the decoder still exists; the decoder is freed on return.
    output.reset();
}

void MoviePlayer::tick()
{
    feedsound();
    // Time comes from the wall clock, not from the pictures, so slow decoding skips pictures
    // instead of falling behind.
    const double now = m_playstart + m_clock.elapsed() / 1000.0;
    const double length = m_movie->DurationMBS();
    if (m_movie->hasvideo()) {
        bool shown = false;
        QImage latest;
        double latesttime = 0;
        // Only the newest picture that is due is shown and filtered. At 25 a second with now at
        // 1.10 and the next picture at 1.04, the pictures at 1.04 and 1.08 are read and only 1.08
        // is shown.
        while (m_hasnext && m_nexttime <= now) {
            latest = m_next;
            latesttime = m_nexttime;
            shown = true;
            m_hasnext = m_movie->nextframe(m_next, m_nexttime);
        }
        if (shown)
            showpicture(latest, latesttime);
        m_position = std::min(now, length);
        // Stops only when no picture is left and the clock has reached the length; while pictures
        // remain, the position stays at the length.
        if (!m_hasnext && now >= latesttime) {
            if (now >= length) {
                m_position = length;
                stop();
            }
        }
    } else {
        // A movie with no video ends by the clock alone.
        m_position = std::min(now, length);
        if (now >= length)
            stop();
    }
    updatecontrols();
    update();
    emit positionChanged(m_position);
}

void MoviePlayer::showpicture(const QImage &raw, double seconds)
{
    m_picture = raw;
    // The filter draws on m_picture at the movie's own size; QImage copies on write, so raw keeps
    // the decoded picture.
    if (framefilter && !m_picture.isNull())
        framefilter(m_picture, seconds);
}

void MoviePlayer::updatecontrols()
{
    const bool open = bool(m_movie);
    const bool pictures = open && m_movie->hasvideo();
    m_playbutton->setEnabled(open);
    m_backbutton->setEnabled(pictures);
    m_forwardbutton->setEnabled(pictures);
    m_slider->setEnabled(open);
    m_playbutton->setIcon(
        style()->standardIcon(isPlaying() ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
    // valueChanged calls setPosition, which stops playback; blocked, the updates each tick cannot
    // do that.
    const QSignalBlocker quiet(m_slider);
    m_slider->setRange(0, open ? clampedcast<int>(m_movie->DurationMBS() * sliderscale) : 0);
    // A page step is at least a second, or a tenth of the length: 600 s gives 60000 steps.
    m_slider->setPageStep(std::max(sliderscale, m_slider->maximum() / 10));
    m_slider->setValue(clampedcast<int>(m_position * sliderscale));
}

QRect MoviePlayer::picturearea() const
{
    // A player shorter than the bar gets an empty area.
    return QRect(0, 0, width(), std::max(0, height() - controllerheight));
}

void MoviePlayer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect area = picturearea();
    painter.fillRect(area, Qt::black);
    if (!m_picture.isNull()) {
        // Filled like the rest of the program's movie pictures: the player
        // keeps its size whatever the movie's.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The picture is stretched to the area, whatever its shape.
        painter.drawImage(area, m_picture);
    }
}

void MoviePlayer::hideEvent(QHideEvent *)
{
    stop();
}

void MoviePlayer::resizeEvent(QResizeEvent *)
{
    // The bar stays fixed at the bottom; the rest is picture.
    m_bar->setGeometry(0, height() - controllerheight, width(), controllerheight);
}
