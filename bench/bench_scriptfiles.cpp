// Copying a generated script's right column as clipboard XML, at 1x, 4x and
// 16x, against a plain pugixml parse of the same file. Model code only: the
// column is a document with no window. After the usual table
// a summary gives each step's fastest time as a multiple of the parse and of
// its own time at 1x. (Saving and opening are measured beside their own
// floors in bench_userwaits.)
//
// A step is one benchmark family registered with BENCHMARK(...)->Apply(sizes);
// the summary picks up any family by name.
#include "benchmodel.h"
#include "benchsummary.h"
#include "platform/xmldom.h"
#include "script/clipboard.h"
#include "script/scriptreader.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace benchscript;

void parse(benchmark::State &state)
{
    const QByteArray &bytes = script(int(state.range(0))).bytes;
    for (auto _ : state) {
        pugi::xml_document document;
        benchmark::DoNotOptimize(document.load_buffer(bytes.constData(), size_t(bytes.size())));
    }
    state.counters["KiB"] = double(bytes.size()) / 1024;
}

// Copying the whole right column as clipboard XML.
void copy(benchmark::State &state)
{
    ScriptDocument column;
    try {
        QTextCursor caret(&column);
        scriptglobals::renderdocument(
            scriptformat::readbody(
                XmlDocument::parseBytes(script(int(state.range(0))).bytes).documentElement()),
            caret);
    } catch (const XmlException &) {
        state.SkipWithError("the script did not open");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(scriptglobals::copyasxml(column, 0, column.Length()));
}

void sizes(benchmark::internal::Benchmark *step)
{
    step->ArgName("scale")->Unit(benchmark::kMillisecond);
    for (const int scale : scales)
        step->Arg(scale);
}

BENCHMARK(parse)->Apply(sizes);
BENCHMARK(copy)->Apply(sizes);

// The usual table, then each step against the parse of the same file and
// against itself at 1x.
class Summary : public FastestRuns
{
public:
    Summary() : FastestRuns(Clock::Wall) {}

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-8s %6s %12s %14s %14s\n", "step", "scale", "ms", "x pugixml", "x own 1x");
        for (const std::string &step : names()) {
            for (const auto &[scale, time] : seconds(step)) {
                std::printf("%-8s %5dx %12.2f %14s %14s\n", step.c_str(), scale, time * 1000,
                            ratio(time, seconds("parse"), scale).c_str(),
                            ratio(time, seconds(step), 1).c_str());
            }
        }
        std::printf("(the fastest repetition; a step that grows with the script reads about 4 and "
                    "16 in the last column)\n");
    }

private:
    static std::string ratio(double time, const std::map<int, double> &base, int scale)
    {
        const auto found = base.find(scale);
        if (found == base.end() || found->second <= 0)
            return "-";
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", time / found->second);
        return text;
    }
};

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app((benchscript::offscreen(), argc), argv);
    SilentDialogs dialogs;
    benchscript::setup(dialogs);
    benchmark::Initialize(&argc, argv);
    Summary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    benchmark::Shutdown();
    Dialogs::setCurrent(nullptr);
    return 0;
}
