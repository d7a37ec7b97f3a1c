// libFuzzer target for a document window holding an opened script. The bytes
// are read as opening a file reads them, into a window that is then shown
// offscreen, so the layout pass gives each event tag in view its left field
// and draws its event boxes, as it does on the screen. The column is then
// scrolled page by page to the end, each field stores itself, and the script
// is written as saving writes it: the text must parse again.
#include "fuzzapp.h"

#include "editor/columnreader.h"
#include "editor/docwin.h"
#include "editor/qzwg.h"
#include "editor/scriptfiles.h"
#include "platform/xmldom.h"
#include "shell/foundation/scriptglobals.h"
#include "videocolumn/leftfield.h"

#include <QApplication>
#include <QScrollBar>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    startfuzzapplication<QApplication>("fuzz_window");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<XmlDocument> document = parsefuzzinput(data, size);
    if (!document)
        return 0;
    auto *window = new docwin;
    scriptglobals::renderdocument(scriptformat::readbody(document->documentElement()),
                                  window->WGMain);
    window->show();
    QScrollBar *scroll = window->WGMain->verticalScrollBar();
    for (int page = 0; page < 50 && scroll->value() < scroll->maximum(); ++page)
        scroll->setValue(scroll->value() + scroll->pageStep());
    // Each field writes what it shows into its tag's record at a keystroke.
    for (leftfield *field : std::as_const(window->mylfields))
        field->puttext(QStringLiteral("x"));

    try {
        XmlDocument::parse(scriptglobals::rendertobuffer(window));
    } catch (const XmlException &) {
        std::abort();
    }
    window->script()->setModified(false);
    delete window;
    settlefuzzapplication();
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
