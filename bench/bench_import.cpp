// Importing a plain-text file with CRLF line ends, and the same text as RTF,
// at 10, 40 and 80 MB. Every step of an import walks the text once, so the
// time should grow in step with the size: the throughput column stays about
// the same from 10 to 80 MB, and the summary's last column reads about 4
// and 8.
#include "benchsummary.h"
#include "platform/openvovurudir.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <malloc.h>
#include <map>
#include <string>

namespace {

constexpr qint64 kMegabyte = 1024 * 1024;

// Lines of a story: UTF-8 with CRLF line ends, now and then a character that
// an older program wrote in Windows-1252.
QByteArray storyText(qint64 size)
{
    const QByteArray lines[] = {
        "The council voted tonight to reopen the harbour bridge after months of repairs.\r\n",
        "Crews said traffic would return by Friday's rush hour.\r\n",
        "Caf\xC3\xA9 owners on Main Street called it \xE2\x80\x9C"
        "a relief\xE2\x80\x9D.\r\n",
        "\r\n",
        "The mayor thanked the crews for working through the winter storms.\r\n",
        "An older note: caf\xE9 prices stay as they are.\r\n",
    };
    QByteArray text;
    text.reserve(size + 200);
    for (int i = 0; text.size() < size; ++i)
        text += lines[i % std::size(lines)];
    text.truncate(size);
    return text;
}

QByteArray storyRtf(qint64 size)
{
    QByteArray rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}}\r\n\\f0\\fs24 ";
    const QByteArray paragraph =
        "The council voted tonight to reopen the \\b harbour bridge\\b0  after "
        "months of repairs. Caf\\'e9 owners called it \\ldblquote a relief\\rdblquote "
        ".\\par\r\n";
    rtf.reserve(size + 200);
    while (rtf.size() < size - 1)
        rtf += paragraph;
    rtf.truncate(size - 1);
    // A cut may split a control word; the reader takes that in its stride.
    return rtf + '}';
}

void importFile(benchmark::State &state, QByteArray (*make)(qint64))
{
    const qint64 size = state.range(0) * kMegabyte;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("story"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(make(size)) != size) {
            state.SkipWithError("cannot write the file to import");
            return;
        }
    }
    for (auto _ : state) {
        const ImportedText imported = OpenVovuRudir(path);
        if (!imported.ok()) {
            state.SkipWithError("the import failed");
            return;
        }
        benchmark::DoNotOptimize(imported.text.constData());
    }
    state.SetBytesProcessed(state.iterations() * size);
}

void plaintext(benchmark::State &state)
{
    importFile(state, storyText);
}
void rtf(benchmark::State &state)
{
    importFile(state, storyRtf);
}

BENCHMARK(plaintext)->ArgName("MB")->Arg(10)->Arg(40)->Arg(80)->Unit(benchmark::kMillisecond);
BENCHMARK(rtf)->ArgName("MB")->Arg(10)->Arg(40)->Arg(80)->Unit(benchmark::kMillisecond);

// After the usual table, each import's processor time at each size as a
// multiple of its time at 10 MB: on a busy machine the wall-clock time also
// counts the waits for a processor.
class Summary : public FastestRuns
{
public:
    Summary() : FastestRuns(Clock::Processor) {}

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-10s %6s %10s %10s\n", "import", "MB", "cpu ms", "x 10 MB");
        for (const std::string &name : names()) {
            const std::map<int, double> &times = seconds(name);
            const auto base = times.find(10);
            for (const auto &[megabytes, time] : times) {
                std::printf("%-10s %6d %10.1f %10.2f\n", name.c_str(), megabytes, time * 1000,
                            base == times.end() ? 0.0 : time / base->second);
            }
        }
    }
};

} // namespace

int main(int argc, char **argv)
{
    // glibc hands blocks up to 32 MB back to the heap after the first
    // iteration, but maps larger ones afresh each time, so a 10 MB import
    // would reuse warm memory an 80 MB one never gets. A fixed threshold maps
    // every large block afresh, as the program's one import of a file does.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
    benchmark::Initialize(&argc, argv);
    Summary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    benchmark::Shutdown();
    return 0;
}
