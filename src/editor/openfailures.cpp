/*
 * Builds the single error box for scripts that failed to open. Each failure becomes one line with
 * its absolute path and reason. One failure is named in the message; several are counted. Beyond
 * `listed` lines, the remainder goes to the details.
 */
#include "editor/openfailures.h"

#include <QFileInfo>

namespace OpenFailures {

namespace {

QString line(const OpenFailure &failure)
{
    // QFileInfo resolves a relative path against the current directory, so every line shows a full
    // path.
    return QStringLiteral("\"%1\": %2.")
        .arg(QFileInfo(failure.path).absoluteFilePath(), failure.reason);
}

} // namespace

Dialogs::Message message(const QList<OpenFailure> &failures)
{
    Dialogs::Message box;
    box.icon = Dialogs::Icon::Stop;
    box.title = QStringLiteral("Error Reading Script");
    // An empty list takes the several-files branch: the count reads 0 and the explanation is
    // empty.
    if (failures.size() == 1) {
        box.message = QStringLiteral("Error: Failed to open script file \"%1\".")
                          .arg(QFileInfo(failures.first().path).fileName());
        box.explanation = line(failures.first());
        return box;
    }
    box.message = QStringLiteral("Error: Failed to open %1 script files.").arg(failures.size());
    QStringList lines;
    for (const OpenFailure &failure : failures)
        lines.append(line(failure));
    // A box taller than the screen hides its button: a long list waits
    // behind Show Details, in a field that scrolls.
    if (lines.size() <= listed) {
        box.explanation = lines.join(QLatin1Char('\n'));
        return box;
    }
    // With 13 failures and listed at 10, the box shows 10 lines plus "... and 3 more", and the
    // details hold all 13.
    box.explanation =
        lines.first(listed).join(QLatin1Char('\n')) +
        QStringLiteral("\n... and %1 more, listed under Show Details.").arg(lines.size() - listed);
    box.details = lines.join(QLatin1Char('\n'));
    return box;
}

} // namespace OpenFailures
