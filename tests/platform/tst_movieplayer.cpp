/*
 * Drives MoviePlayer, a widget that shows a movie's picture at a position, steps by frames, plays
 * with sound and stops at the end. The tests work through its methods, its named play, step and
 * position controls, and its positionChanged signal. initTestCase starts a SoundServer before any
 * player exists and points Modules at the build's module folder. The 45 s sample movie has 5
 * frames a second and 160 by 120 pictures.
 */
#include "platform/modules.h"
#include "platform/movie.h"
#include "platform/movieplayer.h"
#include "support/soundserver.h"
#include "support/testmedia.h"

#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QToolButton>

// Every movie plays its sound, if it has one, to a silent output.
class TestMoviePlayer : public QObject
{
    Q_OBJECT
    std::unique_ptr<SoundServer> m_server;

private slots:
    void initTestCase()
    {
        m_server = std::make_unique<SoundServer>();
        // The server reports why it could not start; an empty failure means it is ready.
        QVERIFY2(m_server->failure().isEmpty(), qPrintable(m_server->failure()));
        Modules::setFolder(QStringLiteral(TARVO_MODULES_DIR));
    }

    void showsThePictureAtAPosition()
    {
        MoviePlayer player;
        player.resize(320, 258);
        // A player with no movie has an empty picture.
        QVERIFY(player.picture().isNull());
        player.setMovie(Movie::open(TestMedia::movie45()));
        QCOMPARE(player.position(), 0.0);
        player.setPosition(12.0);
        QVERIFY(TestMedia::near(player.picture().pixelColor(80, 60).red(), 60, 8));
        // step moves by whole frames of 0.2 s: 12.0 + 0.2 = 12.2, then 12.2 − 0.4 = 11.8.
        player.step(1);
        QCOMPARE(player.position(), 12.2);
        player.step(-2);
        QCOMPARE(player.position(), 11.8);
        QVERIFY(TestMedia::near(player.picture().pixelColor(80, 60).red(), 55, 8));
        // A position past the end is clamped to the 45 s length and shows the last picture.
        player.setPosition(500);
        QCOMPARE(player.position(), 45.0);
        // What the window shows: the picture stretched over all but the bar.
        const QImage shown = player.grab().toImage();
        // The window's point (160, 120) is checked, within 8, against the last picture's colours.
        QVERIFY(TestMedia::near(shown.pixelColor(160, 120).red(), 220, 8));
        QVERIFY(TestMedia::near(shown.pixelColor(160, 120).green(), 128, 8));
    }

    // A dialog opening at a poster decodes that picture alone, not the
    // start's first.
    void takesAMovieAtAPosition()
    {
        MoviePlayer player;
        player.resize(320, 258);
        QSignalSpy moved(&player, &MoviePlayer::positionChanged);
        player.setMovie(Movie::open(TestMedia::movie45()), 12.0);
        // setMovie with a start position emits positionChanged once, carrying that position.
        QCOMPARE(moved.size(), 1);
        QCOMPARE(moved.first().first().toDouble(), 12.0);
        QCOMPARE(player.position(), 12.0);
        QVERIFY(TestMedia::near(player.picture().pixelColor(80, 60).red(), 60, 8));
    }

    void filterDrawsOverEachPicture()
    {
        MoviePlayer player;
        QList<double> times;
        // framefilter receives each picture with its time and may change it in place; picture()
        // returns the changed picture.
        player.framefilter = [&](QImage &picture, double seconds) {
            times.append(seconds);
            picture.fill(Qt::magenta);
        };
        player.setMovie(Movie::open(TestMedia::movie45()));
        player.setPosition(3);
        QCOMPARE(times.last(), 3.0);
        QCOMPARE(player.picture().pixelColor(0, 0), QColor(Qt::magenta));
    }

    void playsToTheEndAndStops()
    {
        MoviePlayer player;
        player.setMovie(Movie::open(TestMedia::dvstream()));
        // From 1.5 s, the 2 s DV stream has half a second left; the 10 s timeout only bounds the
        // wait.
        player.setPosition(1.5);
        auto *play = player.findChild<QToolButton *>(QStringLiteral("play"));
        QVERIFY(play && play->isEnabled());
        QTest::mouseClick(play, Qt::LeftButton);
        QVERIFY(player.isPlaying());
        QTRY_VERIFY_WITH_TIMEOUT(!player.isPlaying(), 10000);
        // Playback stops at the end with the position at the full length and the last picture
        // kept.
        QCOMPARE(player.position(), 2.0);
        QVERIFY(!player.picture().isNull());
        // Played again from the end, it starts over.
        player.play();
        QVERIFY(player.position() < 0.1);
        player.stop();
    }

    void stepButtonsAndSlider()
    {
        MoviePlayer player;
        player.setMovie(Movie::open(TestMedia::movie45()));
        QTest::mouseClick(player.findChild<QToolButton *>(QStringLiteral("stepforward")),
                          Qt::LeftButton);
        QCOMPARE(player.position(), 0.2);
        auto *slider = player.findChild<QSlider *>(QStringLiteral("position"));
        // The slider counts milliseconds: 45000 for 45 s and 200 for 0.2 s, and a page is a tenth
        // of the length.
        QCOMPARE(slider->maximum(), 45000);
        QCOMPARE(slider->value(), 200);
        QCOMPARE(slider->pageStep(), 4500);
        slider->triggerAction(QSlider::SliderPageStepAdd); // a click beside the handle
        // A page step adds 4500 to 200, giving 4700, read as 4.7 s.
        QCOMPARE(player.position(), 4.7);
        // Setting the slider to 200 moves the player to 0.2 s, so one step back reaches 0.
        slider->setValue(200);
        QTest::mouseClick(player.findChild<QToolButton *>(QStringLiteral("stepback")),
                          Qt::LeftButton);
        QCOMPARE(player.position(), 0.0);
    }

    void soundOnlyMoviePlays()
    {
        MoviePlayer player;
        player.setMovie(Movie::open(TestMedia::soundonly()));
        // With no pictures, stepping is turned off.
        QVERIFY(!player.findChild<QToolButton *>(QStringLiteral("stepforward"))->isEnabled());
        player.play();
        // Playing opens one stream on the sound server. Stopping closes it, which can take a
        // moment, so the check retries.
        QCOMPARE(m_server->streams(), 1);
        QTRY_VERIFY(player.position() > 0.2);
        QVERIFY(player.picture().isNull());
        player.stop();
        QTRY_COMPARE(m_server->streams(), 0);
    }

    void noMovie()
    {
        MoviePlayer player;
        player.play();
        player.step(1);
        QVERIFY(!player.isPlaying());
        QCOMPARE(player.position(), 0.0);
        // Without a movie, play and step do nothing and the play button stays disabled.
        QVERIFY(!player.findChild<QToolButton *>(QStringLiteral("play"))->isEnabled());
    }
};

QTEST_MAIN(TestMoviePlayer)
#include "tst_movieplayer.moc"
