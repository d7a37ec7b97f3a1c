// The picture the clip dialog shows for a poster time: a movie opened and its
// picture at a time late in a group of pictures, so nearly a group's worth of
// pictures is decoded to reach it, and the dialog itself from its opening to
// the poster shown, with such a poster and with one on a key frame. Beside
// each, in the same run, its floor: an FFmpeg program that opens the same
// file, seeks, decodes to the same picture with the decoder's threads and
// converts that one picture to RGB.
// The movies are 1080p H.264 at 25 pictures a second with a key frame every
// 10 s, 10, 40 and 160 s long (1x, 4x and 16x), made by the ffmpeg command on
// the first run and kept in the build tree. After the usual table a summary
// gives each scale's fastest wall time beside its floor's and the ratio, and
// the same for the processor time of all the program's threads: on a shared
// machine the wall times wander, the work done much less.
#include "benchsummary.h"
#include "eventdialogs/vidpatheditwin.h"
#include "platform/ffmpegfile.h"
#include "platform/movie.h"
#include "platform/movieplayer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int basicseconds = 10;
constexpr int keyframeseconds = 10;
const std::vector<int> scales{1, 4, 16};

QString moviepath(int scale)
{
    const QString folder = QStringLiteral(TARVO_BENCH_MEDIA_DIR);
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/h264-1080p-%1s.mov").arg(basicseconds * scale);
    if (QFile::exists(path))
        return path;
    const QString part = path + QStringLiteral(".part");
    QProcess ffmpeg;
    ffmpeg.start(
        QStringLiteral("ffmpeg"),
        {"-v",
         "error",
         "-nostdin",
         "-y",
         "-f",
         "lavfi",
         "-i",
         QStringLiteral("testsrc2=size=1920x1080:rate=25:duration=%1").arg(basicseconds * scale),
         "-c:v",
         "libx264",
         "-preset",
         "ultrafast",
         "-crf",
         "30",
         "-g",
         QString::number(keyframeseconds * 25),
         "-pix_fmt",
         "yuv420p",
         "-f",
         "mov",
         part});
    if (!ffmpeg.waitForFinished(-1) || ffmpeg.exitCode() != 0 || !QFile::rename(part, path))
        qFatal("ffmpeg could not make %s", qPrintable(path));
    return path;
}

// A poster time in whole seconds, as the dialog keeps it: on the key frame
// in the middle of the movie, or the last second of its group of pictures.
int postertime(int scale, bool late = true)
{
    const int middle = basicseconds * scale / 2;
    return middle - middle % keyframeseconds + (late ? keyframeseconds - 1 : 0);
}

void picture(benchmark::State &state)
{
    const int scale = int(state.range(0));
    const QString path = moviepath(scale);
    for (auto _ : state) {
        const auto movie = Movie::open(path);
        const QImage shown = movie ? movie->MoviePictureMBS(postertime(scale)) : QImage();
        if (shown.isNull())
            state.SkipWithError("no picture");
        benchmark::DoNotOptimize(shown.constBits());
    }
}

// The clip dialog opened on a SOT event, until its player shows the poster.
void dialogat(benchmark::State &state, bool late)
{
    const int scale = int(state.range(0));
    const QString record =
        QStringLiteral("<tarvoobj><type>SOT</type><clip><name>m.mov</name><path>%1</path>"
                       "<thumbpos>%2</thumbpos></clip></tarvoobj>")
            .arg(moviepath(scale).toHtmlEscaped())
            .arg(postertime(scale, late));
    for (auto _ : state) {
        VidpathEditWin dialog;
        dialog.parseincoming(record);
        if (dialog.MoviePlayer1->picture().isNull() ||
            dialog.MoviePlayer1->position() != postertime(scale, late))
            state.SkipWithError("no poster shown");
    }
}

void dialog(benchmark::State &state)
{
    dialogat(state, true);
}

void dialog_key(benchmark::State &state)
{
    dialogat(state, false);
}

// The same picture by FFmpeg's own calls.
QImage floorpicture(const QString &path, double seconds)
{
    const ffmpeglibs::Functions &av = *ffmpeglibs::get();
    const ffmpegfile::FormatPtr format = ffmpegfile::open(path);
    if (!format)
        return {};
    const int stream = av.av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (stream < 0)
        return {};
    const AVStream *video = format->streams[stream];
    // A decoder of its own, with as many threads as the machine has.
    const AVCodec *decoder = av.avcodec_find_decoder(video->codecpar->codec_id);
    const ffmpegfile::CodecPtr codec(decoder ? av.avcodec_alloc_context3(decoder) : nullptr);
    if (!codec || av.avcodec_parameters_to_context(codec.get(), video->codecpar) < 0)
        return {};
    codec->thread_count = 0;
    codec->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    if (av.avcodec_open2(codec.get(), decoder, nullptr) < 0)
        return {};
    const ffmpegfile::FramePtr frame(av.av_frame_alloc());
    const ffmpegfile::PacketPtr packet(av.av_packet_alloc());
    const double unit = av_q2d(video->time_base);
    const int64_t target = int64_t(std::floor(seconds / unit));
    if (av.av_seek_frame(format.get(), stream, target, AVSEEK_FLAG_BACKWARD) < 0)
        return {};
    bool draining = false;
    const int64_t slack = int64_t(0.02 / unit); // half a picture at 25 a second
    while (ffmpegfile::decodenext(format.get(), codec.get(), stream, packet.get(), frame.get(),
                                  draining))
        if (frame->best_effort_timestamp >= target - slack)
            break;
    SwsContext *scaler = av.sws_getCachedContext(
        nullptr, frame->width, frame->height, AVPixelFormat(frame->format), frame->width,
        frame->height, AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr);
    QImage image(frame->width, frame->height, QImage::Format_RGB32);
    uint8_t *planes[4] = {image.bits(), nullptr, nullptr, nullptr};
    int strides[4] = {int(image.bytesPerLine()), 0, 0, 0};
    av.sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
    av.sws_freeContext(scaler);
    return image;
}

void floorat(benchmark::State &state, bool late)
{
    const int scale = int(state.range(0));
    const QString path = moviepath(scale);
    for (auto _ : state) {
        const QImage shown = floorpicture(path, postertime(scale, late));
        if (shown.isNull())
            state.SkipWithError("no picture");
        benchmark::DoNotOptimize(shown.constBits());
    }
}

void picture_floor(benchmark::State &state)
{
    floorat(state, true);
}

void picture_floor_key(benchmark::State &state)
{
    floorat(state, false);
}

// Each row the summary gives, with the floor it stands beside.
const std::pair<const char *, const char *> rows[] = {
    {"picture", "picture_floor"}, {"dialog", "picture_floor"}, {"dialog_key", "picture_floor_key"}};

// Each scale beside its floor, one after the other, so a change in the
// machine's load falls on both alike. Wall time: the decoder's threads are
// the point.
void registerpairs()
{
    using Function = void (*)(benchmark::State &);
    const std::pair<const char *, Function> group[] = {{"picture", picture},
                                                       {"picture_floor", picture_floor},
                                                       {"dialog", dialog},
                                                       {"dialog_key", dialog_key},
                                                       {"picture_floor_key", picture_floor_key}};
    for (const int scale : scales)
        for (const auto &[name, function] : group)
            benchmark::RegisterBenchmark(name, function)
                ->ArgName("scale")
                ->Arg(scale)
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(5)
                ->MeasureProcessCPUTime()
                ->UseRealTime();
}

class Summary : public FastestRuns
{
public:
    Summary() : FastestRuns(Clock::Wall) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        FastestRuns::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations == 0)
                continue;
            const std::string &args = run.run_name.args;
            const int scale = std::stoi(args.substr(args.find(':') + 1));
            const double seconds = run.cpu_accumulated_time / double(run.iterations);
            double &fastest = m_processor[run.run_name.function_name][scale];
            if (fastest == 0 || seconds < fastest)
                fastest = seconds;
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-10s %6s %8s %10s %10s %6s %10s %10s %6s\n", "operation", "scale", "movie",
                    "wall ms", "floor", "ratio", "cpu ms", "floor", "ratio");
        for (const auto &[row, floor] : rows) {
            const std::map<int, double> &floors = seconds(floor);
            for (const auto &[scale, time] : seconds(row)) {
                const auto found = floors.find(scale);
                const double base = found == floors.end() ? 0 : found->second;
                const double cpu = m_processor[row][scale];
                const double cpubase = m_processor[floor][scale];
                std::printf("%-10s %5dx %7ds %10.1f %10.1f %6.2f %10.1f %10.1f %6.2f\n", row, scale,
                            basicseconds * scale, time * 1000, base * 1000,
                            base > 0 ? time / base : 0, cpu * 1000, cpubase * 1000,
                            cpubase > 0 ? cpu / cpubase : 0);
            }
        }
        std::printf("(fastest repetition of each; processor time of all threads)\n");
    }

private:
    std::map<std::string, std::map<int, double>> m_processor;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (!ffmpeglibs::get()) {
        std::fprintf(stderr, "FFmpeg's libraries are missing\n");
        return 1;
    }
    // Made, and read once into the file cache, before any time is taken.
    for (const int scale : scales)
        floorpicture(moviepath(scale), postertime(scale));
    // The dialog's fonts and style are loaded before any time is taken.
    VidpathEditWin().parseincoming(QString());
    registerpairs();
    benchmark::Initialize(&argc, argv);
    Summary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    benchmark::Shutdown();
    return 0;
}
