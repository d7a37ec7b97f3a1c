// Importing a plain-text file of 1, 2 and 4 million characters (the most a window takes) into a
// new window, up to the window shown with its first view laid out; each figure should grow in
// step with the file. Then, for each shape a file at the limits may have (paragraphs, as many
// lines as a window takes, long or short, one paragraph, one unbroken word; the last two broken
// as they are read): the first key after the import, which waits for whatever the window still
// does, with the program's event loop running; the steps in which Qt lays out the rest of the text
// after the window shows, the longest of which a key typed meanwhile waits for; and a key at the
// top of the whole text once it is laid out, which Qt pays for by walking every line below it,
// beside the same key in a bare QTextEdit holding the same text. Last, a key in one long paragraph,
// at the longest a file brings and at a length only typing or pasting makes, beside the bare
// QTextEdit: Qt lays the whole paragraph out again.
#include "editor/docwin.h"
#include "editor/qzwg.h"
#include "editor/scriptfiles.h"
#include "foundation/scriptglobals.h"
#include "platform/dialogs.h"
#include "platform/fontsubstitutes.h"
#include "platform/openvovurudir.h"
#include "script/tagpictures.h"
#include "script/textlimits.h"
#include "windowing/windowlist.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

enum Shape { Paragraphs, Lines, ShortLines, OneParagraph, OneWord };

const QByteArray sentence = "The council voted tonight to reopen the harbour bridge after months "
                            "of repairs; traffic returns by Friday. ";

// A text file of the given number of characters: paragraphs of six
// sentences with an empty line after each; as many lines of one length as a
// window takes (or as many of two characters); one paragraph of sentences;
// or one word.
QString textfile(int characters, Shape shape = Paragraphs)
{
    const QString path =
        folder().filePath(QStringLiteral("story%1-%2.txt").arg(characters).arg(shape));
    if (QFile::exists(path))
        return path;
    QByteArray text;
    if (shape == Paragraphs) {
        const QByteArray paragraph = sentence.repeated(6).trimmed() + "\n\n";
        text = paragraph.repeated(characters / paragraph.size());
    } else if (shape == Lines || shape == ShortLines) {
        const int length = shape == Lines ? characters / int(TextLimits::maxLines) : 3;
        const QByteArray line =
            sentence.repeated(length / sentence.size() + 1).left(length - 1) + '\n';
        text = line.repeated(TextLimits::maxLines);
    } else if (shape == OneParagraph) {
        text = sentence.repeated(characters / sentence.size() + 1).left(characters);
    } else {
        text = QByteArray(characters, 'x');
    }
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
    return path;
}

docwin *frontwindow()
{
    return qobject_cast<docwin *>(WindowList::instance().front());
}

void closewindow(docwin *window)
{
    window->script()->setModified(false);
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The window the import of the file gives, shown; none, with the bench
// stopped, when the import was refused.
docwin *imported(benchmark::State &state, const QString &path)
{
    scriptglobals::importscript(path);
    docwin *window = frontwindow();
    if (!window)
        state.SkipWithError("the import was refused");
    else
        QCoreApplication::processEvents(); // the first paint
    return window;
}

void typeat(benchmark::State &state, QTextEdit *edit, int position)
{
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(position);
    edit->setTextCursor(cursor);
    edit->setFocus();
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(edit, &press);
        QCoreApplication::processEvents();
    }
}

// Lays the whole text out, as Qt does in steps after the window shows.
void layoutall(QTextEdit *edit)
{
    QTextDocument *document = edit->document();
    document->documentLayout()->blockBoundingRect(document->lastBlock());
    QCoreApplication::processEvents();
}

void BM_Import(benchmark::State &state)
{
    const QString path = textfile(int(state.range(0)));
    for (auto _ : state) {
        docwin *window = imported(state, path);
        if (!window)
            return;
        state.PauseTiming();
        closewindow(window);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

// The reading alone, for comparison: what the import costs beyond it.
void BM_ReadFile(benchmark::State &state)
{
    const QString path = textfile(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(OpenVovuRudir(path));
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

// From the import to the first key typed at the top of the text showing in
// it, with the event loop running as it does for the user.
void BM_FirstKeyAfterImport(benchmark::State &state)
{
    const QString path = textfile(TextLimits::maxCharacters, Shape(state.range(0)));
    for (auto _ : state) {
        docwin *window = imported(state, path);
        if (!window)
            return;
        window->WGMain->setFocus();
        QCoreApplication::postEvent(
            window->WGMain,
            new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
        QDeadlineTimer give(120000);
        while (!window->WGMain->Text().startsWith(QLatin1Char('a')) && !give.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (give.hasExpired())
            state.SkipWithError("no key taken in two minutes");
        state.PauseTiming();
        closewindow(window);
        state.ResumeTiming();
    }
}

// After the import, Qt laying out the rest of the text in steps while the
// event loop runs: the time until the text is laid out whole, and the
// longest a key typed meanwhile waits, the longest step.
void BM_LayoutAfterImport(benchmark::State &state)
{
    const QString path = textfile(TextLimits::maxCharacters, Shape(state.range(0)));
    double longest = 0;
    for (auto _ : state) {
        docwin *window = imported(state, path);
        if (!window)
            return;
        const QTextDocument *document = window->WGMain->document();
        QElapsedTimer step;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            longest = qMax(longest, step.nsecsElapsed() / 1e6);
            step.restart();
        });
        tick.start(0);
        step.start();
        QDeadlineTimer give(120000);
        while (document->lastBlock().layout()->lineCount() == 0 && !give.hasExpired())
            QCoreApplication::processEvents();
        if (give.hasExpired())
            state.SkipWithError("not laid out in two minutes");
        state.PauseTiming();
        tick.stop();
        closewindow(window);
        state.ResumeTiming();
    }
    state.counters["longest_step_ms"] = longest;
}

void BM_KeyAtTopAfterImport(benchmark::State &state)
{
    docwin *window = imported(state, textfile(TextLimits::maxCharacters, Shape(state.range(0))));
    if (!window)
        return;
    layoutall(window->WGMain);
    typeat(state, window->WGMain, 0);
    state.counters["paragraphs"] = window->WGMain->document()->blockCount();
    closewindow(window);
}

void BM_KeyAtTopAfterImportBareQt(benchmark::State &state)
{
    docwin *window = imported(state, textfile(TextLimits::maxCharacters, Shape(state.range(0))));
    if (!window)
        return;
    QTextEdit edit;
    edit.resize(window->WGMain->size());
    edit.setPlainText(window->WGMain->Text());
    closewindow(window);
    edit.show();
    layoutall(&edit);
    typeat(state, &edit, 0);
}

// One paragraph of the given length, typed into at its start.
QString longparagraph(int characters)
{
    return QString::fromLatin1(
        sentence.repeated(characters / sentence.size() + 1).left(characters));
}

void BM_KeyInLongParagraph(benchmark::State &state)
{
    auto *window = new docwin;
    window->WGMain->setText(longparagraph(int(state.range(0))));
    window->show();
    QCoreApplication::processEvents();
    typeat(state, window->WGMain, 0);
    closewindow(window);
}

void BM_KeyInLongParagraphBareQt(benchmark::State &state)
{
    QTextEdit edit;
    edit.resize(340, 416);
    edit.setPlainText(longparagraph(int(state.range(0))));
    edit.show();
    QCoreApplication::processEvents();
    typeat(state, &edit, 0);
}

void shapes(benchmark::internal::Benchmark *bench)
{
    bench->ArgName("shape")
        ->Arg(Paragraphs)
        ->Arg(Lines)
        ->Arg(ShortLines)
        ->Arg(OneParagraph)
        ->Arg(OneWord);
}

void sizes(benchmark::internal::Benchmark *bench)
{
    bench->ArgName("characters")->Arg(1000000)->Arg(2000000)->Arg(TextLimits::maxCharacters);
}

void paragraphs(benchmark::internal::Benchmark *bench)
{
    bench->ArgName("characters")->Arg(TextLimits::maxParagraph)->Arg(2000000);
}

} // namespace

BENCHMARK(BM_Import)->Apply(sizes)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReadFile)->Apply(sizes)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FirstKeyAfterImport)->Apply(shapes)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LayoutAfterImport)->Apply(shapes)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_KeyAtTopAfterImport)->Apply(shapes)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_KeyAtTopAfterImportBareQt)
    ->Apply(shapes)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(BM_KeyInLongParagraph)->Apply(paragraphs)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_KeyInLongParagraphBareQt)
    ->Apply(paragraphs)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    FontSubstitutes::install();
    scriptglobals::deffont = QStringLiteral("Geneva");
    scriptglobals::deffontsize = 16;
    scriptglobals::buildtagpics();
    // The progress window runs the event loop at each step; it shows only
    // after half a second, as it does for the user.
    SilentDialogs dialogs;
    Dialogs::setCurrent(&dialogs);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
