// libFuzzer target for a document window holding an opened script. The bytes
// are read as opening a file reads them, into a window shown offscreen and
// emptied of the input before, so the layout pass gives each event tag in view its left field
// and draws its event boxes, as it does on the screen. The column is then
// scrolled page by page to the end, each field stores itself, and the script
// is written as saving writes it: the text must parse again. Then the same
// bytes, put on the clipboard as a copy puts a script's selection there, are
// pasted into the left field of a window that holds one event tag; the script
// with what the field stored must again write text that parses.
#include "fuzzapp.h"

#include "editor/docwin.h"
#include "editor/qzwg.h"
#include "editor/scriptfiles.h"
#include "foundation/filetypes.h"
#include "foundation/scriptglobals.h"
#include "platform/xmldom.h"
#include "script/scriptreader.h"
#include "textcontrol/vovurudirinsert.h"
#include "videocolumn/leftfield.h"
#include "windowing/windowlist.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QScrollBar>
#include <QTextCursor>
#include <cstdlib>

namespace {

// The script writes text that parses.
void checkwrites(docwin *window)
{
    try {
        XmlDocument::parse(scriptglobals::rendertobuffer(window));
    } catch (const XmlException &) {
        std::abort();
    }
}

// The window every input is opened into: one for the whole run, emptied
// before each input, as building a window for each took most of the time.
docwin *openwindow = nullptr;

void openinwindow(const XmlDocument &document)
{
    if (!openwindow) {
        openwindow = new docwin;
        openwindow->show();
    }
    docwin *window = openwindow;
    QTextCursor all(window->script());
    all.select(QTextCursor::Document);
    all.removeSelectedText();
    QTextCursor end(window->script());
    end.movePosition(QTextCursor::End);
    scriptglobals::renderdocument(scriptformat::readbody(document.documentElement()), end);
    QScrollBar *scroll = window->WGMain->verticalScrollBar();
    scroll->setValue(0);
    for (int page = 0; page < 50 && scroll->value() < scroll->maximum(); ++page)
        scroll->setValue(scroll->value() + scroll->pageStep());
    // Each field writes what it shows into its tag's record at a keystroke.
    const QList<leftfield *> fields = window->mylfields();
    for (leftfield *field : fields) {
        if (field->isVisible())
            field->puttext(QStringLiteral("x"));
    }

    checkwrites(window);
    window->script()->clearUndoRedoStacks();
    window->script()->setModified(false);
    settlefuzzapplication();
}

// The window with one FONT tag that every input is pasted into: one for the
// whole run, left open at exit as the application is.
docwin *pastewindow = nullptr;

void makepastewindow()
{
    pastewindow = new docwin;
    scriptglobals::doinsertr(pastewindow, QStringLiteral("Font"), pastewindow->WGMain, QString());
    pastewindow->script()->clearUndoRedoStacks();
    pastewindow->script()->setModified(false);
}

// Pastes the bytes into the left field through Edit > Paste, as the user
// does with the field focused; their clipboard XML under the script type,
// and their text as plain text, pasted when it is no clipboard XML. The tag
// then gets back the record it had, with no history, so the window does not
// grow from one input to the next.
void pasteintoleftfield(const uint8_t *data, size_t size)
{
    docwin *window = pastewindow;
    WindowList::show(window);
    for (int turn = 0; turn < 100 && !window->isActiveWindow(); ++turn)
        settlefuzzapplication();
    leftfield *field = window->mylfields().value(0);
    if (!field)
        std::abort(); // the layout pass gave the tag no field
    field->setFocus(Qt::OtherFocusReason);
    settlefuzzapplication();
    if (window->curselfield != field)
        std::abort(); // Paste would have no target

    const VovuRudirObject tag = window->WGMain->GetObject(0);
    const QString record = tag.Attribute();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    auto *clip = new QMimeData;
    clip->setData(FileTypes::scriptMimeType, bytes);
    clip->setText(QString::fromUtf8(bytes));
    QGuiApplication::clipboard()->setMimeData(clip);
    window->_EditPaste_Action();
    settlefuzzapplication();
    if (window->WGMain->GetObjectCount() != 1)
        std::abort(); // a paste into a left field changed the right column
    checkwrites(window);

    window->script()->setRecord(tag, record);
    window->script()->clearUndoRedoStacks();
    window->script()->setModified(false);
    settlefuzzapplication();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    startfuzzapplication<QApplication>("fuzz_window");
    makepastewindow();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (const std::optional<XmlDocument> document = parsefuzzinput(data, size))
        openinwindow(*document);
    pasteintoleftfield(data, size);
    return 0;
}

// Fontconfig keeps the patterns of the fallback fonts it resolves, and Qt's
// font engines keep their FreeType faces and HarfBuzz tables until the
// process ends; those are caches, bounded by the fonts installed.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:QFontconfigDatabase\nleak:QFreetypeFace\n"
           "leak:libfreetype.so\nleak:libharfbuzz.so\nleak:libQt6Gui.so\n";
}
