// Saving, opening and copying a generated script of 10,000 words and 300 event tags
// (every kind), at 1x, 4x and 16x that size, each against a plain pugixml
// parse of the same file. After the usual table a summary gives each step's
// fastest time as a multiple of the parse and of its own time at 1x.
//
// A step is one benchmark family registered with BENCHMARK(...)->Apply(sizes);
// the summary picks up any family by name. A step on an open window takes it
// from openwindow and gives it back to closewindow, as save does.
#include "editor/docwin.h"
#include "platform/debuglog.h"
#include "platform/dialogs.h"
#include "platform/fontsubstitutes.h"
#include "script/clipboard.h"
#include "script/insertion.h"
#include "script/qzwg.h"
#include "script/scriptfiles.h"
#include "script/scriptformat.h"
#include "script/scriptwriter.h"
#include "script/tagpictures.h"
#include "shell/scriptglobals.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int basewords = 10000;
constexpr int basetags = 300;
const int scales[] = {1, 4, 16};


const char *const words[] = {
    "the",     "council", "voted",    "tonight", "to",      "reopen", "harbour", "bridge",
    "after",   "months",  "of",       "repairs", "crews",   "said",   "traffic", "would",
    "return",  "by",      "Friday's", "rush",    "hour",    "and",    "the",     "mayor",
    "called",  "it",      "\"a",      "relief\"", "for",    "commuters", "café", "owners",
    "on",      "Main",    "Street",   "agree",   "<sort", "of>", "&",       "back\\slash",
};

const char *const kindwords[] = {"V/O", "SOT", "PKG", "BOX", "FONT", "ANCHOR", "REMOTE", "DVE"};

QString clip(int n)
{
    return QStringLiteral("<clip><name>clip%1.mov</name><displayname></displayname><volume></volume>"
                          "<path>/Volumes/News/clips/clip%1.mov</path><id></id><mosid></mosid>"
                          "<duration>0:%2</duration><frames>%3</frames><seconds>%4</seconds>"
                          "<thumbpos>2</thumbpos><thumbdata></thumbdata></clip>")
        .arg(n)
        .arg(10 + n % 50)
        .arg((10 + n % 50) * 30)
        .arg(10 + n % 50);
}

// The full form of an event record of the kind, with a note before it in
// the tag's left field.
QString tagrecord(const QString &kind, int n)
{
    QString event = QStringLiteral("<tarvoobj><type>") + kind + QStringLiteral("</type>");
    if (kind == QLatin1String("V/O") || kind == QLatin1String("SOT") ||
        kind == QLatin1String("PKG")) {
        event += clip(n);
    } else if (kind == QLatin1String("BOX")) {
        event += QStringLiteral("<clip><name>map%1.png</name><graphictype>Box Left</graphictype>"
                                "<graphictypeindex>1</graphictypeindex><displayname></displayname>"
                                "<volume></volume><path>/Volumes/News/gfx/map%1.png</path><id></id>"
                                "<mosid></mosid><starttime>0:1_</starttime><thumbdata></thumbdata>"
                                "<note>lower third</note></clip>")
                     .arg(n);
    } else if (kind == QLatin1String("FONT")) {
        event += QStringLiteral("<time>0:05</time><template>1</template>"
                                "<field><number>0</number><text>Reporter %1</text></field>"
                                "<field><number>1</number><text>Harbour Bridge</text></field>")
                     .arg(n);
    } else if (kind == QLatin1String("ANCHOR")) {
        event += QStringLiteral("<duration>0:20</duration><anchorname>Anchor 1</anchorname><note>"
                                "</note><anchorlabel>Anchor 1</anchorlabel><anchorindex>0"
                                "</anchorindex>");
    } else {
        const QString prefix = kind.toLower(); // remote, dve
        event += QStringLiteral("<duration>1:00</duration><note>line %1</note><%2label>ENG</%2label>"
                                "<%2index>1</%2index>")
                     .arg(n)
                     .arg(prefix);
    }
    event += QStringLiteral("</tarvoobj>");
    return QStringLiteral("<tarvoobj><tarvotext><text>note %1 &amp; cue\n</text></tarvotext>")
               .arg(n) +
           event + QStringLiteral("</tarvoobj>");
}

// The text of one stretch between tags: count words, with a line end now and
// then and a blank line at times.
QString stretch(int from, int count)
{
    QString text;
    for (int i = 0; i < count; ++i) {
        const int w = from + i;
        text += QString::fromUtf8(words[w % std::size(words)]);
        text += w % 23 == 22 ? (w % 3 == 0 ? QStringLiteral("\n\n") : QStringLiteral("\n"))
                             : QStringLiteral(" ");
    }
    return text;
}

// The script at 1x, typed into a real window tag by tag. Its column begins
// with text and ends with a tag, so the body repeated is the body of a
// longer script.
QString basebody()
{
    docwin window;
    qzwg *column = window.WGMain;
    int written = 0;
    for (int t = 0; t < basetags; ++t) {
        const int count = basewords * (t + 1) / basetags - written;
        column->puttext(stretch(written, count));
        written += count;
        const QString kind = QString::fromLatin1(kindwords[t % std::size(kindwords)]);
        scriptglobals::doinsertr(&window, kind, column, tagrecord(kind, t));
    }
    return scriptformat::renderbody(*column);
}

struct Script {
    QString path;
    QByteArray bytes;
};

// The script file at a scale, written once into a temporary folder.
const Script &script(int scale)
{
    static QTemporaryDir folder;
    static const QString body = basebody();
    static std::map<int, Script> made;
    auto found = made.find(scale);
    if (found == made.end()) {
        Script s;
        s.path = folder.filePath(QStringLiteral("script-%1x.tsc").arg(scale));
        s.bytes = (scriptformat::head + body.repeated(scale) + scriptformat::tail).toUtf8();
        QFile file(s.path);
        if (!file.open(QIODevice::WriteOnly) || file.write(s.bytes) != s.bytes.size())
            qFatal("cannot write %s", qPrintable(s.path));
        found = made.emplace(scale, s).first;
    }
    return found->second;
}

docwin *windowshowing(const QString &path)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *window = qobject_cast<docwin *>(widget);
        if (window && window->filepath == path)
            return window;
    }
    return nullptr;
}

// What the user waits for: the file read and parsed, a new window filled,
// shown and laid out.
docwin *openwindow(const QString &path)
{
    scriptglobals::loadscript(path);
    QApplication::processEvents();
    return windowshowing(path);
}

void closewindow(docwin *window)
{
    delete window;
    QApplication::processEvents();
}

void parse(benchmark::State &state)
{
    const QByteArray &bytes = script(int(state.range(0))).bytes;
    for (auto _ : state) {
        pugi::xml_document document;
        benchmark::DoNotOptimize(document.load_buffer(bytes.constData(), size_t(bytes.size())));
    }
    state.counters["KiB"] = double(bytes.size()) / 1024;
}

void save(benchmark::State &state)
{
    const int scale = int(state.range(0));
    docwin *window = openwindow(script(scale).path);
    if (!window || window->WGMain->GetObjectCount() != basetags * scale ||
        window->wordcount != basewords * scale) {
        state.SkipWithError("the script did not open whole");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(scriptglobals::rendertobuffer(window));
    closewindow(window);
}

// Copying the whole right column as clipboard XML.
void copy(benchmark::State &state)
{
    docwin *window = openwindow(script(int(state.range(0))).path);
    if (!window) {
        state.SkipWithError("the script did not open");
        return;
    }
    window->WGMain->SelectAll();
    for (auto _ : state)
        benchmark::DoNotOptimize(scriptglobals::cutcopyasxml(window->WGMain, false));
    closewindow(window);
}

void open(benchmark::State &state)
{
    const QString path = script(int(state.range(0))).path;
    for (auto _ : state) {
        docwin *window = openwindow(path);
        if (!window) {
            state.SkipWithError("the script did not open");
            break;
        }
        state.PauseTiming();
        closewindow(window);
        state.ResumeTiming();
    }
}

void sizes(benchmark::internal::Benchmark *step)
{
    step->ArgName("scale")->Unit(benchmark::kMillisecond);
    for (const int scale : scales)
        step->Arg(scale);
}

BENCHMARK(parse)->Apply(sizes);
BENCHMARK(save)->Apply(sizes);
BENCHMARK(open)->Apply(sizes);
BENCHMARK(copy)->Apply(sizes);

// The usual table, then each step against the parse of the same file and
// against itself at 1x.
class Summary : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations == 0)
                continue;
            const std::string &args = run.run_name.args; // "scale:N"
            const int scale = std::stoi(args.substr(args.find(':') + 1));
            const std::string &step = run.run_name.function_name;
            if (std::find(m_steps.begin(), m_steps.end(), step) == m_steps.end())
                m_steps.push_back(step);
            const double seconds = run.real_accumulated_time / double(run.iterations);
            const auto known = m_seconds[step].find(scale);
            if (known == m_seconds[step].end() || seconds < known->second)
                m_seconds[step][scale] = seconds;
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-8s %6s %12s %14s %14s\n", "step", "scale", "ms", "x pugixml",
                    "x own 1x");
        for (const std::string &step : m_steps) {
            for (const auto &[scale, seconds] : m_seconds[step]) {
                std::printf("%-8s %5dx %12.2f %14s %14s\n", step.c_str(), scale, seconds * 1000,
                            ratio(seconds, m_seconds["parse"], scale).c_str(),
                            ratio(seconds, m_seconds[step], 1).c_str());
            }
        }
        std::printf("(the fastest repetition; a step that grows with the script reads about 4 and "
                    "16 in the last column)\n");
    }

private:
    static std::string ratio(double seconds, const std::map<int, double> &base, int scale)
    {
        const auto found = base.find(scale);
        if (found == base.end() || found->second <= 0)
            return "-";
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", seconds / found->second);
        return text;
    }

    std::vector<std::string> m_steps;
    std::map<std::string, std::map<int, double>> m_seconds;
};

} // namespace

namespace {

QtMessageHandler qtmessages = nullptr;

// The offscreen platform cannot raise a window and says so on every open.
void quietraise(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!message.contains(QLatin1String("does not support raise()")))
        qtmessages(type, context, message);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qtmessages = qInstallMessageHandler(quietraise);
    FontSubstitutes::install();
    // The preference defaults; the user's own preferences file stays unread.
    scriptglobals::deffont = QStringLiteral("Geneva");
    scriptglobals::deffontsize = 16;
    scriptglobals::buildtagpics();
    SilentDialogs dialogs;
    Dialogs::setCurrent(&dialogs);
    DebugLog::setSink([](const QString &) {});

    benchmark::Initialize(&argc, argv);
    Summary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    benchmark::Shutdown();
    Dialogs::setCurrent(nullptr);
    return 0;
}
