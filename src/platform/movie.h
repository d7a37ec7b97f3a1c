#pragma once

#include <QImage>
#include <QString>
#include <memory>

// A movie file read through FFmpeg: QuickTime and MP4 movies and DV streams.
// Only a regular local file opens, and only through the file protocol and
// the QuickTime and DV demuxers, so a path naming a playlist, a concat list
// or a device opens nothing. The movie is only ever read: setting the poster
// time changes this object, never the file. Times are in seconds.
class Movie
{
public:
    // The movie in the file, or null when the file is not one of these.
    static std::unique_ptr<Movie> open(const QString &path);
    ~Movie();
    Movie(const Movie &) = delete;
    Movie &operator=(const Movie &) = delete;

    QString path() const;
    double DurationMBS() const;       // length in seconds
    double DurationFramesMBS() const; // length in frames of its picture track
    quint32 TimeScaleMBS() const;     // from the movie header; 600 without one
    // Poster time in whole seconds (the header's, until it is set).
    int PosterTimeMBS() const;
    void setPosterTimeMBS(int seconds);

    bool hasvideo() const;
    int MovieWidth() const;   // natural picture width, 0 without a picture
    double framerate() const; // pictures a second, 0 without a picture

    // The picture shown at a time, or a null image when there is none.
    QImage MoviePictureMBS(double seconds);
    // Playback: the picture after the last one returned (by this or by
    // MoviePictureMBS) and its time; false at the end of the movie.
    bool nextframe(QImage &picture, double &seconds);

private:
    struct Decoder;
    explicit Movie(std::unique_ptr<Decoder> decoder);
    std::unique_ptr<Decoder> d;
};
