/*
 * Splits the program's arguments into the scripts to open and one action, passing over the options
 * Qt reads itself. parse walks the arguments from index 1. A plain word or a lone "-" is a script,
 * and "--" ends the options. The first help, version or unknown option fixes the action; any
 * option after that is not examined, though scripts and "--" are still collected. qtArgumentCount
 * marks how many leading arguments are left for Qt, and helptext and versiontext give the output
 * of the Help and Version actions.
 */
#include "shell/commandline.h"

#include "platform/debuglog.h"

namespace CommandLine {

namespace {

// Besides standing alone, it decides how many dashes optionname strips: two when an argument
// begins with it, else one.
const QString endofoptions = QStringLiteral("--");

// The options that Qt reads itself (QGuiApplication, QApplication and the
// X11 platform), each with one dash or two: those followed by a value, and
// those that stand alone.
const QStringList &qtvalueoptions()
{
    // Written without "=", each of these takes the next argument as its value, which parse then
    // skips.
    static const QStringList names{
        QStringLiteral("platform"),
        QStringLiteral("platformpluginpath"),
        QStringLiteral("platformtheme"),
        QStringLiteral("plugin"),
        QStringLiteral("qwindowgeometry"),
        QStringLiteral("geometry"),
        QStringLiteral("qwindowtitle"),
        QStringLiteral("title"),
        QStringLiteral("qwindowicon"),
        QStringLiteral("icon"),
        QStringLiteral("style"),
        QStringLiteral("stylesheet"),
        QStringLiteral("session"),
        QStringLiteral("display"),
        QStringLiteral("name"),
        QStringLiteral("visual"),
        QStringLiteral("qmljsdebugger"),
    };
    return names;
}

const QStringList &qtflags()
{
    static const QStringList names{
        QStringLiteral("reverse"), QStringLiteral("widgetcount"), QStringLiteral("testability"),
        QStringLiteral("nograb"),  QStringLiteral("dograb"),      QStringLiteral("sync"),
        QStringLiteral("qdevel"),  QStringLiteral("qdebug"),
    };
    return names;
}

// The option's name without its dashes and any "=value".
QString optionname(const QString &argument)
{
    // For example "--style=fusion" gives "style", "-platform" gives "platform" and "-x=1" gives
    // "x".
    QString name = argument.mid(argument.startsWith(endofoptions) ? 2 : 1);
    const qsizetype equals = name.indexOf(QLatin1Char('='));
    return equals < 0 ? name : name.left(equals);
}

QString refusal(const QString &option)
{
    return QStringLiteral("tarvoscript: unknown option '%1'\n"
                          "To open a script of that name: tarvoscript -- %1\n"
                          "Try 'tarvoscript --help' for the options.\n")
        .arg(option);
}

} // namespace

Parsed parse(const QStringList &arguments)
{
    Parsed parsed;
    // Without "--" Qt is given every argument; with "--" at index i, only those before it, so Qt
    // never reads the scripts after it.
    parsed.qtArgumentCount = int(arguments.size());
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == endofoptions) {
            parsed.qtArgumentCount = int(i);
            // Every later argument is a script, even "-h" or a second "--".
            parsed.scripts += arguments.mid(i + 1);
            break;
        }
        // A lone "-" is no option: a file of that name.
        if (!argument.startsWith(QLatin1Char('-')) || argument.size() == 1) {
            parsed.scripts.append(argument);
            continue;
        }
        if (parsed.action != Action::Run)
            continue; // decided; the rest is only looked through for "--"
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            parsed.action = Action::Help;
        } else if (argument == QLatin1String("--version")) {
            parsed.action = Action::Version;
        } else if (argument == DebugLog::stderrSwitch) {
            parsed.debugStderr = true;
        } else if (qtflags().contains(optionname(argument)) &&
                   !argument.contains(QLatin1Char('='))) {
            // Qt's; it takes it out of the arguments itself.
        } else if (qtvalueoptions().contains(optionname(argument))) {
            // "-style fusion" skips "fusion", so it is not opened as a script, while
            // "-style=fusion" skips nothing; a value option given last moves i past the end and
            // ends the loop.
            if (!argument.contains(QLatin1Char('=')))
                ++i; // its value, which Qt takes with it
        } else {
            // Only the first unknown option is named, because the Run check above passes over
            // every option after it.
            parsed.action = Action::Refuse;
            parsed.error = refusal(argument);
        }
    }
    return parsed;
}

QString helptext()
{
    return QStringLiteral("Usage: tarvoscript [OPTION]... [--] [SCRIPT]...\n"
                          "Write two-column television scripts and prompt them.\n"
                          "\n"
                          "Opens each SCRIPT (a .tsc file) in a window of its own; with none, an\n"
                          "empty script. While the program runs, a later launch hands its scripts\n"
                          "to it and ends; one that the busy program leaves unanswered for 30\n"
                          "seconds opens nothing and ends with status 1.\n"
                          "\n"
                          "Options:\n"
                          "  -h, --help        show this help and exit\n"
                          "      --version     show the version and exit\n"
                          "      --debug-stderr\n"
                          "                    write the debug log to standard error as well\n"
                          "                    (as TARVOSCRIPT_DEBUG_STDERR=1 does)\n"
                          "  --                end of the options: every argument after it is a\n"
                          "                    script, also one whose name starts with \"-\"\n"
                          "\n"
                          "Qt's own options (-platform, -style, -display and the others) are\n"
                          "accepted too.\n");
}

QString versiontext()
{
    // TARVO_VERSION is joined to the text at compile time, so it must expand to a string literal.
    return QStringLiteral("Tarvo Script " TARVO_VERSION "\n");
}

} // namespace CommandLine
