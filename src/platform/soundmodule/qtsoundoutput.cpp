// The sound output module: the program loads it the first time a sound output
// opens, so Qt Multimedia and the sound libraries behind it stay out of
// start-up.
#include "platform/soundoutput.h"

#include <QAudioSink>
#include <QMediaDevices>
#include <type_traits>

namespace {

class QtSoundOutput final : public SoundOutput
{
public:
    QtSoundOutput(const QAudioDevice &device, const QAudioFormat &format) : m_sink(device, format)
    {
        m_input = m_sink.start();
    }
    ~QtSoundOutput() override { m_sink.stop(); }

    bool started() const { return m_input != nullptr; }
    qsizetype room() const override { return m_sink.bytesFree(); }
    void write(const QByteArray &samples) override { m_input->write(samples); }
    qint64 processed() const override { return m_sink.processedUSecs(); }

private:
    QAudioSink m_sink;
    QIODevice *m_input = nullptr;
};

} // namespace

extern "C" Q_DECL_EXPORT SoundOutput *tarvo_open_sound_output(int samplerate)
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return nullptr;
    QAudioFormat format;
    format.setSampleRate(samplerate);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format))
        return nullptr;
    auto output = std::make_unique<QtSoundOutput>(device, format);
    return output->started() ? output.release() : nullptr;
}

static_assert(std::is_same_v<decltype(&tarvo_open_sound_output), SoundOutput::Opener>);
