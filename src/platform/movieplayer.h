#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

class Movie;
class MovieSound;
class SoundOutput;
class QSlider;
class QToolButton;

// A movie player of our own on the FFmpeg movie layer: the picture above a
// controller bar (play and pause, a step back and forward, a position
// slider). It decodes and paints the pictures itself, so callers can draw
// over each picture and tests can look at what it shows; the sound goes to
// the default sound output when there is one. Positions are in seconds. It
// plays once, from where it stands, and never loops.
class MoviePlayer : public QWidget
{
    Q_OBJECT

public:
    explicit MoviePlayer(QWidget *parent = nullptr);
    ~MoviePlayer() override;

    static constexpr int controllerheight = 18;

    // Takes the movie (or none), stopped, at a position (its start unless
    // given): the one picture decoded is the one shown.
    void setMovie(std::shared_ptr<Movie> movie, double seconds = 0);
    std::shared_ptr<Movie> movie() const { return m_movie; }

    double position() const { return m_position; }
    void setPosition(double seconds);
    void play();
    void stop();
    bool isPlaying() const { return m_timer.isActive(); }
    // Moves by whole pictures, forward for a positive count.
    void step(int pictures);

    // The size the pictures are shown at, above the controller bar.
    QSize picturesize() const { return picturearea().size(); }
    // The picture on show, drawn over by the filter; null without one.
    QImage picture() const { return m_picture; }
    // Draws over each picture before it is shown: the picture in the movie's
    // own size, and its time.
    std::function<void(QImage &picture, double seconds)> framefilter;

signals:
    void positionChanged(double seconds);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // A player out of sight stops, before its window can be deleted.
    void hideEvent(QHideEvent *event) override;

private:
    void showpicture(const QImage &raw, double seconds);
    void tick();
    void updatecontrols();
    void startsound();
    void feedsound();
    void stopsound();
    QRect picturearea() const;

    std::shared_ptr<Movie> m_movie;
    double m_position = 0;
    QImage m_picture;
    QImage m_next; // the picture after the one shown, while playing
    double m_nexttime = 0;
    bool m_hasnext = false;
    QTimer m_timer;
    QElapsedTimer m_clock;
    double m_playstart = 0;
    std::unique_ptr<MovieSound> m_sound;
    std::unique_ptr<SoundOutput> m_output;
    QWidget *m_bar = nullptr;
    QToolButton *m_playbutton = nullptr;
    QToolButton *m_backbutton = nullptr;
    QToolButton *m_forwardbutton = nullptr;
    QSlider *m_slider = nullptr;
};
