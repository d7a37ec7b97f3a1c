#include "eventdialogs/moviewin.h"

#include "eventdialogs/mediarecords.h"
#include "platform/dialogs.h"
#include "platform/movie.h"
#include "platform/movieplayer.h"
#include "platform/screenfit.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>

namespace {

QPointer<MovieWin> &thewindow()
{
    static QPointer<MovieWin> window;
    return window;
}

// The wait cursor for as long as this lives.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

MovieWin::MovieWin() : QWidget(nullptr, Qt::Tool)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString());
    setFixedSize(320, 258);
    MoviePlayer1 = new MoviePlayer(this);
    MoviePlayer1->setObjectName(QStringLiteral("MoviePlayer1"));
    MoviePlayer1->setGeometry(0, 0, 320, 258);
    MoviePlayer1->framefilter = [this](QImage &picture, double seconds) {
        TimeCodeTrackModul::drawtimecode(picture, seconds, preview, MoviePlayer1->picturesize());
    };
}

void MovieWin::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

MovieWin *MovieWin::instance()
{
    if (!thewindow())
        thewindow() = new MovieWin;
    return thewindow();
}

MovieWin *MovieWin::existing()
{
    return thewindow();
}

void MovieWin::playmovie(PreviewMovie movie)
{
    preview = std::move(movie);
    MoviePlayer1->setMovie(preview.movie);
    MoviePlayer1->play();
}

namespace scriptglobals {

void openpreview(QPoint box, const QRect &column, const QString &path)
{
    if (path.isEmpty())
        return;
    // A Shift-click on the box of a clip whose movie was moved away used to
    // do nothing at all.
    const mediarecords::MovieFileProblem problem = mediarecords::movieproblem(path);
    if (!problem.isEmpty()) {
        Dialogs::Message message;
        message.icon = Dialogs::Icon::Caution;
        message.title = QStringLiteral("Clip Preview");
        message.message = problem.headline;
        message.explanation =
            problem.detail + QStringLiteral(" To take the movie from where it is now, right-click "
                                            "the clip's box and press Choose Video.");
        Dialogs::current().messageDialog(message);
        return;
    }
    const WaitCursor wait;
    const QFileInfo file(path);
    PreviewMovie movie;
    movie.movie = Movie::open(file.absoluteFilePath());
    if (!movie.movie) {
        // Opened first, so a file that is no movie never shows an empty window.
        Dialogs::current().msgBox(
            QStringLiteral("The clip's file \"%1\" could not be opened as a movie.")
                .arg(file.fileName()));
        return;
    }
    MovieWin *window = MovieWin::instance();
    window->show();
    // Once shown, its frame counts too.
    window->move(
        ScreenFit::beside(column, box.y(), window->frameSize(), ScreenFit::availableAt(box)));

    // A movie without a picture has nothing to put a timecode over. The
    // track is sized to the picture as the window shows it, so its digits
    // keep their size whatever the movie's. The
    // timecode counts the movie's pictures, and at least whole seconds for
    // a movie that shows a picture every few seconds.
    const int width = window->MoviePlayer1->picturesize().width();
    const double rate = std::max(1.0, movie.movie->framerate());
    if (movie.movie->MovieWidth() > 0 &&
        TimeCodeTrackModul::CreateTcTrack(movie, 0, 0, 0, 0, rate, false, false,
                                          QStringLiteral("Tcreel"))) {
        movie.TimeCodeDisplayedMBS = true;
        for (QTTrackMBS &track : movie.tracks) {
            if (track.MediaType() != QLatin1String("tmcd"))
                continue;
            track.dimensions = QSize(width, 30);
            track.clipmask = TimeCodeTrackModul::clipmask(width);
        }
    }
    window->playmovie(std::move(movie));
}

} // namespace scriptglobals
