// What the user waits for, each beside its floor in the same run, at 1x, 4x
// and 16x the generated script (benchscript.h): a keystroke in the right
// column, Return and a keystroke in a left field, scrolling one page,
// inserting an event from the toolbar, opening, saving and a new window. The
// floor of an edit is the same keys or calls on a bare QTextEdit holding a
// clone of the window's document (of the left field's, for a left field); of
// saving, a walk over the document's fragments written through QSaveFile; of
// a new window, a bare QMainWindow. After the usual table a summary gives each
// operation's fastest time beside its floor's and the ratio.
//
// With --instructions[=1,4] the operations that take less than a millisecond
// (or those of --operations=keystroke,open, any of them) run a fixed number of times
// between callgrind's client requests instead, for `make bench-callgrind` to
// report instructions per operation.
#include "benchscript.h"
#include "benchsummary.h"
#include "editor/scriptfiles.h"
#include "shell/windowing/qztb.h"
#include "videocolumn/leftfield.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPointer>
#include <QSaveFile>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace benchscript;

void settle()
{
    QApplication::processEvents();
}

// A key pressed and released on the widget that has the focus, then the
// repaint it asked for.
void key(QWidget *widget, int code, const QString &text = QString())
{
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
    settle();
}

void typeanddelete(QWidget *widget)
{
    key(widget, Qt::Key_X, QStringLiteral("x"));
    key(widget, Qt::Key_Backspace);
}

void focus(QWidget *window, QWidget *widget)
{
    QApplication::setActiveWindow(window);
    widget->setFocus(Qt::OtherFocusReason);
    settle();
}

// The middle of the script, where tags lie above and below the view, on a
// character that is no tag.
int middle(const QTextDocument *document)
{
    const QTextBlock block = document->findBlock(document->characterCount() / 2);
    return block.position();
}

// Qt lays a long text out in steps after it shows; what the user edits a
// moment after opening is laid out whole, so the operations start from there,
// on the window and on its floor alike.
void laidout(QTextEdit *edit)
{
    QTextDocument *document = edit->document();
    document->documentLayout()->blockBoundingRect(document->lastBlock());
    settle();
}

// One operation, set up at a scale and run again and again.
class Step
{
public:
    virtual ~Step() = default;
    virtual void run() = 0;
    // Undoes a run outside the time and the count, when `undoes` is set.
    virtual void after() {}
    bool undoes = false;
};
using Maker = std::function<std::unique_ptr<Step>(int scale)>;

// A window showing the script, for as long as this lives.
class Opened
{
public:
    explicit Opened(int scale) : window(openwindow(script(scale).path))
    {
        if (!window)
            qFatal("the script did not open");
        laidout(window->WGMain);
    }
    ~Opened() { closewindow(window); }
    Opened(const Opened &) = delete;
    Opened &operator=(const Opened &) = delete;
    docwin *window;
};

// An operation on such a window.
class OnWindow : public Step, public Opened
{
public:
    using Opened::Opened;
};

// A bare QTextEdit of the window's size holding a clone of a document.
class Bare : public Step
{
public:
    Bare(const QTextDocument *document, QSize size)
    {
        edit.setDocument(document->clone(&edit));
        edit.resize(size);
        edit.show();
        laidout(&edit);
        focus(&edit, &edit);
    }
    QTextEdit edit;
};

// The floor of an operation on a window: the window opened only to be cloned.
template <class Floor> Maker floorof(std::function<QWidget *(docwin *)> part)
{
    return [part](int scale) -> std::unique_ptr<Step> {
        Opened source(scale);
        QWidget *widget = part(source.window);
        auto *edit = qobject_cast<QTextEdit *>(widget);
        return std::make_unique<Floor>(edit->document(), edit->size());
    };
}

QWidget *rightcolumn(docwin *window)
{
    return window->WGMain;
}

// The first left field in view.
QWidget *firstleftfield(docwin *window)
{
    if (window->mylfields.isEmpty())
        qFatal("no left field in view");
    return window->mylfields.first();
}

class Keystroke : public OnWindow
{
public:
    explicit Keystroke(int scale) : OnWindow(scale)
    {
        focus(window, window->WGMain);
        QTextCursor caret = window->WGMain->textCursor();
        caret.setPosition(middle(window->WGMain->document()));
        window->WGMain->setTextCursor(caret);
        window->WGMain->ensureCursorVisible();
        settle();
    }
    void run() override { typeanddelete(window->WGMain); }
};

class KeystrokeFloor : public Bare
{
public:
    using Bare::Bare;
    void start()
    {
        QTextCursor caret = edit.textCursor();
        caret.setPosition(middle(edit.document()));
        edit.setTextCursor(caret);
        edit.ensureCursorVisible();
        settle();
    }
    void run() override { typeanddelete(&edit); }
};

Maker keystrokefloor()
{
    return [](int scale) -> std::unique_ptr<Step> {
        Opened source(scale);
        auto floor = std::make_unique<KeystrokeFloor>(source.window->WGMain->document(),
                                                      source.window->WGMain->size());
        floor->start();
        return floor;
    };
}

// Return typed at the end of the first left field in view, then taken back.
class LeftReturn : public OnWindow
{
public:
    explicit LeftReturn(int scale) : OnWindow(scale)
    {
        QTextCursor caret = window->WGMain->textCursor();
        caret.setPosition(middle(window->WGMain->document()));
        window->WGMain->setTextCursor(caret);
        window->WGMain->ensureCursorVisible();
        settle();
        field = firstleftfield(window);
        focus(window, field);
        auto *edit = qobject_cast<QTextEdit *>(field);
        edit->moveCursor(QTextCursor::End);
        settle();
    }
    void run() override
    {
        key(field, Qt::Key_Return, QStringLiteral("\r"));
        key(field, Qt::Key_Backspace);
    }
    QWidget *field = nullptr;
};

// A letter typed at the end of the first left field in view, then taken back.
class LeftKeystroke : public LeftReturn
{
public:
    using LeftReturn::LeftReturn;
    void run() override { typeanddelete(field); }
};

class ReturnFloor : public Bare
{
public:
    ReturnFloor(const QTextDocument *document, QSize size) : Bare(document, size)
    {
        edit.moveCursor(QTextCursor::End);
    }
    void run() override
    {
        key(&edit, Qt::Key_Return, QStringLiteral("\r"));
        key(&edit, Qt::Key_Backspace);
    }
};

// The same keys at the end of a bare QTextEdit holding a clone of the field.
template <class Floor> Maker leftfloor()
{
    return [](int scale) -> std::unique_ptr<Step> {
        LeftReturn source(scale);
        auto *field = qobject_cast<QTextEdit *>(source.field);
        return std::make_unique<Floor>(field->document(), field->size());
    };
}

class LeftKeystrokeFloor : public ReturnFloor
{
public:
    using ReturnFloor::ReturnFloor;
    void run() override { typeanddelete(&edit); }
};

// One page down and back up, from the middle of the script.
void pagedownandup(QTextEdit *edit)
{
    QScrollBar *bar = edit->verticalScrollBar();
    const int from = bar->value();
    bar->setValue(from + bar->pageStep());
    settle();
    bar->setValue(from);
    settle();
}

void tomiddle(QTextEdit *edit)
{
    QScrollBar *bar = edit->verticalScrollBar();
    bar->setValue((bar->maximum() - bar->pageStep()) / 2);
    settle();
}

class Scroll : public OnWindow
{
public:
    explicit Scroll(int scale) : OnWindow(scale) { tomiddle(window->WGMain); }
    void run() override { pagedownandup(window->WGMain); }
};

class ScrollFloor : public Bare
{
public:
    ScrollFloor(const QTextDocument *document, QSize size) : Bare(document, size)
    {
        tomiddle(&edit);
    }
    void run() override { pagedownandup(&edit); }
};

// A SOT event tag from the toolbar at the caret in the middle of the
// script; the script grows by one tag a run.
class Insert : public Keystroke
{
public:
    using Keystroke::Keystroke;
    void run() override
    {
        const int before = window->WGMain->Length();
        window->mydwtb_Action(window->tbactitems.at(1));
        settle();
        if (window->WGMain->Length() <= before)
            qFatal("no event was inserted");
    }
};

// What a tag is to the text: a line, a picture, a line.
class InsertFloor : public Bare
{
public:
    InsertFloor(const QTextDocument *document, QSize size) : Bare(document, size)
    {
        QTextCursor caret = edit.textCursor();
        caret.setPosition(middle(edit.document()));
        edit.setTextCursor(caret);
        edit.ensureCursorVisible();
        settle();
    }
    void run() override
    {
        static const QImage picture = [] {
            QImage image(240, 18, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::gray);
            return image;
        }();
        QTextCursor caret = edit.textCursor();
        caret.beginEditBlock();
        caret.insertBlock();
        caret.insertImage(picture);
        caret.insertBlock();
        caret.endEditBlock();
        edit.setTextCursor(caret);
        settle();
    }
};

// Read, parsed, filled, shown and laid out; the window closes between runs.
class Open : public Step
{
public:
    explicit Open(int scale) : path(script(scale).path) { undoes = true; }
    ~Open() override { after(); }
    void run() override
    {
        window = openwindow(path);
        if (!window)
            qFatal("the script did not open");
    }
    void after() override
    {
        if (window)
            closewindow(window);
        window = nullptr;
    }
    QString path;
    docwin *window = nullptr;
};

// The file parsed by pugixml and a clone of the opened window's document shown
// in a bare QTextEdit.
class OpenFloor : public Step
{
public:
    explicit OpenFloor(int scale) : bytes(script(scale).bytes)
    {
        undoes = true;
        Opened source(scale);
        document = source.window->WGMain->document()->clone();
        size = source.window->WGMain->size();
    }
    ~OpenFloor() override
    {
        after();
        delete document;
    }
    void run() override
    {
        pugi::xml_document parsed;
        benchmark::DoNotOptimize(parsed.load_buffer(bytes.constData(), size_t(bytes.size())));
        edit = new QTextEdit;
        edit->setDocument(document->clone(edit));
        edit->resize(size);
        edit->show();
        settle();
    }
    void after() override
    {
        delete edit;
        edit = nullptr;
        settle();
    }
    QByteArray bytes;
    QTextDocument *document = nullptr;
    QSize size;
    QTextEdit *edit = nullptr;
};

QString savedpath(int scale)
{
    return script(scale).path + QStringLiteral(".saved.tsc");
}

class Save : public OnWindow
{
public:
    explicit Save(int scale) : OnWindow(scale) { window->script()->setFilePath(savedpath(scale)); }
    void run() override
    {
        if (!scriptglobals::writefile(window))
            qFatal("the script was not saved");
    }
};

// The text of every fragment, as UTF-8, through QSaveFile.
class SaveFloor : public OnWindow
{
public:
    explicit SaveFloor(int scale) : OnWindow(scale), path(savedpath(scale) + ".floor") {}
    void run() override
    {
        QByteArray bytes;
        const QTextDocument *document = window->WGMain->document();
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
                bytes += fragment.fragment().text().toUtf8();
            bytes += '\n';
        }
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            qFatal("the floor was not saved");
    }
    QString path;
};

// A new untitled window, shown and painted, closed outside the time.
void window(benchmark::State &state)
{
    for (auto _ : state) {
        scriptglobals::newdoc();
        settle();
        state.PauseTiming();
        QList<QPointer<docwin>> opened;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *doc = qobject_cast<docwin *>(widget))
                opened.append(doc);
        for (const QPointer<docwin> &doc : std::as_const(opened))
            if (doc)
                closewindow(doc);
        state.ResumeTiming();
    }
}

void window_floor(benchmark::State &state)
{
    for (auto _ : state) {
        auto *bare = new QMainWindow;
        bare->resize(640, 480);
        bare->show();
        settle();
        state.PauseTiming();
        delete bare;
        settle();
        state.ResumeTiming();
    }
}

// The operations run as steps: a name, what makes it at a scale, and whether
// it is short enough to count its instructions.
struct Operation {
    std::string name;
    Maker make;
    bool short_;
};

const std::vector<Operation> &operations()
{
    static const std::vector<Operation> all{
        {"keystroke", [](int s) { return std::make_unique<Keystroke>(s); }, true},
        {"keystroke_floor", keystrokefloor(), true},
        {"leftreturn", [](int s) { return std::make_unique<LeftReturn>(s); }, true},
        {"leftreturn_floor", leftfloor<ReturnFloor>(), true},
        {"leftkey", [](int s) { return std::make_unique<LeftKeystroke>(s); }, true},
        {"leftkey_floor", leftfloor<LeftKeystrokeFloor>(), true},
        {"scroll", [](int s) { return std::make_unique<Scroll>(s); }, true},
        {"scroll_floor", floorof<ScrollFloor>(rightcolumn), true},
        {"insert", [](int s) { return std::make_unique<Insert>(s); }, true},
        {"insert_floor", floorof<InsertFloor>(rightcolumn), true},
        {"open", [](int s) { return std::make_unique<Open>(s); }, false},
        {"open_floor", [](int s) { return std::make_unique<OpenFloor>(s); }, false},
        {"save", [](int s) { return std::make_unique<Save>(s); }, false},
        {"save_floor", [](int s) { return std::make_unique<SaveFloor>(s); }, false},
    };
    return all;
}

void sizes(benchmark::internal::Benchmark *step)
{
    step->ArgName("scale")->Unit(benchmark::kMillisecond);
    for (const int scale : scales)
        step->Arg(scale);
}

void registersteps()
{
    for (const Operation &operation : operations()) {
        benchmark::RegisterBenchmark(operation.name.c_str(), [&operation](benchmark::State &state) {
            auto step = operation.make(int(state.range(0)));
            step->run(); // warm caches
            step->after();
            for (auto _ : state) {
                step->run();
                if (step->undoes) {
                    state.PauseTiming();
                    step->after();
                    state.ResumeTiming();
                }
            }
        })->Apply(sizes);
    }
    benchmark::RegisterBenchmark("window", window)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("window_floor", window_floor)->Unit(benchmark::kMillisecond);
}

// Each short operation (or those named), at each scale asked for, run `runs`
// times between a reset of callgrind's counts and a dump named
// "<operation> <scale>x <runs>".
void countinstructions(const std::vector<int> &scalesasked, const QStringList &named)
{
    constexpr int runs = 10;
    for (const Operation &operation : operations()) {
        if (named.isEmpty() ? !operation.short_
                            : !named.contains(QString::fromStdString(operation.name)))
            continue;
        for (const int scale : scalesasked) {
            auto step = operation.make(scale);
            step->run();
            step->after();
            const std::string name =
                operation.name + " " + std::to_string(scale) + "x " + std::to_string(runs);
            CALLGRIND_ZERO_STATS;
            for (int i = 0; i < runs; ++i) {
                step->run();
                if (step->undoes) {
                    CALLGRIND_TOGGLE_COLLECT;
                    step->after();
                    CALLGRIND_TOGGLE_COLLECT;
                }
            }
            CALLGRIND_DUMP_STATS_AT(name.c_str());
            std::fprintf(stderr, "counted %s\n", name.c_str());
        }
    }
}

// The usual table, then each operation beside its floor.
class Summary : public FastestRuns
{
public:
    // Processor time: the machine may be shared, and every operation runs on
    // the one thread.
    Summary() : FastestRuns(Clock::Processor) {}

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-11s %6s %12s %12s %8s\n", "operation", "scale", "ms", "floor ms", "ratio");
        const std::string floor = "_floor";
        for (const std::string &name : names()) {
            if (name.ends_with(floor))
                continue;
            const std::map<int, double> &floors = seconds(name + floor);
            for (const auto &[scale, time] : seconds(name)) {
                const auto found = floors.find(scale);
                const double base = found == floors.end() ? 0 : found->second;
                std::printf("%-11s %5dx %12.3f %12.3f %8s\n", name.c_str(), scale, time * 1000,
                            base * 1000,
                            base > 0 ? std::to_string(time / base).substr(0, 5).c_str() : "-");
            }
        }
        std::printf("(processor time of the fastest repetition of each)\n");
    }
};

} // namespace

int main(int argc, char **argv)
{
    benchscript::Program program(argc, argv);
    std::optional<std::vector<int>> asked;
    QStringList named;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        const QString list = argument.section(QLatin1Char('='), 1);
        if (argument.startsWith(QLatin1String("--instructions"))) {
            asked.emplace();
            for (const QString &scale : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
                asked->push_back(scale.toInt());
        } else if (argument.startsWith(QLatin1String("--operations="))) {
            named = list.split(QLatin1Char(','), Qt::SkipEmptyParts);
        }
    }
    if (asked) {
        countinstructions(asked->empty() ? std::vector<int>{1} : *asked, named);
        return 0;
    }
    registersteps();
    benchmark::Initialize(&argc, argv);
    Summary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    benchmark::Shutdown();
    return 0;
}
