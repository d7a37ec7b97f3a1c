#include "shell/startup.h"

#include "editor/editorservices.h"
#include "eventdialogs/eventdialogs.h"
#include "eventdialogs/moviewin.h"
#include "foundation/filetypes.h"
#include "platform/debuglog.h"
#include "platform/dialogs.h"
#include "platform/fontsubstitutes.h"
#include "platform/singleinstance.h"
#include "prompter/prompter.h"
#include "shell/app.h"
#include "shell/commandline.h"
#include "videocolumn/clippreview.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <vector>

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

// The debug log's echo on standard error, decided before Qt starts so its
// first messages already follow it.
bool stderrasked(const CommandLine::Parsed &commandline)
{
    const QByteArray variable = qgetenv(DebugLog::stderrVariable);
    return commandline.debugStderr || (!variable.isEmpty() && variable != "0");
}

// Prints a text whole, and says whether it reached the stream.
bool print(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream) ==
               size_t(bytes.size()) &&
           std::fflush(stream) == 0;
}

// The status of a launch that gave up waiting for the running program.
constexpr int busyStatus = 1;

// The running program took the connection but did not answer: it lives and
// is busy (or stuck). A second program beside it could let two windows
// write one file, so this launch ends, and says so on the terminal and on
// the screen, since a launch from a file manager has no terminal.
void toldbusy(bool scripts)
{
    const QString seconds = QString::number(SingleInstance::patience / 1000);
    const QString unopened = scripts ? QStringLiteral("; the scripts were not opened") : QString();
    print(stderr, QStringLiteral(
                      "tarvoscript: the running Tarvo Script has not answered for %1 seconds%2.\n")
                      .arg(seconds, unopened));
    Dialogs::Message busy;
    busy.icon = Dialogs::Icon::Caution;
    busy.title = QStringLiteral("Tarvo Script is busy");
    busy.message =
        QStringLiteral("Tarvo Script is running but has not answered for %1 seconds.").arg(seconds);
    busy.explanation = scripts ? QStringLiteral("It may be busy with a large script. The scripts "
                                                "you chose were not opened: open them again once "
                                                "it answers.")
                               : QStringLiteral("It may be busy with a large script.");
    Dialogs::current().messageDialog(busy);
}

} // namespace

int startapplication(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QFile::decodeName(argv[i]));
    // --help, --version and a mistyped option are answered here, on the
    // terminal: no display is needed for them, and no window shows.
    const CommandLine::Parsed commandline = CommandLine::parse(arguments);
    switch (commandline.action) {
    case CommandLine::Action::Help:
        return print(stdout, CommandLine::helptext()) ? 0 : 1;
    case CommandLine::Action::Version:
        return print(stdout, CommandLine::versiontext()) ? 0 : 1;
    case CommandLine::Action::Refuse:
        print(stderr, commandline.error);
        return CommandLine::refusedStatus;
    case CommandLine::Action::Run:
        break;
    }
    DebugLog::setEchoToStderr(stderrasked(commandline));
    qInstallMessageHandler(qtmessage);
    _InitFileTypes();
    // Qt reads only the arguments before "--": a script after it whose name
    // looks like one of Qt's options stays a script.
    int qtargc = commandline.qtArgumentCount;
    std::vector<char *> qtargv(argv, argv + qtargc);
    qtargv.push_back(nullptr);
    App app(qtargc, qtargv.data());
    QtDialogs::install();
    FontSubstitutes::install();
    EventDialogs::install();
    clippreview::setpreviewer(scriptglobals::openpreview);
    prompter::install();
    // Scripts named on the command line are opened as the system's
    // open-document requests would be.
    QStringList scripts;
    for (const QString &argument : commandline.scripts)
        scripts.append(QDir::current().absoluteFilePath(argument));
    // A program already running for this user opens the scripts instead, so
    // no two processes keep windows of the same file. Losing the race for
    // the socket to a launch at the same moment means handing over to it.
    SingleInstance instance;
    switch (instance.start(scripts)) {
    case SingleInstance::Start::HandedOver:
        return 0;
    case SingleInstance::Start::Busy:
        toldbusy(!scripts.isEmpty());
        return busyStatus;
    case SingleInstance::Start::Serving:
    case SingleInstance::Start::Alone:
        break;
    }
    QObject::connect(&instance, &SingleInstance::activated, &app, &App::Event_Reopen);
    return app.run(scripts);
}
