// What the user waits for, each beside its floor in the same run, at 1x, 4x
// and 16x the generated script (benchscript.h): a keystroke in the right
// column, Return and a keystroke in a left field, scrolling one page,
// inserting an event from the toolbar, opening, saving, printing to a PDF
// file, a new window and (also at 64x) a spell check, pasting a whole script
// over itself and an event dialog's OK on a clip, which gives the clip a new
// item length and the window a new video time. The floor of an edit
// is the same keys or calls on a bare QTextEdit holding a clone of the
// window's document (of the left field's, for a left field); of scrolling, a
// bare QTextEdit holding a plain copy of the column with its tag pictures; of
// opening, pugixml's parse of the file and such a copy filled, shown and laid
// out to its first screen; of saving, a walk over the document's fragments
// written through QSaveFile; of printing, the right column alone, laid out
// once at the print width and drawn line by line on the same kind of pages;
// of pasting, pugixml's read of the program's clipboard XML put in in one
// edit block; of a new
// window, a bare QMainWindow; of a spell check, Enchant checking the same
// words; of the OK, pugixml's parse of the new tag record, the item lengths of
// its SOT and PKG events summed and shown in a timing line. The floors of
// pasting, scrolling and printing check that they reach the program's visible
// result (the text's length and tags; the pages and lines printed), and both
// rows show those figures as counters. After the usual table a summary gives
// each operation's fastest time beside its floor's and the ratio; the figures
// and what they say are in README.md here.
//
// With --instructions[=1,4] the operations that take less than a millisecond
// (or those of --operations=keystroke,open, any of them) run a fixed number of times
// between callgrind's client requests instead, for `make bench-callgrind` to
// report instructions per operation.
#include "benchscript.h"
#include "benchsummary.h"
#include "editor/columnsplitter.h"
#include "editor/printing.h"
#include "editor/scriptfiles.h"
#include "editor/spellwin.h"
#include "editor/spellwords.h"
#include "foundation/filetypes.h"
#include "platform/printmodule/qtprinting.h"
#include "platform/printmodule/qtprintsurface.h"
#include "platform/spellchecker.h"
#include "script/recordedits.h"
#include "script/scriptformat.h"
#include "script/tagpictures.h"
#include "script/timing.h"
#include "videocolumn/leftfield.h"
#include "windowing/qztb.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QFile>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMimeData>
#include <QPageLayout>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QSaveFile>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextLayout>
#include <QTextObjectInterface>
#include <QtMath>
#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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
    // What the runs left, as counters of the row: for a floor, the figures
    // it was checked to share with the program.
    virtual void report(benchmark::State &) const {}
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
        // The records read from the file are written out as text from the
        // event loop once the window shows; a moment later that is done.
        timing::tagrecords(*window->script());
        settle();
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

// ---------------------------------------------------------------------------
// Plain copies: a right column's text and tag pictures in a plain QTextDocument,
// for the floors of opening and scrolling.

// What a text shows: its length and its tags.
struct Contents {
    int length = 0;
    qsizetype tags = 0;
    bool operator==(const Contents &) const = default;
};

Contents contents(const ScriptDocument *document)
{
    return {document->Length(), document->ObjectsInOrder().size()};
}

void show(benchmark::State &state, const Contents &result)
{
    state.counters["chars"] = double(result.length);
    state.counters["tags"] = double(result.tags);
}

void check(const Contents &floor, const Contents &program)
{
    if (!(floor == program))
        qFatal("the floor shows %d characters and %lld tags, the program %d and %lld", floor.length,
               qlonglong(floor.tags), program.length, qlonglong(program.tags));
}

// Draws the objects of a plain copy as the program draws a column's: each
// object's picture, a QImage kept beside the text, at its own size; or, on
// paper, as the program prints them: by the drawing that made the picture,
// at the page's own resolution.
class Pictures : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    static constexpr int objecttype = QTextFormat::UserObject + 1;
    static constexpr int indexproperty = QTextFormat::UserProperty + 1;
    enum class Drawn { AsPixels, AsDrawings };

    Pictures(std::vector<QImage> pictures, Drawn drawn, QTextDocument *document)
        : QObject(document), m_pictures(std::move(pictures))
    {
        if (drawn == Drawn::AsDrawings) {
            for (const QImage &picture : m_pictures)
                m_drawings.push_back(scriptglobals::tagdrawing(picture));
        }
        document->documentLayout()->registerHandler(objecttype, this);
    }
    QSizeF intrinsicSize(QTextDocument *, int, const QTextFormat &format) override
    {
        return m_pictures.at(index(format)).size();
    }
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *, int,
                    const QTextFormat &format) override
    {
        const size_t at = index(format);
        if (at >= m_drawings.size() || !m_drawings.at(at)) {
            painter->drawImage(rect, m_pictures.at(at));
            return;
        }
        painter->save();
        m_drawings.at(at)(*painter, rect.topLeft().toPoint());
        painter->restore();
    }

private:
    static size_t index(const QTextFormat &format)
    {
        return size_t(format.intProperty(indexproperty));
    }
    std::vector<QImage> m_pictures;
    std::vector<std::function<void(QPainter &, const QPoint &)>> m_drawings;
};

// A right column taken apart into what fills a plain QTextDocument:
// paragraphs, runs of text in their formats, and each tag as an object
// drawing its picture, so the copy lays out as tall as the column.
struct PlainText {
    struct Run {
        QString text;
        QTextCharFormat format;
    };
    struct Paragraph {
        QTextBlockFormat format;
        QTextCharFormat charformat;
        std::vector<Run> runs;
    };
    QFont font;
    qreal margin = 0;
    std::vector<QImage> pictures; // by the index in an object's format
    std::vector<Paragraph> paragraphs;
    qreal height = 0; // the column's text, laid out whole
    Contents column;
};

PlainText plaintext(const ScriptDocument *document)
{
    PlainText plain;
    plain.font = document->defaultFont();
    plain.margin = document->documentMargin();
    plain.height = document->size().height();
    plain.column = contents(document);
    std::map<qint64, int> indexes; // by picture
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        PlainText::Paragraph paragraph{block.blockFormat(), block.charFormat(), {}};
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().objectType() == QTextFormat::NoObject) {
                paragraph.runs.push_back({fragment.text(), fragment.charFormat()});
                continue;
            }
            for (int i = 0; i < fragment.length(); ++i) {
                const QImage picture = document->ObjectAtOffset(fragment.position() + i).Picture();
                const auto [known, added] =
                    indexes.emplace(picture.cacheKey(), int(plain.pictures.size()));
                if (added)
                    plain.pictures.push_back(picture);
                QTextCharFormat object = fragment.charFormat();
                object.setObjectType(Pictures::objecttype);
                object.setProperty(Pictures::indexproperty, known->second);
                paragraph.runs.push_back({QString(QChar::ObjectReplacementCharacter), object});
            }
        }
        plain.paragraphs.push_back(std::move(paragraph));
    }
    return plain;
}

// A plain copy for paper: laid out at a width in a font, with a format over
// all its text, its pictures drawn as the program prints them.
struct Paper {
    qreal width = 0;
    QFont font;
    QTextCharFormat format;
};

// Filled in one edit, so that the copy is laid out once.
void fill(QTextDocument *document, const PlainText &plain, const Paper *paper = nullptr)
{
    document->setUndoRedoEnabled(false);
    document->setDefaultFont(paper ? paper->font : plain.font);
    document->setDocumentMargin(plain.margin);
    if (paper)
        document->setTextWidth(paper->width);
    new Pictures(plain.pictures, paper ? Pictures::Drawn::AsDrawings : Pictures::Drawn::AsPixels,
                 document);
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    bool first = true;
    for (const PlainText::Paragraph &paragraph : plain.paragraphs) {
        if (first) {
            cursor.setBlockFormat(paragraph.format);
            cursor.setBlockCharFormat(paragraph.charformat);
            first = false;
        } else {
            cursor.insertBlock(paragraph.format, paragraph.charformat);
        }
        for (const PlainText::Run &run : paragraph.runs) {
            if (!paper) {
                cursor.insertText(run.text, run.format);
                continue;
            }
            QTextCharFormat format = run.format;
            format.merge(paper->format);
            cursor.insertText(run.text, format);
        }
    }
    cursor.endEditBlock();
}

// What a plain copy shows, counted as the column counts it.
Contents copycontents(const QTextDocument *copy)
{
    Contents found{copy->characterCount() - 1, 0};
    for (QTextBlock block = copy->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().objectType() == Pictures::objecttype)
                found.tags += it.fragment().length();
        }
    }
    return found;
}

// The right column of a window opened at the scale, as a plain copy.
PlainText plaincolumn(int scale, QSize *size)
{
    Opened source(scale);
    *size = source.window->WGMain->size();
    return plaintext(source.window->WGMain->scriptDocument());
}

// A bare QTextEdit set up as the column is, so that its text is as wide.
void likecolumn(QTextEdit *edit, QSize size)
{
    edit->setFrameShape(QFrame::NoFrame);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->resize(size);
}

QWidget *rightcolumn(docwin *window)
{
    return window->WGMain;
}

// The first left field in view.
QWidget *firstleftfield(docwin *window)
{
    if (window->mylfields().isEmpty())
        qFatal("no left field in view");
    return window->mylfields().first();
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
    void report(benchmark::State &state) const override { show(state, contents(window->script())); }
};

// A bare QTextEdit of the column's size holding a plain copy of it, tag
// pictures and all, checked to be as tall and to hold as many characters and
// tags.
class ScrollFloor : public Step
{
public:
    explicit ScrollFloor(int scale)
    {
        QSize size;
        const PlainText plain = plaincolumn(scale, &size);
        fill(edit.document(), plain);
        likecolumn(&edit, size);
        edit.show();
        laidout(&edit);
        if (qAbs(edit.document()->size().height() - plain.height) > plain.height / 100)
            qFatal("the copy is not as tall as the column");
        shown = copycontents(edit.document());
        check(shown, plain.column);
        focus(&edit, &edit);
        tomiddle(&edit);
    }
    void run() override { pagedownandup(&edit); }
    void report(benchmark::State &state) const override { show(state, shown); }
    QTextEdit edit;
    Contents shown;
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

// The file read and parsed by pugixml, and a bare QTextEdit of the column's
// size filled with a plain copy of the column (text, formats and tag
// pictures), shown and laid out to its first screen.
class OpenFloor : public Step
{
public:
    explicit OpenFloor(int scale) : path(script(scale).path), plain(plaincolumn(scale, &size))
    {
        undoes = true;
    }
    ~OpenFloor() override { after(); }
    void run() override
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(path));
        const QByteArray bytes = file.readAll();
        pugi::xml_document parsed;
        benchmark::DoNotOptimize(parsed.load_buffer(bytes.constData(), size_t(bytes.size())));
        edit = new QTextEdit;
        fill(edit->document(), plain);
        // The caret at the start, where a script opens: only the first
        // screen is laid out before the window shows.
        edit->moveCursor(QTextCursor::Start);
        likecolumn(edit, size);
        edit->show();
        firstview();
    }
    void after() override
    {
        delete edit;
        edit = nullptr;
        settle();
    }
    QString path;
    QSize size;
    PlainText plain;
    QTextEdit *edit = nullptr;
};

// ---------------------------------------------------------------------------
// An event dialog's OK on a clip: the SOT event of the first SOT tag past the
// middle of the script gets a new item length, written into its tag record
// as the dialog writes it (replaceevent, setRecord), and the window follows
// with its video time. Each run sets the other of two lengths.

// The event with the length, in the text form the record holds it.
QString withlength(const QString &event, const QString &length)
{
    const qsizetype from = event.indexOf(QLatin1String("<duration>"));
    const qsizetype to = event.indexOf(QLatin1String("</duration>"));
    if (from < 0 || to < from)
        qFatal("the clip has no item length");
    const qsizetype start = from + qsizetype(std::strlen("<duration>"));
    return event.left(start) + length + event.mid(to);
}

constexpr std::array<const char *, 2> itemlengths{"1:00", "2:00"};
constexpr int lengthsecondsapart = 60;

// The SOT tag, the index of its SOT event among the tag's events, and that
// event's text form.
struct ClipTag {
    VovuRudirObject tag;
    int index = -1;
    QString event;
};

ClipTag middlesot(docwin *window)
{
    ScriptDocument *script = window->script();
    for (const auto &placed : script->ObjectsInOrder(script->Length() / 2)) {
        const QList<scriptformat::BodyItem> items =
            scriptformat::readbody(XmlDocument::parse(placed.object.Attribute()).documentElement());
        int index = 0;
        for (const scriptformat::BodyItem &item : items) {
            if (item.kind != scriptformat::BodyItem::Record)
                continue;
            if (item.type == QLatin1String("SOT"))
                return {placed.object, index, item.record.toString()};
            ++index;
        }
    }
    qFatal("no SOT tag past the middle");
}

class RecordEdit : public OnWindow
{
public:
    explicit RecordEdit(int scale) : OnWindow(scale), clip(middlesot(window)) {}
    void run() override
    {
        const QString event =
            withlength(clip.event, QString::fromLatin1(itemlengths.at(runs++ % 2)));
        const int before = window->videosecs;
        if (clip.tag.Offset() < 0)
            qFatal("the tag left the script");
        const QString record =
            scriptformat::replaceevent(clip.tag.Attribute(), clip.index, clip.event, event);
        if (record.isEmpty())
            qFatal("the event was not found in its tag");
        clip.tag.document()->setRecord(clip.tag, record);
        settle();
        clip.event = event;
        if (runs > 1 && qAbs(window->videosecs - before) != lengthsecondsapart)
            qFatal("the video time did not follow the item length");
    }
    ClipTag clip;
    int runs = 0;
};

// The new tag record parsed by pugixml, the item lengths of its SOT and PKG
// events summed, and the sum shown in a timing line like the window's, in a
// label of its size and font.
class RecordEditFloor : public Step
{
public:
    explicit RecordEditFloor(int scale)
    {
        Opened source(scale);
        const ClipTag clip = middlesot(source.window);
        for (const char *length : itemlengths) {
            const QString event = withlength(clip.event, QString::fromLatin1(length));
            records.append(
                scriptformat::replaceevent(clip.tag.Attribute(), clip.index, clip.event, event));
        }
        shown.setGeometry(source.window->timing_dis->geometry());
        shown.setFont(source.window->timing_dis->font());
        shown.setAlignment(Qt::AlignCenter);
        shown.show();
        settle();
    }
    void run() override
    {
        const QByteArray bytes = records.at(runs++ % 2).toUtf8();
        pugi::xml_document parsed;
        if (!parsed.load_buffer(bytes.constData(), size_t(bytes.size())))
            qFatal("the record does not parse");
        long sum = 0;
        for (const pugi::xml_node event : parsed.document_element().children()) {
            const std::string_view type = event.child_value("type");
            if (type != "SOT" && type != "PKG")
                continue;
            int minutes = 0;
            int seconds = 0;
            if (std::sscanf(event.child("clip").child_value("duration"), "%d:%d", &minutes,
                            &seconds) == 2)
                sum += minutes * 60L + seconds;
        }
        shown.setText(timing::timingline(10000, QStringLiteral("00:50"), 200,
                                         timing::timetext(int(sum)), int(sum) + 50));
        settle();
    }
    QStringList records;
    QLabel shown;
    int runs = 0;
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

// Printing goes to a PDF file on US Letter with quarter-inch margins.
PrinterSetup printsetup(int scale)
{
    PrinterSetup setup;
    setup.pagelayout = QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                   QMarginsF(18, 18, 18, 18), QPageLayout::Point);
    setup.outputfile = script(scale).path + QStringLiteral(".pdf");
    return setup;
}

std::unique_ptr<QtPrintSurface> printsurface(const PrinterSetup &setup)
{
    auto surface = std::make_unique<QtPrintSurface>(QtPrinting::printerfor(setup));
    if (!surface->isActive())
        qFatal("the PDF file could not be started");
    return surface;
}

// What a print puts on paper: its pages, and the lines of the right column
// that show text or a picture.
struct Printed {
    int pages = 1;
    int lines = 0;
    bool operator==(const Printed &) const = default;
};

void show(benchmark::State &state, const Printed &result)
{
    state.counters["pages"] = result.pages;
    state.counters["lines"] = result.lines;
}

// A PDF file that counts what a print puts on it: its pages, and the lines of
// the right column, told from the header, the footer and the left column by
// where they stand.
class CountingSurface : public QtPrintSurface
{
public:
    CountingSurface(const PrinterSetup &setup, int rightx, int footertop)
        : QtPrintSurface(QtPrinting::printerfor(setup)), rightx(rightx), footertop(footertop)
    {
    }
    void DrawString(const QString &text, int x, int baseline, int wrapwidth,
                    Qt::LayoutDirection direction, const PrintGlyphs *glyphs) override
    {
        QtPrintSurface::DrawString(text, x, baseline, wrapwidth, direction, glyphs);
        count(x, baseline);
    }
    void DrawPicture(const PrintPicture &picture, int x, int y) override
    {
        QtPrintSurface::DrawPicture(picture, x, y);
        count(x, y + TextAscent()); // a picture of the column stands on its line's baseline
    }
    void NextPage() override
    {
        QtPrintSurface::NextPage();
        ++printed.pages;
        pagestarts.push_back(printed.lines);
        last = -1;
    }
    Printed printed;
    // How many lines of the column were printed before each page but the first.
    std::vector<int> pagestarts;

private:
    void count(int x, int baseline)
    {
        if (x < rightx || baseline >= footertop || baseline == last)
            return;
        ++printed.lines;
        last = baseline;
    }
    int rightx;
    int footertop;
    int last = -1; // the baseline of the line counted last on the page
};

// Both columns, double-spaced.
void printwindow(docwin *window, const PrinterSetup &setup, PrintSurface &surface)
{
    const PrintSource source{window->Title(),
                             QStringLiteral("Words:10000"),
                             window->WindowSplitter1->Left(),
                             ViewType::Normal,
                             window->WGMain,
                             window->filepath()};
    PrintRun(source, setup, surface, 2, QDateTime::currentDateTime()).run();
}

// Print: both columns, double-spaced, to the PDF file.
class Print : public OnWindow
{
public:
    explicit Print(int scale) : OnWindow(scale), setup(printsetup(scale)) {}
    void run() override { printwindow(window, setup, *printsurface(setup)); }
    PrinterSetup setup;
};

// The right column alone: a plain copy at the print width in the bold print
// font, its tag pictures drawn as the program prints them, each line drawn where
// that one layout put it, double-spaced, on the same kind of PDF file. Its
// pages start with the lines the program's do (the program moves a line to
// the next page to keep a tag beside its left-column content), learnt from
// a print of the program in its setup, which also checks that it prints as
// many pages and lines of the column as the program.
class PrintFloor : public OnWindow
{
public:
    explicit PrintFloor(int scale)
        : OnWindow(scale), setup(printsetup(scale)), left(window->WindowSplitter1->Left()),
          plain(plaintext(window->script()))
    {
        paper.width = setup.PrintableWidth() - left - 15;
        paper.font.setFamily(window->WGMain->TextFont());
        paper.font.setPixelSize(window->WGMain->TextSize());
        paper.font.setBold(true);
        paper.format.setFontFamilies({paper.font.family()});
        paper.format.setProperty(QTextFormat::FontPixelSize, paper.font.pixelSize());
        paper.format.setFontWeight(QFont::Bold);
        // The right column starts 10 points right of the columns' edge, the
        // footer band 50 points above the page's end.
        CountingSurface counted(setup, left + 10, setup.PrintableHeight() - 50);
        printwindow(window, setup, counted);
        program = counted.printed;
        // The first run, on one long page, lays the copy out and finds its
        // lines; the pages then start at the same lines as the program's.
        run();
        const std::vector<int> shown = showing();
        for (const int start : counted.pagestarts) {
            if (size_t(start) < shown.size())
                breaks.push_back(shown.at(size_t(start)));
        }
        run();
        const Printed floor{pages, int(showing().size())};
        if (!(floor == program))
            qFatal("the floor prints %d pages and %d lines, the program %d and %d", floor.pages,
                   floor.lines, program.pages, program.lines);
    }
    void run() override
    {
        const std::unique_ptr<QPrinter> printer = QtPrinting::printerfor(setup);
        QPainter painter;
        if (!painter.begin(printer.get()))
            qFatal("the PDF file could not be started");
        const qreal points = printer->resolution() / 72.0;
        painter.scale(points, points);
        painter.setRenderHint(QPainter::LosslessImageRendering);
        copy = std::make_unique<QTextDocument>();
        fill(copy.get(), plain, &paper);
        copy->documentLayout()->blockBoundingRect(copy->lastBlock());
        const int advance = 2 * qCeil(QFontMetricsF(paper.font).lineSpacing());
        const int top = 81;
        int baseline = top;
        pages = 1;
        int index = 0; // of the line in the whole copy
        auto nextbreak = breaks.cbegin();
        for (QTextBlock block = copy->begin(); block.isValid(); block = block.next()) {
            const QTextLayout *lines = block.layout();
            for (int i = 0; i < lines->lineCount(); ++i, ++index) {
                const bool breakshere = nextbreak != breaks.cend() && *nextbreak == index;
                nextbreak += breakshere ? 1 : 0;
                if (breakshere) {
                    printer->newPage();
                    ++pages;
                    baseline = top;
                }
                const QTextLine line = lines->lineAt(i);
                line.draw(&painter, QPointF(left + 10, baseline - line.ascent() - line.y()));
                baseline += qMax(advance, qCeil(line.ascent()));
            }
        }
    }
    void report(benchmark::State &state) const override
    {
        show(state, Printed{pages, int(showing().size())});
    }

private:
    // The indexes of the copy's lines that show something, in the last run.
    std::vector<int> showing() const
    {
        std::vector<int> found;
        int index = 0;
        for (QTextBlock block = copy->begin(); block.isValid(); block = block.next()) {
            const QTextLayout *lines = block.layout();
            const QString paragraph = block.text();
            for (int i = 0; i < lines->lineCount(); ++i, ++index) {
                const QTextLine line = lines->lineAt(i);
                const QStringView text =
                    QStringView(paragraph).mid(line.textStart(), line.textLength());
                if (std::any_of(text.begin(), text.end(),
                                [](QChar c) { return c != QChar::LineSeparator; }))
                    found.push_back(index);
            }
        }
        return found;
    }

    PrinterSetup setup;
    int left;
    Paper paper;
    PlainText plain;
    std::unique_ptr<QTextDocument> copy;
    std::vector<int> breaks; // the lines the program starts its pages but the first with
    int pages = 0;
    Printed program;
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

// ---------------------------------------------------------------------------
// Spell check: the check step's pass from the start of a script to "No
// misspelled words left.", once the user has ignored every misspelled word
// (in the first check, made before the runs). The floor is Enchant checking
// the same words, with the same words ignored.

const QString spelllanguage = QStringLiteral("en");

class SpellPass : public OnWindow
{
public:
    explicit SpellPass(int scale) : OnWindow(scale)
    {
        scriptglobals::spprefdict = spelllanguage;
        Spellwin::spellcheck(window);
        drawer = Spellwin::instance();
        if (!drawer->spell->hasdictionary())
            qFatal("no spelling dictionary for %s", qPrintable(spelllanguage));
        while (!drawer->currentword.isEmpty())
            drawer->IgnoreButton_Action();
        settle();
    }
    ~SpellPass() override
    {
        if (drawer)
            drawer->close();
    }
    void run() override
    {
        drawer->offset = 0;
        drawer->checkon();
        if (!drawer->currentword.isEmpty())
            qFatal("the check stopped at an ignored word");
    }
    QPointer<Spellwin> drawer;
};

class SpellPassFloor : public Step
{
public:
    explicit SpellPassFloor(int scale)
    {
        checker.setlanguage(spelllanguage);
        if (!checker.hasdictionary())
            qFatal("no spelling dictionary for %s", qPrintable(spelllanguage));
        Opened source(scale);
        const QString text = source.window->WGMain->Text();
        SpellWords found(text, 0);
        for (SpellWord word = found.next(); word.isValid(); word = found.next())
            words.append(text.mid(word.start, word.length));
        for (const QString &word : std::as_const(words)) {
            if (!checker.check(word))
                checker.ignoreWord(word);
        }
    }
    void run() override
    {
        for (const QString &word : std::as_const(words)) {
            if (!checker.check(word))
                qFatal("an ignored word was flagged");
        }
    }
    EnchantSpellChecker checker;
    QStringList words;
};

// ---------------------------------------------------------------------------
// The whole script selected, copied and pasted over itself: it replaces
// every tag at once. At the scales of a long script too.

class PasteAll : public OnWindow
{
public:
    explicit PasteAll(int scale) : OnWindow(scale)
    {
        focus(window, window->WGMain);
        window->WGMain->SelectAll();
        window->_EditCopy_Action();
        settle();
    }
    void run() override
    {
        const int edits = window->WGMain->document()->revision();
        window->WGMain->SelectAll();
        window->_EditPaste_Action();
        settle();
        if (window->WGMain->document()->revision() == edits)
            qFatal("nothing was pasted");
    }
    void report(benchmark::State &state) const override
    {
        // Left fields, one a tag in view.
        state.counters["fields"] = double(window->mylfields().size());
        show(state, contents(window->script()));
    }
};

// A tag record's type word as the program finds it: its first type element,
// at any depth.
std::string_view typeword(const pugi::xml_node &record)
{
    return record
        .find_node([](const pugi::xml_node &node) { return std::strcmp(node.name(), "type") == 0; })
        .child_value();
}

// A record written out as the XML text an object keeps.
struct RecordText : pugi::xml_writer {
    void write(const void *data, size_t size) override
    {
        text.append(static_cast<const char *>(data), size);
    }
    std::string text;
};

// The program's clipboard XML read by pugixml and put over the whole text of
// a script document in a bare QTextEdit, in one edit block: runs as text,
// each tag record as an object of the document with its record and the
// picture the program gives its kind, the paragraph of a tag the program
// centres centred, with the line end the program puts after it. Its setup
// checks that it leaves as many characters and tags as the program's paste.
class PasteAllFloor : public Step
{
public:
    explicit PasteAllFloor(int scale)
    {
        PasteAll source(scale);
        const ScriptDocument *column = source.window->script();
        for (const auto &placed : column->ObjectsInOrder()) {
            const QByteArray record = placed.object.Attribute().toUtf8();
            pugi::xml_document parsed;
            parsed.load_buffer(record.constData(), size_t(record.size()));
            const bool centred =
                column->findBlock(placed.position).blockFormat().alignment() & Qt::AlignHCenter;
            kinds.emplace(typeword(parsed), Kind{placed.object.Picture(), centred});
        }
        source.run();
        program = contents(column);
        document.setDefaultFont(column->defaultFont());
        edit.setDocument(&document);
        likecolumn(&edit, source.window->WGMain->size());
        edit.show();
        focus(&edit, &edit);
        run();
        laidout(&edit);
        check(contents(&document), program);
    }
    void run() override
    {
        const QByteArray xml =
            QGuiApplication::clipboard()->mimeData()->data(FileTypes::scriptMimeType);
        pugi::xml_document parsed;
        if (!parsed.load_buffer(xml.constData(), size_t(xml.size()),
                                pugi::parse_default | pugi::parse_ws_pcdata))
            qFatal("the clipboard holds no XML");
        QTextCursor cursor(&document);
        cursor.beginEditBlock();
        cursor.select(QTextCursor::Document);
        cursor.removeSelectedText();
        bool aftercentred = false;
        for (const pugi::xml_node item : parsed.document_element().children()) {
            if (item.type() != pugi::node_element)
                continue;
            if (std::strcmp(item.name(), "tarvotext") == 0) {
                std::string_view text = item.child_value("text");
                if (aftercentred && text.starts_with('\n'))
                    text.remove_prefix(1);
                cursor.insertText(QString::fromUtf8(text.data(), qsizetype(text.size())));
                aftercentred = false;
                continue;
            }
            const auto found = kinds.find(typeword(item));
            if (found == kinds.end())
                qFatal("a tag of a kind the column does not show");
            const Kind &kind = found->second;
            if (kind.centred)
                cursor.mergeBlockFormat(centre);
            RecordText record;
            item.print(record, "", pugi::format_raw);
            document.InsertObject(cursor, kind.picture)
                .setAttribute(QString::fromStdString(record.text));
            if (kind.centred)
                cursor.insertBlock(left);
            aftercentred = kind.centred;
        }
        cursor.endEditBlock();
        edit.setTextCursor(cursor);
        settle();
    }
    void report(benchmark::State &state) const override { show(state, contents(&document)); }

private:
    struct Kind {
        QImage picture;
        bool centred = false;
    };
    std::map<std::string, Kind, std::less<>> kinds; // by type word
    const QTextBlockFormat centre = ScriptDocument::ParagraphStyle(QStringLiteral("cent"));
    const QTextBlockFormat left = ScriptDocument::ParagraphStyle(QStringLiteral("left"));
    Contents program;
    ScriptDocument document;
    QTextEdit edit;
};

// The operations run as steps: a name, what makes it at a scale, and whether
// it is short enough to count its instructions.
struct Operation {
    std::string name;
    Maker make;
    bool short_;
    bool alsolarge = false; // also at the largest scale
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
        {"scroll_floor", [](int s) { return std::make_unique<ScrollFloor>(s); }, true},
        {"insert", [](int s) { return std::make_unique<Insert>(s); }, true},
        {"insert_floor", floorof<InsertFloor>(rightcolumn), true},
        {"open", [](int s) { return std::make_unique<Open>(s); }, false},
        {"open_floor", [](int s) { return std::make_unique<OpenFloor>(s); }, false},
        {"save", [](int s) { return std::make_unique<Save>(s); }, false},
        {"save_floor", [](int s) { return std::make_unique<SaveFloor>(s); }, false},
        {"spell", [](int s) { return std::make_unique<SpellPass>(s); }, false, true},
        {"spell_floor", [](int s) { return std::make_unique<SpellPassFloor>(s); }, false, true},
        {"print", [](int s) { return std::make_unique<Print>(s); }, false},
        {"print_floor", [](int s) { return std::make_unique<PrintFloor>(s); }, false},
        {"pasteall", [](int s) { return std::make_unique<PasteAll>(s); }, false, true},
        {"pasteall_floor", [](int s) { return std::make_unique<PasteAllFloor>(s); }, false, true},
        {"recordedit", [](int s) { return std::make_unique<RecordEdit>(s); }, true, true},
        {"recordedit_floor", [](int s) { return std::make_unique<RecordEditFloor>(s); }, true,
         true},
    };
    return all;
}

void sizes(benchmark::internal::Benchmark *step)
{
    step->ArgName("scale")->Unit(benchmark::kMillisecond);
    for (const int scale : scales)
        step->Arg(scale);
}

void largersizes(benchmark::internal::Benchmark *step)
{
    sizes(step);
    step->Arg(largescale);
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
            step->report(state);
        })->Apply(operation.alsolarge ? largersizes : sizes);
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

#include "bench_userwaits.moc"
