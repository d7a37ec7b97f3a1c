/*
 * Wraps an FFmpeg demuxer and decoder for one movie file. open finds the best video stream, opens
 * its decoder, works out duration, frame rate and frame count, and reads the poster time from the
 * movie header. Pictures come either by seeking to a time and decoding forward to the picture
 * showing there, or one after another through nextframe, which carries on from where the decoder
 * stopped. Both paths share one packet, frame and held flag, so a picture decoded past a seek
 * target is not lost to the next nextframe call. Only a picture that is returned is converted to
 * RGB.
 */
#include "platform/movie.h"

#include "platform/clampedcast.h"
#include "platform/ffmpegfile.h"
#include "platform/mvhdreader.h"

#include <cmath>

namespace {

// Lets unique_ptr free a scaling context through the dynamically loaded sws_freeContext.
struct ScaleFreer {
    void operator()(SwsContext *context) const { ffmpeglibs::get()->sws_freeContext(context); }
};

} // namespace

// All FFmpeg state for one movie; stream is -1 when the file has no video, and then the codec,
// scaler and video members go unused.
struct Movie::Decoder {
    QString path;
    ffmpegfile::FormatPtr format;
    ffmpegfile::CodecPtr codec;
    // Allocated at construction; open returns null if any of these allocations failed.
    ffmpegfile::FramePtr frame{ffmpeglibs::get()->av_frame_alloc()};
    ffmpegfile::FramePtr chosen{ffmpeglibs::get()->av_frame_alloc()}; // the picture to show
    ffmpegfile::PacketPtr packet{ffmpeglibs::get()->av_packet_alloc()};
    std::unique_ptr<SwsContext, ScaleFreer> scaler;
    int stream = -1;
    double duration = 0;
    double frames = 0;
    double rate = 0;
    MovieHeader header;
    int postertime = 0; // whole seconds
    // Handed by reference to ffmpegfile::decodenext; cleared with held by each seek so decoding
    // starts afresh.
    bool draining = false;
    bool held = false; // frame holds a decoded picture not yet handed out

    AVStream *video() const { return stream >= 0 ? format->streams[stream] : nullptr; }

    // Seconds from the stream's start, a missing start counting as 0: a timestamp of 3003 with
    // start 0 and time base 1/30000 gives 0.1001 s. Needs a video stream.
    double seconds(int64_t timestamp) const
    {
        const AVStream *s = video();
        const int64_t start = s->start_time == AV_NOPTS_VALUE ? 0 : s->start_time;
        return (double(timestamp) - double(start)) * av_q2d(s->time_base);
    }

    // The next decoded picture of the video stream, or false at its end.
    bool decodenext()
    {
        // A picture left by MoviePictureMBS past its target is handed out first, so playback does
        // not skip it.
        if (held) {
            held = false;
            return true;
        }
        return ffmpegfile::decodenext(format.get(), codec.get(), stream, packet.get(), frame.get(),
                                      draining);
    }

    double frametime() const
    {
        // The best-effort timestamp is preferred over pts; a frame with neither counts as time 0.
        const int64_t stamp = frame->best_effort_timestamp != AV_NOPTS_VALUE
                                  ? frame->best_effort_timestamp
                                  : frame->pts;
        return stamp == AV_NOPTS_VALUE ? 0.0 : seconds(stamp);
    }

    // A decoded picture as an image: the one costly conversion, made only
    // for a picture that is shown.
    QImage picture(const AVFrame *frame)
    {
        const int width = frame->width, height = frame->height;
        if (width <= 0 || height <= 0)
            return {};
        // sws_getCachedContext takes the old context and returns it when the parameters match,
        // else frees it and makes a new one, so it is released first to avoid a double free. Sizes
        // in and out are equal: only the pixel format changes.
        scaler.reset(ffmpeglibs::get()->sws_getCachedContext(
            scaler.release(), width, height, AVPixelFormat(frame->format), width, height,
            AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr));
        if (!scaler)
            return {};
        QImage image(width, height, QImage::Format_RGB32);
        if (image.isNull())
            return {};
        // RGB32 is packed, so only the first plane and its stride are used.
        uint8_t *planes[4] = {image.bits(), nullptr, nullptr, nullptr};
        int strides[4] = {int(image.bytesPerLine()), 0, 0, 0};
        ffmpeglibs::get()->sws_scale(scaler.get(), frame->data, frame->linesize, 0, height, planes,
                                     strides);
        return image;
    }

    bool seek(double to)
    {
        const AVStream *s = video();
        const int64_t start = s->start_time == AV_NOPTS_VALUE ? 0 : s->start_time;
        // Seconds to stream timestamp, rounded down: 2.5 s at a time base of 1/90000 and start 0
        // gives 225000.
        const int64_t target =
            clampedcast<int64_t>(double(start) + std::floor(to / av_q2d(s->time_base)));
        draining = false;
        held = false;
        // Drops pictures the decoder still buffers from before the seek.
        ffmpeglibs::get()->avcodec_flush_buffers(codec.get());
        // AVSEEK_FLAG_BACKWARD lands on a key frame at or before the target, from which decoding
        // runs forward; if that seek fails, the stream's start is tried instead.
        return ffmpeglibs::get()->av_seek_frame(format.get(), stream, target,
                                                AVSEEK_FLAG_BACKWARD) >= 0 ||
               ffmpeglibs::get()->av_seek_frame(format.get(), stream, start,
                                                AVSEEK_FLAG_BACKWARD) >= 0;
    }
};

std::unique_ptr<Movie> Movie::open(const QString &path)
{
    // Without the libraries no movie opens.
    if (!ffmpeglibs::get())
        return nullptr;
    auto d = std::make_unique<Decoder>();
    d->path = path;
    d->format = ffmpegfile::open(path);
    if (!d->format || !d->frame || !d->chosen || !d->packet)
        return nullptr;
    AVFormatContext *format = d->format.get();

    // A file without video still opens, with a duration and header but no pictures.
    d->stream =
        ffmpeglibs::get()->av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (d->stream >= 0) {
        d->codec = ffmpegfile::opendecoder(format->streams[d->stream]);
        if (!d->codec)
            return nullptr;
    } else {
        // The negative error code from av_find_best_stream is normalised to -1.
        d->stream = -1;
    }

    // The container's duration in AV_TIME_BASE units comes first, else the video stream's own
    // duration in its time base.
    if (format->duration != AV_NOPTS_VALUE && format->duration > 0)
        d->duration = double(format->duration) / AV_TIME_BASE;
    else if (d->stream >= 0 && d->video()->duration != AV_NOPTS_VALUE)
        d->duration = double(d->video()->duration) * av_q2d(d->video()->time_base);
    // Frame count example where the stream names none: 4.0 s at 29.97 per second gives
    // round(119.88) = 120.
    if (d->stream >= 0) {
        const AVRational rate = ffmpeglibs::get()->av_guess_frame_rate(format, d->video(), nullptr);
        // A rate with a zero or negative term counts as unknown, 0, which also makes a derived
        // frame count 0.
        d->rate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
        // DV streams name no frame count; their pictures come at a constant
        // rate and size, so the length gives it without reading the file.
        d->frames = d->video()->nb_frames > 0 ? double(d->video()->nb_frames)
                                              : std::round(d->duration * d->rate);
    }
    d->header = MvhdReader::read(path);
    // Whole seconds; setPosterTimeMBS only changes this held value.
    d->postertime = d->header.posterseconds();
    return std::unique_ptr<Movie>(new Movie(std::move(d)));
}

Movie::Movie(std::unique_ptr<Decoder> decoder) : d(std::move(decoder)) {}
Movie::~Movie() = default;

QString Movie::path() const
{
    return d->path;
}
double Movie::DurationMBS() const
{
    return d->duration;
}
double Movie::DurationFramesMBS() const
{
    return d->frames;
}
quint32 Movie::TimeScaleMBS() const
{
    return d->header.timescale;
}
int Movie::PosterTimeMBS() const
{
    return d->postertime;
}
void Movie::setPosterTimeMBS(int seconds)
{
    d->postertime = seconds;
}
bool Movie::hasvideo() const
{
    return d->stream >= 0;
}
int Movie::MovieWidth() const
{
    // Width from the stream's codec parameters, 0 without video.
    return hasvideo() ? d->video()->codecpar->width : 0;
}
double Movie::framerate() const
{
    return d->rate;
}

QImage Movie::MoviePictureMBS(double seconds)
{
    // Negative times seek to the start; NaN and infinities give an empty image, as does a failed
    // seek.
    if (!hasvideo() || !std::isfinite(seconds) || !d->seek(std::max(0.0, seconds)))
        return {};
    // Half a picture's time of slack, so a time on a picture's start picks it.
    const double slack = d->rate > 0 ? 0.5 / d->rate : 0.001;
    const ffmpeglibs::Functions &av = *ffmpeglibs::get();
    av.av_frame_unref(d->chosen.get());
    bool found = false;
    // At 25 per second the slack is 0.02 s: asking for 1.0 with pictures at 0.96, 1.00 and 1.04
    // keeps 0.96 then 1.00, stops at 1.04 and holds it for nextframe, showing 1.00. If the first
    // picture decoded is already past, that one is shown.
    while (d->decodenext()) {
        const bool after = d->frametime() > seconds + slack;
        if (after && found) {
            d->held = true; // playback goes on from this picture
            break;
        }
        // Kept without a copy; only the picture chosen is converted.
        av.av_frame_unref(d->chosen.get());
        // av_frame_move_ref needs an empty destination, hence the unref before it; frame is left
        // empty for the next decode.
        av.av_frame_move_ref(d->chosen.get(), d->frame.get());
        found = true;
        if (after)
            break;
    }
    QImage shown = found ? d->picture(d->chosen.get()) : QImage();
    // The chosen picture's buffers are released once converted, rather than kept until the next
    // call.
    av.av_frame_unref(d->chosen.get());
    return shown;
}

bool Movie::nextframe(QImage &picture, double &seconds)
{
    // Carries on from wherever the last seek or call left the decoder, starting with any held
    // picture.
    if (!hasvideo() || !d->decodenext())
        return false;
    seconds = d->frametime();
    // Every picture handed out here is converted, unlike the pictures MoviePictureMBS decodes and
    // passes over.
    picture = d->picture(d->frame.get());
    return true;
}
