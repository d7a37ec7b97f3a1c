#include "shell/startup.h"

#include "shell/filetypes.h"
#include "shell/scriptglobals.h"

#include <QApplication>

int startapplication(int argc, char *argv[])
{
    _InitFileTypes();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvo Script"));
    scriptglobals::loadprefs();
    return 0;
}
