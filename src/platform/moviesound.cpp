/*
 * Decodes a movie's sound track with the FFmpeg libraries from ffmpeglibs and resamples it to
 * interleaved 16-bit stereo at the rate asked for. open finds the best audio stream, opens its
 * decoder and sets up the resampler, and gives null at any failure, or when the libraries are
 * absent. seek moves the demuxer to a point at or before the time and sets skipuntil, so that
 * converted trims the samples before it. read decodes until pending holds the bytes asked for and
 * keeps the rest for the next call.
 */
#include "platform/moviesound.h"

#include "platform/clampedcast.h"
#include "platform/ffmpegfile.h"

#include <cmath>

namespace {

struct ResampleFreer {
    // swr_free takes the address of a pointer, so the freer passes its own copy.
    void operator()(SwrContext *context) const { ffmpeglibs::get()->swr_free(&context); }
};

} // namespace

struct MovieSound::Decoder {
    ffmpegfile::FormatPtr format;
    ffmpegfile::CodecPtr codec;
    ffmpegfile::FramePtr frame{ffmpeglibs::get()->av_frame_alloc()};
    ffmpegfile::PacketPtr packet{ffmpeglibs::get()->av_packet_alloc()};
    std::unique_ptr<SwrContext, ResampleFreer> resampler;
    int stream = -1;
    int rate = 0;
    bool draining = false;
    double skipuntil = -1; // after a seek: samples before this time are dropped
    // Converted samples that read has not yet handed out.
    QByteArray pending;

    bool decodenext()
    {
        return ffmpegfile::decodenext(format.get(), codec.get(), stream, packet.get(), frame.get(),
                                      draining);
    }

    // The decoded frame as output samples, less what lies before skipuntil.
    QByteArray converted()
    {
        // An upper bound on the samples this frame, plus what the resampler still holds, can
        // yield.
        const int room = ffmpeglibs::get()->swr_get_out_samples(resampler.get(), frame->nb_samples);
        if (room <= 0)
            return {};
        QByteArray out(qsizetype(room) * bytespersample, Qt::Uninitialized);
        auto *target = reinterpret_cast<uint8_t *>(out.data());
        const int made = ffmpeglibs::get()->swr_convert(
            resampler.get(), &target, room, const_cast<const uint8_t **>(frame->extended_data),
            frame->nb_samples);
        // The buffer is cut to what was made; an error leaves it empty.
        out.resize(std::max(0, made) * bytespersample);
        if (skipuntil >= 0 && frame->best_effort_timestamp != AV_NOPTS_VALUE) {
            const AVStream *s = format->streams[stream];
            const double start = double(frame->best_effort_timestamp) * av_q2d(s->time_base);
            const qsizetype drop =
                clampedcast<qsizetype>(std::max(0.0, (skipuntil - start) * rate)) * bytespersample;
            out.remove(0, std::min(drop, out.size()));
            // Skipping goes on through frames that lie wholly before the time; a frame with no
            // timestamp is kept whole.
            if (!out.isEmpty())
                skipuntil = -1;
        }
        return out;
    }
};

std::unique_ptr<MovieSound> MovieSound::open(const QString &path, int samplerate)
{
    if (!ffmpeglibs::get())
        return nullptr;
    auto d = std::make_unique<Decoder>();
    d->format = ffmpegfile::open(path);
    if (!d->format || !d->frame || !d->packet || samplerate <= 0)
        return nullptr;
    d->stream = ffmpeglibs::get()->av_find_best_stream(d->format.get(), AVMEDIA_TYPE_AUDIO, -1, -1,
                                                       nullptr, 0);
    if (d->stream < 0)
        return nullptr;
    d->codec = ffmpegfile::opendecoder(d->format->streams[d->stream]);
    if (!d->codec)
        return nullptr;
    // The output is stereo whatever the source's channels.
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    SwrContext *resampler = nullptr;
    if (ffmpeglibs::get()->swr_alloc_set_opts2(&resampler, &stereo, AV_SAMPLE_FMT_S16, samplerate,
                                               &d->codec->ch_layout, d->codec->sample_fmt,
                                               d->codec->sample_rate, 0, nullptr) < 0)
        return nullptr;
    // Owned before swr_init, so a failed init still frees it.
    d->resampler.reset(resampler);
    if (ffmpeglibs::get()->swr_init(resampler) < 0)
        return nullptr;
    d->rate = samplerate;
    return std::unique_ptr<MovieSound>(new MovieSound(std::move(d)));
}

MovieSound::MovieSound(std::unique_ptr<Decoder> decoder) : d(std::move(decoder)) {}
MovieSound::~MovieSound() = default;

bool MovieSound::seek(double seconds)
{
    const AVStream *s = d->format->streams[d->stream];
    const double to = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
    d->draining = false;
    d->pending.clear();
    ffmpeglibs::get()->avcodec_flush_buffers(d->codec.get());
    ffmpeglibs::get()->swr_init(d->resampler.get()); // drops what it still held
    d->skipuntil = to;
    // The target is in stream units from the stream's start: with a time base of 1/600 and start
    // 0, 2.5 s gives 1500.
    const int64_t start = s->start_time == AV_NOPTS_VALUE ? 0 : s->start_time;
    const int64_t target =
        clampedcast<int64_t>(double(start) + std::floor(to / av_q2d(s->time_base)));
    // Backward lands at or before the target, and skipuntil trims the rest; a failed seek returns
    // false.
    return ffmpeglibs::get()->av_seek_frame(d->format.get(), d->stream, target,
                                            AVSEEK_FLAG_BACKWARD) >= 0;
}

QByteArray MovieSound::read(qsizetype bytes)
{
    // Whole samples only: 4099 bytes become 4096.
    bytes -= bytes % bytespersample;
    // At the end decodenext fails, and read returns whatever is left, down to nothing.
    while (d->pending.size() < bytes && d->decodenext())
        d->pending += d->converted();
    QByteArray out = d->pending.left(bytes);
    d->pending.remove(0, out.size());
    return out;
}
