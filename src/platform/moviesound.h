#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

// The sound track of a movie file, decoded for playing: 16-bit stereo
// samples, interleaved, at the rate asked for. Opened the same safe way as
// the movie's pictures.
class MovieSound
{
public:
    // The sound of the movie at path, or null when it has none.
    static std::unique_ptr<MovieSound> open(const QString &path, int samplerate);
    ~MovieSound();
    MovieSound(const MovieSound &) = delete;
    MovieSound &operator=(const MovieSound &) = delete;

    static constexpr int bytespersample = 4; // two channels of 16 bits

    // Reading goes on from a time in seconds.
    bool seek(double seconds);
    // Up to a number of bytes of samples; fewer, and at last none, at the end.
    QByteArray read(qsizetype bytes);

private:
    struct Decoder;
    explicit MovieSound(std::unique_ptr<Decoder> decoder);
    std::unique_ptr<Decoder> d;
};
