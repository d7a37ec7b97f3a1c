// Importing a plain-text file of 1, 10 and 50 MB into a new window, up to the
// window shown with its first view laid out, and typing one key at the top
// of the imported text. Each figure should grow in step with the file.
#include "editor/docwin.h"
#include "editor/qzwg.h"
#include "editor/scriptfiles.h"
#include "platform/dialogs.h"
#include "platform/fontsubstitutes.h"
#include "platform/openvovurudir.h"
#include "script/tagpictures.h"
#include "shell/foundation/scriptglobals.h"
#include "shell/windowing/windowlist.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextEdit>
#include <benchmark/benchmark.h>

namespace {

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// A text file of about the given size: news-like lines in paragraphs.
QString textfile(int megabytes)
{
    const QString path = folder().filePath(QStringLiteral("story%1.txt").arg(megabytes));
    if (QFile::exists(path))
        return path;
    const QByteArray line = "The council voted tonight to reopen the harbour bridge after "
                            "months of repairs; traffic returns by Friday.\n";
    QByteArray text;
    const qsizetype size = qsizetype(megabytes) * 1024 * 1024;
    text.reserve(size + line.size());
    for (int n = 0; text.size() < size; ++n)
        text += n % 6 == 5 ? QByteArray("\n") : line;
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

void BM_Import(benchmark::State &state)
{
    const QString path = textfile(int(state.range(0)));
    for (auto _ : state) {
        scriptglobals::importscript(path);
        docwin *window = frontwindow();
        QCoreApplication::processEvents(); // the first paint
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

void BM_KeyAfterImport(benchmark::State &state)
{
    scriptglobals::importscript(textfile(int(state.range(0))));
    docwin *window = frontwindow();
    QCoreApplication::processEvents();
    window->WGMain->setFocus();
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(window->WGMain, &press);
        QCoreApplication::processEvents();
    }
    closewindow(window);
}

// One paragraph of 2 MB, typed into at its start: in the window, and in a
// bare QTextEdit holding the same text (Qt's own cost of the key).
QString longparagraph()
{
    return QStringLiteral("The council voted tonight to reopen the harbour bridge. ")
        .repeated(36000);
}

void typekeys(benchmark::State &state, QTextEdit *edit)
{
    edit->setFocus();
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(edit, &press);
        QCoreApplication::processEvents();
    }
}

void BM_KeyInLongParagraph(benchmark::State &state)
{
    auto *window = new docwin;
    window->WGMain->setText(longparagraph());
    window->WGMain->setSelStart(0);
    window->show();
    QCoreApplication::processEvents();
    typekeys(state, window->WGMain);
    closewindow(window);
}

void BM_KeyInLongParagraphBareQt(benchmark::State &state)
{
    QTextEdit edit;
    edit.resize(340, 416);
    edit.setPlainText(longparagraph());
    edit.show();
    QCoreApplication::processEvents();
    typekeys(state, &edit);
}

} // namespace

BENCHMARK(BM_KeyInLongParagraph)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_KeyInLongParagraphBareQt)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Import)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReadFile)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_KeyAfterImport)
    ->Arg(1)
    ->Arg(10)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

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
