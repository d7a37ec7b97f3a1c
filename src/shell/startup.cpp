#include "shell/startup.h"

#include "platform/debuglog.h"
#include "platform/fontsubstitutes.h"
#include "platform/singleinstance.h"
#include "shell/app.h"
#include "shell/filetypes.h"

#include <QDir>

#include <cstdlib>

namespace
{

// Qt's own warnings belong in the debug log too, not on the terminal.
void qtmessage(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    DebugLog::write(QStringLiteral("Qt: ") + message);
    if (type == QtFatalMsg)
        std::abort();
}

bool stderrasked(QStringList &arguments)
{
    const QByteArray variable = qgetenv(DebugLog::stderrVariable);
    const bool byswitch = arguments.removeAll(DebugLog::stderrSwitch) > 0;
    return byswitch || (!variable.isEmpty() && variable != "0");
}

} // namespace

int startapplication(int argc, char *argv[])
{
    qInstallMessageHandler(qtmessage);
    _InitFileTypes();
    App app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    DebugLog::setEchoToStderr(stderrasked(arguments));
    FontSubstitutes::install();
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
