#include "eventdialogs/timecodetrack.h"

#include "foundation/numbers.h"
#include "platform/clampedcast.h"
#include "platform/dialogs.h"
#include "platform/movie.h"

#include <QApplication>
#include <QBitmap>
#include <QPainter>
#include <cmath>

namespace TimeCodeTrackModul {

namespace {

int addtrack(PreviewMovie &movie, const QTTimeCodeCreationParametersMBS &parameters)
{
    if (!movie.movie || parameters.NumberOfFrames <= 0)
        return -1;
    QTTrackMBS track;
    track.parameters = parameters;
    track.dimensions = QSize(movie.movie->MovieWidth(), parameters.Height);
    movie.tracks.append(track);
    return 0;
}

AddStep &addstep()
{
    static AddStep step;
    return step;
}

} // namespace

void setaddstep(AddStep step)
{
    addstep() = std::move(step);
}

bool CreateTcTrack(PreviewMovie &movie, int hours, int minutes, int seconds, int frames,
                   double framespersecond, bool dropframe, bool displaytimecode,
                   const QString &sourcename)
{
    QTTimeCodeCreationParametersMBS parameters;
    parameters.Hours = hours;
    parameters.Minutes = minutes;
    parameters.Seconds = seconds;
    parameters.Frames = frames;
    parameters.NumberOfFrames = Numbers::toInt32(framespersecond);
    parameters.DropFrames = dropframe;
    parameters.DisplayBelowVideo = false;
    parameters.Height = 100;
    parameters.FontSize = 12;
    parameters.FontBackColor = QColor(0, 0, 0);
    parameters.FontForeColor = QColor(255, 255, 255);
    parameters.DisplayTimeCode = displaytimecode;
    parameters.TimeScale = movie.movie ? int(movie.movie->TimeScaleMBS()) : 600;
    parameters.FrameDuration = 1;
    parameters.SourceName = sourcename;

    movie.tracks.clear();
    const int result = addstep() ? addstep()(movie, parameters) : addtrack(movie, parameters);
    if (result == 0)
        return true;
    QApplication::beep();
    Dialogs::current().msgBox(QStringLiteral("Could not create the TimeCodetrack"));
    return false;
}

QImage clipmask(int moviewidth)
{
    if (moviewidth <= 0)
        return {};
    QImage mask(moviewidth, 30, QImage::Format_RGB32);
    if (mask.isNull())
        return {};
    mask.fill(Qt::white);
    QPainter painter(&mask);
    painter.fillRect(QRect(int(moviewidth / 2.0 - 100), 0, 200, mask.height()), Qt::black);
    return mask;
}

QString timecodetext(double seconds, double picturerate,
                     const QTTimeCodeCreationParametersMBS &parameters)
{
    const qint64 rate = std::max(1, parameters.NumberOfFrames);
    const qint64 start =
        ((qint64(parameters.Hours) * 60 + parameters.Minutes) * 60 + parameters.Seconds) * rate +
        parameters.Frames;
    // The pictures shown so far, counted at their own rate when the track's
    // rate is theirs (29.97 a second is counted in frames of 30); else the
    // time in the track's frames. Half a frame of slack, so a picture's time
    // lies on its own frame.
    const bool ownrate = std::abs(picturerate - double(rate)) <= 0.01 * double(rate);
    const double counted = ownrate ? picturerate : double(rate);
    const qint64 count =
        clampedcast<qint64>(double(start) + std::floor(std::max(0.0, seconds) * counted + 0.5));
    const qint64 second = count / rate;
    auto two = [](qint64 value) {
        return QString::number(value).rightJustified(2, QLatin1Char('0'));
    };
    return two(second / 3600 % 24) + QLatin1Char(':') + two(second / 60 % 60) + QLatin1Char(':') +
           two(second % 60) + QLatin1Char(':') + two(count % rate);
}

void drawtimecode(QImage &picture, double seconds, const PreviewMovie &movie, QSize shown)
{
    if (!movie.TimeCodeDisplayedMBS || picture.isNull() || shown.isEmpty())
        return;
    // Digits drawn into a picture smaller than shown would be blurred when
    // it is enlarged: such a picture is enlarged first.
    if (picture.width() < shown.width() || picture.height() < shown.height())
        picture = picture.scaled(shown.expandedTo(picture.size()), Qt::IgnoreAspectRatio,
                                 Qt::SmoothTransformation);
    for (const QTTrackMBS &track : movie.tracks) {
        const QSize size = track.dimensions;
        if (size.isEmpty() || track.clipmask.size() != size)
            continue;
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // Drawn in the pixels of the picture as shown, so the digits come
        // out at their own size once the picture is scaled to the window;
        // at the picture's foot, from its left edge.
        painter.scale(double(picture.width()) / shown.width(),
                      double(picture.height()) / shown.height());
        painter.translate(0, shown.height() - size.height());
        // The mask lets through only its black part.
        painter.setClipRegion(QRegion(QBitmap::fromImage(track.clipmask, Qt::MonoOnly)));
        painter.fillRect(QRect(QPoint(0, 0), size), track.parameters.FontBackColor);
        QFont font = painter.font();
        font.setPixelSize(track.parameters.FontSize);
        painter.setFont(font);
        painter.setPen(track.parameters.FontForeColor);
        painter.drawText(
            QRect(QPoint(0, 0), size), Qt::AlignCenter,
            timecodetext(seconds, movie.movie ? movie.movie->framerate() : 0, track.parameters));
    }
}

} // namespace TimeCodeTrackModul
