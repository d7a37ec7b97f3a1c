#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>

class Movie;

// The settings a timecode track is made from.
struct QTTimeCodeCreationParametersMBS {
    int Hours = 0, Minutes = 0, Seconds = 0, Frames = 0; // the start
    int NumberOfFrames = 30;                             // frames a second
    bool DropFrames = false;
    bool DisplayBelowVideo = true;
    int Height = 0;
    int FontSize = 12;
    QColor FontBackColor = Qt::black;
    QColor FontForeColor = Qt::white;
    bool DisplayTimeCode = true;
    int TimeScale = 600;
    int FrameDuration = 1;
    QString SourceName;
};

struct QTTrackMBS {
    QTTimeCodeCreationParametersMBS parameters;
    QSize dimensions;
    QImage clipmask; // the track is drawn only where this is black
    QString MediaType() const { return QStringLiteral("tmcd"); }
};

// A movie opened for the preview, with the timecode tracks it is given in
// memory. No player here reads timecode tracks, so the tracks are drawn
// over each picture by drawtimecode; the movie's file is never written.
struct PreviewMovie {
    std::shared_ptr<Movie> movie;
    QList<QTTrackMBS> tracks;
    bool TimeCodeDisplayedMBS = false;
};

namespace TimeCodeTrackModul {

// Replaces the movie's timecode tracks by one made from the arguments.
// Returns false, after a beep and a message, when it cannot be added.
bool CreateTcTrack(PreviewMovie &movie, int hours, int minutes, int seconds, int frames,
                   double framespersecond, bool dropframe, bool displaytimecode,
                   const QString &sourcename);

// The step that adds a track: 0 on success. Tests put a failing one in
// place; an empty step brings back the real one.
using AddStep = std::function<int(PreviewMovie &, const QTTimeCodeCreationParametersMBS &)>;
void setaddstep(AddStep step);

// A track's clip mask for a movie of a width: white, 30 high, with a black
// band 200 wide at its horizontal centre.
QImage clipmask(int moviewidth);

// The timecode shown at a time: the pictures up to it, counted at the
// movie's picture rate when the track's rate is that rate rounded (else
// the time in the track's frames), as HH:MM:SS:FF at the track's frames a
// second.
QString timecodetext(double seconds, double picturerate,
                     const QTTimeCodeCreationParametersMBS &parameters);

// Draws the displayed tracks over a picture of the movie, at its foot. The
// tracks' sizes are in the pixels of the picture as shown, at a size; a
// picture smaller than that is enlarged to it first.
void drawtimecode(QImage &picture, double seconds, const PreviewMovie &movie, QSize shown);

} // namespace TimeCodeTrackModul
