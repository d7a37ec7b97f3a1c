#pragma once

#include <QByteArray>
#include <memory>

// The default sound output, taking interleaved 16-bit stereo samples at one
// rate. Behind it are Qt Multimedia, PulseAudio and their codecs, over twenty
// libraries that nothing needs before a movie plays, so they live in a module
// of their own, loaded the first time an output opens.
class SoundOutput
{
public:
    virtual ~SoundOutput() = default;

    // Bytes the output takes now without waiting.
    virtual qsizetype room() const = 0;
    virtual void write(const QByteArray &samples) = 0;
    // Microseconds of sound the output has taken so far.
    virtual qint64 processed() const = 0;

    // The default output at this rate; null when there is no output, it takes
    // no such sound, or the module cannot be loaded (the debug log says which).
    static std::unique_ptr<SoundOutput> open(int samplerate);

    // The module's file and the function in it that opens an output.
    static constexpr const char *modulename = "tarvosound.so";
    static constexpr const char *openername = "tarvo_open_sound_output";
    using Opener = SoundOutput *(*)(int samplerate);
};
