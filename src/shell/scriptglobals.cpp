/*
 * Reads TarvoScript.ini into the shared scriptglobals variables and the prompter's speed lists.
 * rangedpref and cleantext each read one value and fall back to its default, logging the refusal.
 * The two speed lists are checked together as one table. consoleit writes timestamped debug-log
 * lines.
 */
#include "shell/scriptglobals.h"

#include "platform/debuglog.h"
#include "platform/folders.h"
#include "prompter/promptglobals.h"
#include "shell/realeasyprefs.h"

#include <QLocale>

#include <algorithm>
#include <optional>

namespace scriptglobals {

namespace
{

// Both default lists have eleven fields, none negative, so they pass the check that stored lists
// must pass.
const QString defaultmoves = QStringLiteral("0,1,1,1,1,2,3,4,5,6,7");
const QString defaultdelays = QStringLiteral("0,10000,5000,2500,0,0,0,0,0,0,0");

void reject(const QString &key, const QString &value, const QString &taken)
{
    // Names the key, the refused text and the value used in its place.
    DebugLog::write(QStringLiteral("TarvoScript preferences: %1 \"%2\" is not valid; using %3")
                        .arg(key, value, taken));
}

// A whole number, written as the program writes them; nothing else.
std::optional<int> wholenumber(const QString &text)
{
    bool ok = false;
    // Spaces around the number pass. An empty field, a fraction such as "4.5" or a value beyond
    // int's range fails to convert and gives nullopt.
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

int rangedpref(const QString &key, int fallback, int lowest, int highest)
{
    // A missing key reads as the fallback's own digits, so it passes unlogged when the fallback
    // lies in range. Example: DefaultFontSize "200" against 6 to 96 is logged and gives 16.
    const QString text = REALEasyPrefs::GetPrefString(key, QString::number(fallback));
    const std::optional<int> value = wholenumber(text);
    if (value && *value >= lowest && *value <= highest)
        return *value;
    reject(key, text, QString::number(fallback));
    return fallback;
}

namespace
{

bool hascontrolcharacters(const QString &text)
{
    // Other_Control covers the C0 and C1 control characters, tab and line feed among them.
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.category() == QChar::Other_Control; });
}

QString cleantext(const QString &key, const QString &fallback)
{
    const QString text = REALEasyPrefs::GetPrefString(key, fallback);
    // An empty value is refused too, so a blank DefaultFont gives "Geneva".
    if (!text.isEmpty() && !hascontrolcharacters(text))
        return text;
    reject(key, text, fallback);
    return fallback;
}

// The prompter's speed lists: the same number of whole numbers, none negative.
bool speedlist(const QString &list, qsizetype *count)
{
    // split keeps empty fields, so "1,,2" or an empty list holds an empty field that fails
    // wholenumber. The count is set whether or not the check passes.
    const QStringList fields = list.split(QLatin1Char(','));
    *count = fields.size();
    return std::all_of(fields.begin(), fields.end(), [](const QString &field) {
        const std::optional<int> value = wholenumber(field);
        return value && *value >= 0;
    });
}

} // namespace

void loadprefs()
{
    using namespace REALEasyPrefs;
    // The file must be named before any Get call below reads from it.
    InitPrefFile(QStringLiteral("TarvoScript.ini"));
    deffont = cleantext(QStringLiteral("DefaultFont"), QStringLiteral("Geneva"));
    deffontsize = rangedpref(QStringLiteral("DefaultFontSize"), 16, minfontsize, maxfontsize);
    defclipfolder = GetPrefFolderItem(QStringLiteral("DefaultClipFolder"), Folders::desktopFolder());
    defscriptfolder =
        GetPrefFolderItem(QStringLiteral("DefaultScriptFolder"), Folders::documentsFolder());
    defscriptdirection = rangedpref(QStringLiteral("DefaultScriptDirection"), 0, 0, 1);
    defwpm = rangedpref(QStringLiteral("DefaultWPM"), 200, minwpm, maxwpm);
    wpm = defwpm;
    spdictionarylist =
        cleantext(QStringLiteral("spdictionarylist"),
                  QStringLiteral("en;English,es;Spanish,fr;French,de;German,it;Italian,nl;Dutch,"
                                 "sv;Swedish,pt;Portugese"));
    spprefdict = cleantext(QStringLiteral("spPrefDict"), QStringLiteral("en"));
    const QString moves = GetPrefString(QStringLiteral("My Speed Moves"), defaultmoves);
    const QString delays = GetPrefString(QStringLiteral("My Speed Delays"), defaultdelays);
    qsizetype movecount = 0;
    qsizetype delaycount = 0;
    const bool movesok = speedlist(moves, &movecount);
    const bool delaysok = speedlist(delays, &delaycount);
    // Example: eleven valid moves beside ten valid delays fail only on the count, and both lists
    // take their defaults.
    if (movesok && delaysok && movecount == delaycount) {
        PromptGlobals::mymoves = moves;
        PromptGlobals::mydelays = delays;
    } else {
        // The two lists make one table: a fault in either replaces both.
        reject(QStringLiteral("My Speed Moves"), moves, defaultmoves);
        reject(QStringLiteral("My Speed Delays"), delays, defaultdelays);
        PromptGlobals::mymoves = defaultmoves;
        PromptGlobals::mydelays = defaultdelays;
    }
}

void consoleit(int level, const QString &message)
{
    // Example: with debuglevl 3, levels 0 to 2 are written and 3 or above returns here.
    if (level >= debuglevl)
        return;
    // Set only when a line is written, and that same time stamps the line.
    consoledt = QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    DebugLog::write(locale.toString(consoledt.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                    locale.toString(consoledt.time(), QLocale::LongFormat) +
                    QStringLiteral(" [TARVO SCRIPT] ") + message);
}

} // namespace scriptglobals
