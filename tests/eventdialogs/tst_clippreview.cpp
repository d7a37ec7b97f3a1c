/*
 * Covers the clip preview: the black band mask and timecode text from TimeCodeTrackModul, the
 * timecode track it builds, and the one MovieWin that opening a preview shows, moves and reuses.
 * initTestCase points clippreview's previewer at scriptglobals::openpreview, the same function
 * previewat calls. Most tests open a preview through previewat and then inspect
 * MovieWin::existing(). cleanup resets the track add step and closes the window, so each test
 * starts with no preview. Tests read FakeDialogs' boxes and messages lists to see what was
 * reported. The last test clicks a box in a real script window to check where the preview stands.
 */
#include "editor/docwin.h"
#include "editor/qzwg.h"
#include "eventdialogs/moviewin.h"
#include "platform/movie.h"
#include "platform/movieplayer.h"
#include "support/fakedialogs.h"
#include "support/scriptbits.h"
#include "support/scriptwindows.h"
#include "support/testfiles.h"
#include "support/testmedia.h"
#include "videocolumn/clippreview.h"
#include "videocolumn/leftfield.h"

#include <QApplication>
#include <QFileInfo>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// A preview beside a column that ends just left of where the window is
// wanted, with the box at that height.
void previewat(QPoint wanted, const QString &path)
{
    // The column rectangle runs from x 0 to wanted.x() and is 100 high, and the box point sits at
    // x 0, height wanted.y(). For example, wanted (40, 50) gives the column QRect(0, 0, 40, 100)
    // and the box point (0, 50), and previewPlaysWithTimecode then expects the window at (40, 50),
    // just right of the column.
    scriptglobals::openpreview(QPoint(0, wanted.y()), QRect(0, 0, wanted.x(), 100), path);
}

void closepreview()
{
    // Closing may leave the window's deletion posted. Sending the DeferredDelete events now lets a
    // window deleted with deleteLater be gone before cleanup checks MovieWin::existing().
    if (MovieWin *window = MovieWin::existing())
        window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestClipPreview : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_windows.setUp();
        clippreview::setpreviewer(scriptglobals::openpreview);
    }

    void cleanup()
    {
        // failedTrackStillPlays installs a failing add step. Clearing it here keeps that step from
        // reaching later tests.
        TimeCodeTrackModul::setaddstep({});
        closepreview();
        QVERIFY(!MovieWin::existing());
    }

    void maskBand_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("from");
        // The rows expect a black band 200 wide, centred by whole-pixel halving. At 720 wide it
        // starts at (720 - 200) / 2 = 260 and ends at 460. At 321 wide it starts at (321 - 200) /
        // 2 = 60. A width of 160 is narrower than the band, so every column is black.
        QTest::addColumn<int>("to"); // first white column after the band
        QTest::newRow("320") << 320 << 60 << 260;
        QTest::newRow("720") << 720 << 260 << 460;
        QTest::newRow("160: all black") << 160 << 0 << 160;
        QTest::newRow("odd 321") << 321 << 60 << 260;
    }
    void maskBand()
    {
        QFETCH(int, width);
        QFETCH(int, from);
        QFETCH(int, to);
        const QImage mask = TimeCodeTrackModul::clipmask(width);
        QCOMPARE(mask.size(), QSize(width, 30));
        // Only the top and bottom rows of the 30 high mask are compared, pixel by pixel against
        // the band's bounds.
        for (int y : {0, 29})
            for (int x = 0; x < width; ++x)
                QCOMPARE(mask.pixel(x, y),
                         (x >= from && x < to) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        // A width of zero yields a null image rather than an empty one.
        QVERIFY(TimeCodeTrackModul::clipmask(0).isNull());
    }

    // Timecode counts frames at the picture rate, not at the time scale.
    void timecodeText_data()
    {
        // rate is the parameters' NumberOfFrames, pictures the movie's pictures per second, and
        // seconds the time being shown.
        QTest::addColumn<int>("rate");
        QTest::addColumn<double>("pictures"); // a second
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        // At 25 a second, 1.04 s is frame 26, which is 1 s and 1 frame. 59.96 s is frame 1499,
        // which is 59 s and frame 24. 3661.48 s splits into 1 h, 1 min, 1 s and 0.48 × 25 = 12
        // frames.
        QTest::newRow("start") << 25 << 25.0 << 0.0 << "00:00:00:00";
        QTest::newRow("one second and a frame") << 25 << 25.0 << 1.04 << "00:00:01:01";
        QTest::newRow("last frame of a second") << 25 << 25.0 << 59.96 << "00:00:59:24";
        QTest::newRow("hour") << 25 << 25.0 << 3661.48 << "01:01:01:12";
        QTest::newRow("5 a second") << 5 << 5.0 << 12.2 << "00:00:12:01";
        QTest::newRow("ten minutes at 1") << 1 << 1.0 << 600.0 << "00:10:00:00";
        // Picture 1000 of a movie at 30000/1001 a second lies at 33.3667 s. Counted as 1000 frames
        // at 30 to the timecode second, it gives 33 s and 10 frames. Multiplying 33.3667 by 30
        // instead would give 1001, which is frame 11.
        QTest::newRow("picture 1000 at 29.97")
            << 30 << 30000.0 / 1001 << 1000 * 1001 / 30000.0 << "00:00:33:10";
        // These two rows reach their text as seconds × rate. With no picture rate, 2.0 × 25 gives
        // 50 frames, which is 2 s. At 0.4 pictures a second, 10.0 × 1 gives 10 frames, not the 4
        // pictures that 10 s would hold.
        QTest::newRow("no picture rate") << 25 << 0.0 << 2.0 << "00:00:02:00";
        QTest::newRow("a picture every 2.5 s") << 1 << 0.4 << 10.0 << "00:00:10:00";
    }
    void timecodeText()
    {
        QFETCH(int, rate);
        QFETCH(double, pictures);
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QTTimeCodeCreationParametersMBS parameters;
        // Only NumberOfFrames is set; every other parameter keeps its default.
        parameters.NumberOfFrames = rate;
        QCOMPARE(TimeCodeTrackModul::timecodetext(seconds, pictures, parameters), text);
    }

    void trackFromFixedSettings()
    {
        PreviewMovie movie;
        movie.movie = Movie::open(TestMedia::movie45());
        // resize(2) adds two default tracks. The check that one track remains afterwards shows
        // that CreateTcTrack replaces rather than appends.
        movie.tracks.resize(2); // tracks it had are replaced
        // Every other number passed is zero and both flags are false, so the values checked below
        // are the fixed settings the track gets.
        QVERIFY(TimeCodeTrackModul::CreateTcTrack(movie, 0, 0, 0, 0, 5.0, false, false,
                                                  QStringLiteral("Tcreel")));
        QCOMPARE(movie.tracks.size(), 1);
        const QTTimeCodeCreationParametersMBS &p = movie.tracks.first().parameters;
        QCOMPARE(p.NumberOfFrames, 5);
        QVERIFY(!p.DropFrames && !p.DisplayBelowVideo && !p.DisplayTimeCode);
        QCOMPARE(p.Height, 100);
        QCOMPARE(p.FontSize, 12);
        QCOMPARE(p.FontBackColor, QColor(0, 0, 0));
        QCOMPARE(p.FontForeColor, QColor(255, 255, 255));
        // TimeScale follows the movie's own time scale, while NumberOfFrames follows the picture
        // rate.
        QCOMPARE(p.TimeScale, int(movie.movie->TimeScaleMBS()));
        QCOMPARE(p.FrameDuration, 1);
        QCOMPARE(p.SourceName, QStringLiteral("Tcreel"));
    }

    void previewPlaysWithTimecode()
    {
        FakeDialogs dialogs;
        const QByteArray before = TestFiles::read(TestMedia::movie45());
        previewat(QPoint(40, 50), TestMedia::movie45());
        MovieWin *window = MovieWin::existing();
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->pos(), QPoint(40, 50));
        QCOMPARE(window->size(), QSize(320, 258));
        // The preview is a tool window rather than a normal top-level window.
        QVERIFY(window->windowFlags() & Qt::Tool);
        QVERIFY(window->MoviePlayer1->isPlaying());
        QCOMPARE(window->preview.tracks.size(), 1);
        // The track is sized to the picture as the window shows it.
        QCOMPARE(window->preview.tracks.first().dimensions, QSize(320, 30));
        QCOMPARE(window->preview.tracks.first().parameters.NumberOfFrames, 5);
        QVERIFY(window->preview.TimeCodeDisplayedMBS);
        QVERIFY(dialogs.boxes.isEmpty());
        QApplication::processEvents();
        // Events are processed first, so anything the track setup posts has run before the bytes
        // are compared with the file's contents before the preview.
        QCOMPARE(TestFiles::read(TestMedia::movie45()), before); // never written

        // Escape while it plays closes it, from the window or from its player.
        QTest::keyClick(window->MoviePlayer1, Qt::Key_Escape);
        // QTRY_VERIFY waits because the window may go away only after the event loop runs.
        QTRY_VERIFY(!MovieWin::existing());
    }

    // The band was sized to the movie's pixels, so a movie twice the
    // window's width showed digits of half their size.
    void timecodeKeepsItsSizeOnScreen_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("160 wide") << TestMedia::movie45();
        QTest::newRow("640 wide") << TestMedia::widemovie();
    }
    void timecodeKeepsItsSizeOnScreen()
    {
        QFETCH(QString, path);
        FakeDialogs dialogs;
        previewat(QPoint(0, 0), path);
        MoviePlayer *player = MovieWin::existing()->MoviePlayer1;
        // Stopping and seeking to 1.2 s makes the grabbed picture the same on every run.
        player->stop();
        player->setPosition(1.2);
        const QImage shown = player->grab().toImage();
        QCOMPARE(player->picturesize(), QSize(320, 240));
        // The black band: 200 wide at the middle, 30 high at the picture's foot.
        auto black = [&](int x, int y) { return qGray(shown.pixel(x, y)) < 30; };
        // With a 320×240 picture, the band spans columns 60–259 and rows 210–239. The points
        // tested sit a few pixels inside or outside those edges, so scaling blur at the border
        // does not matter. Point (160, 205) lies above the band.
        QVERIFY(black(62, 212) && black(257, 212) && black(62, 238) && black(257, 238));
        QVERIFY(!black(56, 225) && !black(264, 225) && !black(160, 205));
        // The digits: white rows of the band, about as high as a 12 pixel font's.
        int top = 240, bottom = -1;
        for (int y = 210; y < 240; ++y)
            for (int x = 60; x < 260; ++x)
                if (qGray(shown.pixel(x, y)) > 160) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        const int height = bottom - top + 1;
        // Between 7 and 12 rows is the range expected of a 12 pixel font on a 320 wide picture,
        // whatever the movie's own width.
        QVERIFY2(height >= 7 && height <= 12, qPrintable(QString::number(height)));
    }

    // The timecode counted in frames of the picture rate made as a whole
    // number; below half a picture a second that was none, and the track
    // was refused.
    void slowMovieGetsItsTimecode()
    {
        FakeDialogs dialogs;
        previewat(QPoint(0, 0), TestMedia::slowmovie());
        // No box means the track was accepted; NumberOfFrames 1 is what the slow movie's track
        // gets.
        QVERIFY(dialogs.boxes.isEmpty());
        MovieWin *window = MovieWin::existing();
        QCOMPARE(window->preview.tracks.size(), 1);
        QCOMPARE(window->preview.tracks.first().parameters.NumberOfFrames, 1);
        QVERIFY(window->preview.TimeCodeDisplayedMBS);
    }

    void twoPreviewsShareOneWindow()
    {
        FakeDialogs dialogs;
        previewat(QPoint(10, 20), TestMedia::movie45());
        MovieWin *first = MovieWin::existing();
        // The second preview reuses the first window. It moves the window, loads the new path and
        // restarts near the beginning rather than at the old position.
        previewat(QPoint(200, 100), TestMedia::dvstream());
        QCOMPARE(MovieWin::existing(), first);
        QCOMPARE(first->pos(), QPoint(200, 100));
        QCOMPARE(first->MoviePlayer1->movie()->path(), TestMedia::dvstream());
        QVERIFY(first->MoviePlayer1->position() < 0.5);
        QVERIFY(first->MoviePlayer1->isPlaying());
        // The mask follows the shown width of 320, not the DV stream's own width, while
        // NumberOfFrames 25 comes from the stream.
        QCOMPARE(first->preview.tracks.first().clipmask.size(), QSize(320, 30));
        QCOMPARE(first->preview.tracks.first().parameters.NumberOfFrames, 25);

        // After a close, the next preview opens a new window at its own position.
        closepreview();
        QVERIFY(!MovieWin::existing());
        previewat(QPoint(30, 30), TestMedia::movie45());
        QVERIFY(MovieWin::existing());
        QCOMPARE(MovieWin::existing()->pos(), QPoint(30, 30));
    }

    // A Shift-click on a clip whose movie was moved away used to do nothing
    // at all: the preview says the file is missing, by its name and path.
    void missingFileIsNamed_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("state");
        // A path below a regular file fails with ENOTDIR rather than ENOENT, yet the message still
        // says "is missing". The folder-gone row's name with & and < > must appear in the message
        // unescaped, since the comparison builds plain text.
        QTest::newRow("moved away")
            << TestMedia::movie45() + QStringLiteral(".gone") << ENOENT << "is missing";
        QTest::newRow("folder gone")
            << QStringLiteral("/nowhere/Take & <1>.mov") << ENOENT << "is missing";
        QTest::newRow("below a file")
            << TestMedia::movie45() + QStringLiteral("/clip.mov") << ENOTDIR << "is missing";
    }
    void missingFileIsNamed()
    {
        QFETCH(QString, path);
        QFETCH(int, error);
        QFETCH(QString, state);
        FakeDialogs dialogs;
        // This calls clippreview::openpreview directly; the failure must show one message and no
        // box.
        clippreview::openpreview(QPoint(0, 0), QRect(0, 0, 10, 100), path);
        QVERIFY(!MovieWin::existing());
        QVERIFY(dialogs.boxes.isEmpty());
        QCOMPARE(dialogs.messages.size(), 1);
        const Dialogs::Message &shown = dialogs.messages.first();
        QCOMPARE(shown.icon, Dialogs::Icon::Caution);
        QCOMPARE(shown.title, QStringLiteral("Clip Preview"));
        QCOMPARE(shown.message,
                 "The movie file \"" + QFileInfo(path).fileName() + "\" " + state + ".");
        // The expected text uses strerror for the row's errno, so it matches whatever wording the
        // C library gives in the local language.
        QCOMPARE(shown.explanation,
                 "\"" + path + "\": " + QString::fromLocal8Bit(std::strerror(error)) +
                     ". To take the movie from where it is now, right-click the clip's box and "
                     "press Choose Video.");
        // The failed open must leave no override cursor active.
        QVERIFY(!QApplication::overrideCursor());
    }

    void folderIsNoMovie()
    {
        FakeDialogs dialogs;
        previewat(QPoint(0, 0), QFileInfo(TestMedia::movie45()).absolutePath());
        QVERIFY(!MovieWin::existing());
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages.first().message,
                 "The movie file \"" +
                     QFileInfo(QFileInfo(TestMedia::movie45()).absolutePath()).fileName() +
                     "\" cannot be read.");
        // For a folder the message says "cannot be read" rather than "is missing", and the
        // explanation gives the reason.
        QVERIFY(dialogs.messages.first().explanation.contains("It is a folder."));
    }

    // A clip without a movie previews nothing and says nothing; the window
    // of one that plays stays where it is.
    void emptyPathDoesNothing()
    {
        FakeDialogs dialogs;
        previewat(QPoint(10, 10), TestMedia::movie45());
        // An empty path returns before touching the open window: its position and movie stay as
        // they were, and nothing is shown.
        previewat(QPoint(90, 90), QString());
        QCOMPARE(MovieWin::existing()->pos(), QPoint(10, 10));
        QCOMPARE(MovieWin::existing()->MoviePlayer1->movie()->path(), TestMedia::movie45());
        QVERIFY(dialogs.boxes.isEmpty());
        QVERIFY(dialogs.messages.isEmpty());
        QVERIFY(!QApplication::overrideCursor());
    }

    // A file that is not a movie used to open an empty preview window.
    void notAMovieGivesAMessage()
    {
        FakeDialogs dialogs;
        previewat(QPoint(0, 0), TestMedia::notamovie());
        QVERIFY(!MovieWin::existing());
        // A file that opens but is not a movie is reported through boxes, not messages.
        QCOMPARE(dialogs.boxes,
                 QStringList{"The clip's file \"notamovie.mov\" could not be opened as a movie."});
        QVERIFY(!QApplication::overrideCursor());
    }

    void movieWithoutPicturePlaysWithoutTrack()
    {
        FakeDialogs dialogs;
        previewat(QPoint(0, 0), TestMedia::soundonly());
        QVERIFY(MovieWin::existing());
        // A movie without pictures plays with no timecode track and raises no box.
        QVERIFY(MovieWin::existing()->preview.tracks.isEmpty());
        QVERIFY(MovieWin::existing()->MoviePlayer1->isPlaying());
        QVERIFY(dialogs.boxes.isEmpty());
    }

    void failedTrackStillPlays()
    {
        FakeDialogs dialogs;
        // Returning -50 from the add step makes track creation fail. The preview must still open
        // where asked and play, with no track and no timecode shown.
        TimeCodeTrackModul::setaddstep(
            [](PreviewMovie &, const QTTimeCodeCreationParametersMBS &) { return -50; });
        previewat(QPoint(60, 70), TestMedia::movie45());
        QCOMPARE(dialogs.boxes, QStringList{"Could not create the TimeCodetrack"});
        MovieWin *window = MovieWin::existing();
        QVERIFY(window);
        QCOMPARE(window->pos(), QPoint(60, 70));
        QVERIFY(window->MoviePlayer1->isPlaying());
        QVERIFY(!window->preview.TimeCodeDisplayedMBS);
        QVERIFY(window->preview.tracks.isEmpty());
        QVERIFY(!QApplication::overrideCursor());
    }

    void previewStandsBesideTheColumn_data()
    {
        QTest::addColumn<int>("windowx");
        QTest::addColumn<bool>("right"); // right of the divider, else left of the window
        QTest::newRow("room on the right") << 0 << true;
        // At x 450 there is no room right of the column on the screen, so the preview must stand
        // left of the window instead.
        QTest::newRow("window partly off the screen's right") << 450 << false;
    }
    // A Shift-click on a clip's box in a window: the preview opened over the
    // left column's boxes and across the divider. It stands beside them, level
    // with the box, on the screen.
    void previewStandsBesideTheColumn()
    {
        QFETCH(int, windowx);
        QFETCH(bool, right);
        m_windows.begin();
        // The guard closes the preview and ends the script windows even when a check returns
        // early.
        const auto end = qScopeGuard([this] {
            closepreview();
            m_windows.end();
        });
        const QString sot = QStringLiteral("<tarvoobj><type>SOT</type><clip><name>m.mov</name>"
                                           "<path>%1</path><duration>0:45</duration></clip>"
                                           "</tarvoobj>")
                                .arg(TestMedia::movie45());
        docwin *w = m_windows.open(tag(sot) + run("Good evening."));
        QVERIFY(w);
        w->move(windowx, 40);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTRY_VERIFY(!w->mylfields().isEmpty() && w->mylfields().first()->isVisible());
        leftfield *field = w->mylfields().first();
        const QPoint box = field->CharPosToXY(field->GetObject(0).Offset());
        // The point 10 right and 6 down from the box's corner lies inside the box. The box
        // position is in field coordinates, so the viewport's offset is subtracted for a click on
        // the viewport.
        QTest::mouseClick(field->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                          box - field->viewport()->pos() + QPoint(10, 6));

        MovieWin *preview = MovieWin::existing();
        QVERIFY(preview && preview->isVisible());
        const QRect shown = preview->frameGeometry();
        // The column spans from the window frame's left edge to one pixel left of WGMain, over the
        // window's full client height.
        const QRect column(
            QPoint(w->frameGeometry().left(), w->geometry().top()),
            QPoint(w->WGMain->mapToGlobal(QPoint(0, 0)).x() - 1, w->geometry().bottom()));
        QVERIFY2(!shown.intersects(column), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                           .arg(shown.x())
                                                           .arg(shown.y())
                                                           .arg(shown.width())
                                                           .arg(shown.height())));
        if (right)
            QCOMPARE(shown.left(), column.right() + 1);
        else
            QCOMPARE(shown.right(), column.left() - 1);
        // The preview's top is level with the clicked box's top on screen, and the preview lies
        // wholly within the screen's available area.
        QCOMPARE(shown.top(), field->mapToGlobal(box).y());
        QVERIFY(w->screen()->availableGeometry().contains(shown));
    }

private:
    ScriptWindows m_windows;
};

QTEST_MAIN(TestClipPreview)
#include "tst_clippreview.moc"
