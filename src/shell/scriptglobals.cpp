#include "shell/scriptglobals.h"

#include "platform/debuglog.h"
#include "platform/folders.h"
#include "prompter/promptglobals.h"
#include "shell/realeasyprefs.h"

#include <QLocale>

namespace scriptglobals {

void loadprefs()
{
    using namespace REALEasyPrefs;
    InitPrefFile(QStringLiteral("TarvoScript.ini"));
    deffont = GetPrefString(QStringLiteral("DefaultFont"), QStringLiteral("Geneva"));
    deffontsize = GetPrefNumber(QStringLiteral("DefaultFontSize"), 16);
    defclipfolder = GetPrefFolderItem(QStringLiteral("DefaultClipFolder"), Folders::desktopFolder());
    defscriptfolder =
        GetPrefFolderItem(QStringLiteral("DefaultScriptFolder"), Folders::documentsFolder());
    defscriptdirection = GetPrefNumber(QStringLiteral("DefaultScriptDirection"), 0);
    defwpm = GetPrefNumber(QStringLiteral("DefaultWPM"), 200);
    wpm = defwpm;
    spdictionarylist = GetPrefString(
        QStringLiteral("spdictionarylist"),
        QStringLiteral("en;English,es;Spanish,fr;French,de;German,it;Italian,nl;Dutch,"
                       "sv;Swedish,pt;Portugese"));
    spprefdict = GetPrefString(QStringLiteral("spPrefDict"), QStringLiteral("en"));
    PromptGlobals::mymoves =
        GetPrefString(QStringLiteral("My Speed Moves"), QStringLiteral("0,1,1,1,1,2,3,4,5,6,7"));
    PromptGlobals::mydelays = GetPrefString(QStringLiteral("My Speed Delays"),
                                            QStringLiteral("0,10000,5000,2500,0,0,0,0,0,0,0"));
}

void consoleit(int level, const QString &message)
{
    if (level >= debuglevl)
        return;
    consoledt = QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    DebugLog::write(locale.toString(consoledt.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                    locale.toString(consoledt.time(), QLocale::LongFormat) +
                    QStringLiteral(" [TARVO SCRIPT] ") + message);
}

} // namespace scriptglobals
