#include "shell/app.h"

#include "editor/docwin.h"
#include "editor/editorservices.h"
#include "editor/scriptfiles.h"
#include "editor/spellwin.h"
#include "foundation/scriptglobals.h"
#include "platform/debuglog.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "platform/mediaservices.h"
#include "platform/pngiconstyle.h"
#include "script/eventboxes.h"
#include "script/tagpictures.h"
#include "shell/helpwin.h"
#include "shell/prefswin.h"
#include "shell/splashwin.h"
#include "windowing/pictures.h"
#include "windowing/windowlist.h"

#include <QIcon>
#include <QPixmap>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QStyle>

#include <utility>

App::App(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Tarvo Script"));
    setApplicationVersion(QStringLiteral(TARVO_VERSION));
    setDesktopFileName(QStringLiteral("tarvoscript"));
    setStyle(new PngIconStyle);
    // One ready picture: a lookup in the icon theme cost a fifth of the
    // start, and a file QIcon reads itself has every image format plugin
    // loaded to probe it.
    setWindowIcon(QPixmap::fromImage(appicon()));
    _ApplicationAddMenuHandlers();
    editorservices::setspellchecker(&Spellwin::spellcheck);
    connect(this, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        if (s == Qt::ApplicationActive)
            Event_Activate();
    });
}

bool App::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        DebugLog::write(QStringLiteral("Event handler failed: ") + QString::fromUtf8(e.what()));
    } catch (...) {
        DebugLog::write(QStringLiteral("Event handler failed"));
    }
    return false;
}

int App::run(const QStringList &scripts)
{
    launch(scripts);
    return exec();
}

void App::launch(const QStringList &scripts)
{
    // Scripts handed over while the start-up step shows a message wait, and
    // open after the launch's own, so no box opens inside that message.
    {
        const QScopedValueRollback starting(m_opening, true);
        Event_Open();
    }
    m_handedover = scripts + m_handedover;
    openhandedover({});
    // A headless or window-manager-less session never activates an
    // application that has no window, so the launch raises it itself.
    Event_Activate();
}

void App::Event_Open()
{
    scriptglobals::appstartup();
}

void App::Event_OpenDocument(const QStringList &paths)
{
    scriptglobals::loadscripts(paths);
}

void App::Event_Activate()
{
    if (WindowList::instance().count() != 0)
        return;
    newdoc();
}

void App::openhandedover(const QStringList &scripts)
{
    m_handedover += scripts;
    if (m_opening)
        return;
    m_opening = true;
    const auto done = qScopeGuard([this] { m_opening = false; });
    while (!m_handedover.isEmpty())
        Event_OpenDocument(std::exchange(m_handedover, {}));
}

void App::Event_Reopen(const QStringList &scripts)
{
    openhandedover(scripts);
    if (m_opening)
        return; // the launch that is opening scripts finishes the job
    Event_Activate();
    if (QWidget *front = WindowList::instance().front())
        WindowList::show(front);
}

void App::newdoc()
{
    scriptglobals::newdoc();
}

void App::openscript()
{
    scriptglobals::openscript();
}

void App::openimport()
{
    scriptglobals::openimport();
}

void App::showabout()
{
    SplashWin::showwindow();
}

void App::showhelp()
{
    helpwin::showwindow();
}

void App::showprefs()
{
    PrefsWin::showwindow();
}

namespace scriptglobals {

void appstartup()
{
    if (!MediaServices::QuickTimePresentMBS()) {
        Dialogs::current().msgBox(QStringLiteral(
            "QuickTime is not installed on this computer and is required for Tarvo to perform "
            "some functions. Please install and relaunch Tarvo."));
    }
    loadprefs();
    setnoteicon([] {
        return QApplication::style()
            ->standardIcon(QStyle::SP_MessageBoxInformation)
            .pixmap(32, 32)
            .toImage();
    });
    // The open and import dialogs start in the scripts' folder, never in the
    // program's own.
    lastdirectory = defscriptfolder.isEmpty() ? Folders::documentsFolder() : defscriptfolder;
}

} // namespace scriptglobals
