#include "shell/startup.h"

#include "platform/fontsubstitutes.h"
#include "script/tagpictures.h"
#include "shell/filetypes.h"
#include "shell/scriptglobals.h"

#include <QApplication>

int startapplication(int argc, char *argv[])
{
    _InitFileTypes();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvo Script"));
    FontSubstitutes::install();
    scriptglobals::loadprefs();
    scriptglobals::buildtagpics();
    return 0;
}
