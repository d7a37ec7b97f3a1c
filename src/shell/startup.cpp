#include "shell/startup.h"

#include "platform/fontsubstitutes.h"
#include "prompter/prompter.h"
#include "shell/app.h"
#include "shell/filetypes.h"

#include <QDir>

int startapplication(int argc, char *argv[])
{
    _InitFileTypes();
    App app(argc, argv);
    FontSubstitutes::install();
    prompter::install();
    // Scripts named on the command line are opened as the system's
    // open-document requests would be.
    QStringList scripts;
    for (const QString &argument : app.arguments().mid(1))
        scripts.append(QDir::current().absoluteFilePath(argument));
    return app.run(scripts);
}
