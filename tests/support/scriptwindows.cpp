/*
 * Opens real script windows from script files written into a temporary folder and closes them
 * again. setUp prepares the program once, and begin and end bracket each test. open writes a
 * numbered script file, loads it as the user would, and keeps the window that comes to the front.
 * m_windows holds guarded pointers, so a window that is already gone is skipped when end closes
 * the windows.
 */
#include "support/scriptwindows.h"

#include "editor/docwin.h"
#include "editor/scriptfiles.h"
#include "foundation/scriptglobals.h"
#include "platform/folders.h"
#include "platform/fontsubstitutes.h"
#include "platform/keyboard.h"
#include "script/scriptformat.h"
#include "script/tagpictures.h"
#include "support/testfiles.h"
#include "windowing/windowlist.h"

void ScriptWindows::setUp()
{
    qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
    FontSubstitutes::install();
    Folders::setResourcesFolder(TARVO_RESOURCES_DIR);
    scriptglobals::loadprefs();
    scriptglobals::buildtagpics();
    Keyboard::setSource([] { return Qt::KeyboardModifiers(); });
}

void ScriptWindows::begin()
{
    m_dialogs = std::make_unique<FakeDialogs>();
}

void ScriptWindows::end()
{
    for (docwin *w : std::as_const(m_windows)) {
        if (w) {
            // The script is marked unmodified first, so each window closes unsaved.
            w->script()->setModified(false);
            w->close();
        }
    }
    for (docwin *w : std::as_const(m_windows))
        delete w;
    m_windows.clear();
    m_dialogs.reset();
}

docwin *ScriptWindows::open(const QString &body)
{
    // The file is numbered by the windows kept so far, so the first open writes script0.tsc and
    // the next one script1.tsc.
    const QString file = path(QStringLiteral("script%1.tsc").arg(m_windows.size()));
    TestFiles::write(file, (scriptformat::head + body + scriptformat::tail).toUtf8());
    scriptglobals::loadscript(file);
    auto *window = qobject_cast<docwin *>(WindowList::instance().front());
    // When the front window is no docwin, null is returned and nothing is kept.
    if (window)
        m_windows.append(window);
    return window;
}
