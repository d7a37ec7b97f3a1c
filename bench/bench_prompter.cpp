// The prompter on a one-hour script (about 12,000 words, an event tag every
// few paragraphs) at 1x, 4x and 16x that length, for a 1920x1080 and a
// 1024x768 screen:
//   OneScreenFloor  laying out and drawing one screen of the same text;
//   FirstFrame      from the script XML to the first view painted (the
//                   conversion, the layout of the first tiles on their thread,
//                   the paint), and the same without the conversion;
//   Scroll          60 s of scrolling at step 8 (5 pixels a frame), 60 frames
//                   a second on a simulated clock: the GUI thread's work per
//                   frame (steps, prefetch, the paint of the view), with the
//                   tiles drawn on their own thread ahead of the frames;
//                   memory above idle while it runs; ScrollOneParagraph the
//                   same on one paragraph of 100,000 words;
//   Paused          the process's CPU time over 2 s of a paused prompter
//                   window, with its clock ticking;
//   Tile            one tile drawn from a text already measured, a quarter,
//                   a half and three quarters of the way down: of the
//                   one-hour script, and of one paragraph of 100,000 words.
#include "platform/debuglog.h"
#include "platform/dialogs.h"
#include "platform/fontsubstitutes.h"
#include "prompter/promptglobals.h"
#include "prompter/prompttext.h"
#include "prompter/prompttiles.h"
#include "prompter/promptwin.h"
#include "prompter/scrolldriver.h"
#include "prompter/scrollengine.h"
#include "script/scriptformat.h"
#include "script/xmlhelpers.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QThread>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int onehourwords = 12000;

const char *const vocabulary[] = {
    "the",    "council", "voted",  "tonight", "to",        "reopen", "harbour", "bridge",
    "after",  "months",  "of",     "repairs", "crews",     "said",   "traffic", "would",
    "return", "by",      "Friday", "rush",    "hour",      "and",    "mayor",   "called",
    "it",     "a",       "relief", "for",     "commuters", "owners", "on",      "Main",
};

QString scriptxml(int scale)
{
    QString body;
    QString paragraph;
    int n = 0;
    for (int word = 0; word < onehourwords * scale; ++word) {
        paragraph += QLatin1String(vocabulary[(word * 7 + word / 13) % std::size(vocabulary)]);
        paragraph += (word % 12 == 11) ? QStringLiteral(". ") : QStringLiteral(" ");
        if (word % 60 == 59) {
            paragraph += QLatin1Char('\n');
            body += scriptformat::textrun(scriptglobals::sendtodb(paragraph));
            paragraph.clear();
            if (++n % 3 == 0)
                body += QStringLiteral("<tarvoobj><tarvoobj><type>V/O</type><clip><duration>0:30"
                                       "</duration></clip></tarvoobj></tarvoobj>");
        }
    }
    body += scriptformat::textrun(scriptglobals::sendtodb(paragraph));
    return scriptformat::head + body + scriptformat::tail;
}

// The prompt text of one paragraph of 100,000 words.
const QString &oneparagraph()
{
    static const QString text = [] {
        QString words = QStringLiteral("\n\n\n\n");
        for (int word = 0; word < 100'000; ++word) {
            words += QLatin1String(vocabulary[(word * 7 + word / 13) % std::size(vocabulary)]);
            words += QLatin1Char(' ');
        }
        return words;
    }();
    return text;
}

const QString &script(int scale)
{
    static QMap<int, QString> made;
    if (!made.contains(scale))
        made.insert(scale, scriptxml(scale));
    return made[scale];
}

struct Screen {
    int width;
    int height;
    QSize canvas() const { return QSize(width - 100, height - 50); }
    int fontsize() const { return height / 12; }
};

Screen screenof(const benchmark::State &state)
{
    return state.range(0) == 1080 ? Screen{1920, 1080} : Screen{1024, 768};
}

PromptLayout::Style styleof(const Screen &screen)
{
    PromptLayout::Style style;
    style.font = FontSubstitutes::pixelfont(QStringLiteral("Geneva"), screen.fontsize());
    style.text = Qt::white;
    style.background = Qt::black;
    style.baseline = screen.fontsize();
    style.width = screen.canvas().width();
    return style;
}

QString prompttext(int scale)
{
    return QStringLiteral("\n\n\n\n") + converttoprompttext(script(scale)).text;
}

// Runs the event loop until the tiles show the view at row.
void waitfor(const PromptTiles &tiles, qint64 row)
{
    while (!tiles.covers(row))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

qint64 residentbytes()
{
    long pages = 0, resident = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return qint64(resident) * sysconf(_SC_PAGESIZE);
}

double cpuseconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void OneScreenFloor(benchmark::State &state)
{
    const Screen screen = screenof(state);
    const QString text = prompttext(int(state.range(1)));
    for (auto _ : state) {
        // A fresh layout, so nothing is measured before the one screen.
        PromptLayout layout(text, styleof(screen));
        const QImage view = layout.draw(0, screen.canvas().height());
        benchmark::DoNotOptimize(view.constBits());
    }
}

void FirstFrame(benchmark::State &state, bool convert)
{
    const Screen screen = screenof(state);
    const int scale = int(state.range(1));
    const QString xml = script(scale);
    const QString converted = prompttext(scale);
    QImage view(screen.canvas(), QImage::Format_RGB32);
    for (auto _ : state) {
        // A new prompter each time, as a first Prompt makes.
        state.PauseTiming();
        auto tiles = std::make_unique<PromptTiles>();
        state.ResumeTiming();
        const QString text =
            convert ? QStringLiteral("\n\n\n\n") + converttoprompttext(xml).text : converted;
        tiles->settext(text, styleof(screen), screen.canvas().height());
        waitfor(*tiles, 0);
        QPainter painter(&view);
        tiles->paint(painter, 0);
        painter.end();
        state.PauseTiming();
        tiles.reset();
        state.ResumeTiming();
    }
}

void FirstFrameFromXml(benchmark::State &state)
{
    FirstFrame(state, true);
}

void FirstFrameFromText(benchmark::State &state)
{
    FirstFrame(state, false);
}

void scroll(benchmark::State &state, const QString &text)
{
    const Screen screen = screenof(state);
    const int move = 5; // step 8
    const int frames = 60 * 60;
    for (auto _ : state) {
        const qint64 idle = residentbytes();
        qint64 most = 0;
        PromptTiles tiles;
        tiles.settext(text, styleof(screen), screen.canvas().height());
        waitfor(tiles, 0);
        QImage backingstore(screen.canvas(), QImage::Format_RGB32);
        qint64 now = 0, curpos = 0, shown = 0;
        ScrollDriver driver([&now] { return now; },
                            [&] {
                                const auto step =
                                    ScrollEngine::step(curpos, true, tiles.frameheight(),
                                                       screen.canvas().height(), false, move);
                                if (step.outcome == ScrollEngine::Outcome::Shown)
                                    shown = step.shownrow;
                            });
        driver.start();
        std::vector<double> frametimes;
        frametimes.reserve(frames);
        int waits = 0;
        for (int frame = 0; frame < frames; ++frame) {
            now += ScrollDriver::frame;
            // The tiles' thread has until the frame to draw; where it has not
            // finished, the wait is counted, not timed.
            if (!tiles.covers(curpos)) {
                ++waits;
                waitfor(tiles, curpos);
            }
            QElapsedTimer timer;
            timer.start();
            driver.advance();
            tiles.prefetch(shown, 1);
            {
                QPainter painter(&backingstore);
                tiles.paint(painter, shown);
            }
            frametimes.push_back(timer.nsecsElapsed() / 1e6);
            // Let the tiles' results in, as the event loop would between frames.
            QCoreApplication::processEvents();
            if (frame % 60 == 0)
                most = std::max(most, residentbytes() - idle);
        }
        std::sort(frametimes.begin(), frametimes.end());
        double sum = 0;
        for (double t : frametimes)
            sum += t;
        state.counters["frame_mean_ms"] = sum / frametimes.size();
        state.counters["frame_p99_ms"] = frametimes[frametimes.size() * 99 / 100];
        state.counters["frame_max_ms"] = frametimes.back();
        state.counters["tile_waits"] = waits;
        state.counters["scrolled_px"] = double(shown);
        state.counters["memory_above_idle_MB"] = most / 1048576.0;
    }
}

void Scroll(benchmark::State &state)
{
    scroll(state, prompttext(int(state.range(1))));
}

void ScrollOneParagraph(benchmark::State &state)
{
    scroll(state, oneparagraph());
}

void Paused(benchmark::State &state)
{
    PromptGlobals::mymoves = QStringLiteral("0,1,1,1,1,2,3,4,5,6,7");
    PromptGlobals::mydelays = QStringLiteral("0,10000,5000,2500,0,0,0,0,0,0,0");
    for (auto _ : state) {
        PromptWin *window = PromptWin::instance();
        window->loadfromtarvoclient(script(1));
        window->flippause();
        // The event loop waits for what comes, as the program's does.
        auto runfor = [](int milliseconds) {
            QEventLoop loop;
            QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
            loop.exec();
        };
        runfor(500);
        const double before = cpuseconds();
        runfor(2000);
        state.counters["cpu_ms_per_s_paused"] = (cpuseconds() - before) * 1000 / 2;
        state.counters["driver_active"] = window->driver().isactive();
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void Tile(benchmark::State &state)
{
    const Screen screen = screenof(state);
    const QString text = state.range(1) == 0 ? prompttext(1) : oneparagraph();
    PromptLayout layout(text, styleof(screen));
    layout.measure(0, std::numeric_limits<qint64>::max());
    const qint64 height = layout.measuredheight();
    int turn = 0;
    for (auto _ : state) {
        const qint64 top = height * (1 + turn++ % 3) / 4;
        const QImage tile = layout.draw(top, PromptTiles::tileheight);
        benchmark::DoNotOptimize(tile.constBits());
    }
    state.counters["text_height_px"] = double(height);
}

void sizes(benchmark::internal::Benchmark *b)
{
    for (int height : {1080, 768})
        for (int scale : {1, 4, 16})
            b->Args({height, scale});
}

} // namespace

BENCHMARK(OneScreenFloor)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(FirstFrameFromXml)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(FirstFrameFromText)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(Scroll)->Apply(sizes)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(ScrollOneParagraph)->Arg(1080)->Arg(768)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Paused)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Tile)
    ->ArgsProduct({{1080, 768}, {0, 1}})
    ->ArgNames({"screen", "oneparagraph"})
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    FontSubstitutes::install();
    SilentDialogs dialogs;
    Dialogs::setCurrent(&dialogs);
    DebugLog::setSink([](const QString &) {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
