#include "eventdialogs/timecodetrack.h"

#include "platform/dialogs.h"
#include "platform/movie.h"
#include "shell/foundation/numbers.h"

#include <QApplication>
#include <QPainter>
#include <cmath>

namespace TimeCodeTrackModul
{

namespace
{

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
    // The pictures shown so far, counted at their own rate (29.97 a second
    // is counted in frames of 30); half a picture of slack, so a picture's
    // time lies on its own frame.
    const double counted = picturerate > 0 ? picturerate : double(rate);
    const qint64 count = start + qint64(std::floor(std::max(0.0, seconds) * counted + 0.5));
    const qint64 second = count / rate;
    auto two = [](qint64 value) {
        return QString::number(value).rightJustified(2, QLatin1Char('0'));
    };
    return two(second / 3600 % 24) + QLatin1Char(':') + two(second / 60 % 60) + QLatin1Char(':') +
           two(second % 60) + QLatin1Char(':') + two(count % rate);
}

void drawtimecode(QImage &picture, double seconds, const PreviewMovie &movie)
{
    if (!movie.TimeCodeDisplayedMBS || picture.isNull())
        return;
    for (const QTTrackMBS &track : movie.tracks) {
        const QSize size = track.dimensions;
        if (size.isEmpty() || track.clipmask.size() != size)
            continue;
        QImage drawn(size, QImage::Format_ARGB32);
        drawn.fill(track.parameters.FontBackColor);
        {
            QPainter painter(&drawn);
            QFont font = painter.font();
            font.setPixelSize(track.parameters.FontSize);
            painter.setFont(font);
            painter.setPen(track.parameters.FontForeColor);
            painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter,
                             timecodetext(seconds, movie.movie ? movie.movie->framerate() : 0,
                                          track.parameters));
        }
        // The mask lets through only its black part.
        for (int y = 0; y < size.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(drawn.scanLine(y));
            const auto *mask = reinterpret_cast<const QRgb *>(track.clipmask.constScanLine(y));
            for (int x = 0; x < size.width(); ++x)
                if (qGray(mask[x]) >= 128)
                    line[x] = 0;
        }
        QPainter painter(&picture);
        // Over the picture, at its foot, scaled with it to the picture's width.
        const double scale = double(picture.width()) / size.width();
        const QRectF target(0, picture.height() - size.height() * scale, picture.width(),
                            size.height() * scale);
        painter.drawImage(target, drawn);
    }
}

} // namespace TimeCodeTrackModul
