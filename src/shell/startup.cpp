#include "shell/startup.h"

#include "editor/editorservices.h"
#include "eventdialogs/eventdialogs.h"
#include "eventdialogs/moviewin.h"
#include "platform/debuglog.h"
#include "platform/dialogs.h"
#include "platform/fontsubstitutes.h"
#include "platform/singleinstance.h"
#include "prompter/prompter.h"
#include "shell/app.h"
#include "shell/foundation/filetypes.h"
#include "videocolumn/clippreview.h"

#include <QDir>

#include <cstdio>
#include <cstdlib>

namespace {

// Qt's own warnings belong in the debug log too, not on the terminal. A
// fatal one (no display to show windows on) is the user's to see, with the
// few warnings that led to it.
void qtmessage(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    static QStringList recent;
    DebugLog::write(QStringLiteral("Qt: ") + message);
    recent.append(message);
    if (recent.size() > 4)
        recent.removeFirst();
    if (type != QtFatalMsg)
        return;
    if (!DebugLog::echoesToStderr()) {
        for (const QString &line : std::as_const(recent))
            std::fprintf(stderr, "tarvoscript: %s\n", qPrintable(line));
    }
    std::abort();
}

// Decided before Qt starts, so its first messages already follow it.
bool stderrasked(int argc, char *argv[])
{
    const QByteArray variable = qgetenv(DebugLog::stderrVariable);
    for (int i = 1; i < argc; ++i) {
        if (DebugLog::stderrSwitch == QLatin1String(argv[i]))
            return true;
    }
    return !variable.isEmpty() && variable != "0";
}

} // namespace

int startapplication(int argc, char *argv[])
{
    DebugLog::setEchoToStderr(stderrasked(argc, argv));
    qInstallMessageHandler(qtmessage);
    _InitFileTypes();
    App app(argc, argv);
    QtDialogs::install();
    QStringList arguments = app.arguments().mid(1);
    arguments.removeAll(DebugLog::stderrSwitch);
    FontSubstitutes::install();
    EventDialogs::install();
    clippreview::setpreviewer(scriptglobals::openpreview);
    prompter::install();
    // Scripts named on the command line are opened as the system's
    // open-document requests would be.
    QStringList scripts;
    for (const QString &argument : arguments)
        scripts.append(QDir::current().absoluteFilePath(argument));
    // A program already running for this user opens the scripts instead, so
    // no two processes keep windows of the same file. Losing the race for
    // the socket to a launch at the same moment means handing over to it.
    SingleInstance instance;
    if (instance.handoff(scripts) || (!instance.listen() && instance.handoff(scripts)))
        return 0;
    QObject::connect(&instance, &SingleInstance::activated, &app, &App::Event_Reopen);
    return app.run(scripts);
}
