#pragma once

#include <QString>
#include <QStringList>

// The program's command line, read before Qt starts, so that --help and
// --version answer on a terminal without a display and before any window.
// The desktop entry passes only file names (%F), which never start with
// "-"; a script whose name does is named after "--".
namespace CommandLine {

enum class Action {
    Run,     // start the program with the scripts
    Help,    // print helptext() on standard output and end with status 0
    Version, // print versiontext() on standard output and end with status 0
    Refuse,  // print error on standard error and end with refusedStatus
};

// The status of a launch refused for an unknown option (a usage error).
constexpr int refusedStatus = 2;

struct Parsed {
    Action action = Action::Run;
    // The scripts named, as given (relative to the current folder or
    // absolute), in order; those after "--" too.
    QStringList scripts;
    // --debug-stderr was given (before "--").
    bool debugStderr = false;
    // How many of the arguments, the program's name first, Qt may read: those
    // before "--", so a script after it is never taken for a Qt option.
    int qtArgumentCount = 0;
    // For Refuse: the lines for standard error, each ended by a line end.
    QString error;
};

// Reads the arguments, the program's name first. The first of --help (or
// -h), --version and an unknown option decides; Qt's own options (-platform,
// -style, -display and the others) and their values are let through for Qt.
Parsed parse(const QStringList &arguments);

// The texts printed, each ended by a line end.
QString helptext();
QString versiontext();

} // namespace CommandLine
