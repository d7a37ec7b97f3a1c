#include "foundation/scriptglobals.h"

#include "foundation/realeasyprefs.h"
#include "platform/debuglog.h"
#include "platform/folders.h"

#include <QLocale>

#include <algorithm>
#include <optional>

namespace scriptglobals {

namespace {

enum class Kind { text, number, folder, speeds };

// One preference: its key, how its value is read, its default and the value
// it fills. Folders default to a folder of the user's, found when read.
struct Entry {
    const char *key;
    Kind kind;
    const char *text = nullptr; // default of a text or speed list
    int number = 0;             // default of a number, and its range
    int lowest = 0;
    int highest = 0;
    QString (*folder)() = nullptr;
    QString *string = nullptr;
    int *integer = nullptr;
    const char *writtenas = nullptr; // the spelling stored, when not key's
};

// In the order the Preferences window's OK stores them.
constexpr Entry table[] = {
    {.key = "My Speed Moves",
     .kind = Kind::speeds,
     .text = "0,1,1,1,1,2,3,4,5,6,7",
     .string = &defaults.mymoves},
    {.key = "My Speed Delays",
     .kind = Kind::speeds,
     .text = "0,10000,5000,2500,0,0,0,0,0,0,0",
     .string = &defaults.mydelays},
    {.key = "DefaultFont", .kind = Kind::text, .text = "Geneva", .string = &defaults.deffont},
    {.key = "DefaultFontSize",
     .kind = Kind::number,
     .number = 16,
     .lowest = 6,
     .highest = 96,
     .integer = &defaults.deffontsize},
    {.key = "DefaultClipFolder",
     .kind = Kind::folder,
     .folder = &Folders::desktopFolder,
     .string = &defaults.defclipfolder},
    {.key = "DefaultScriptFolder",
     .kind = Kind::folder,
     .folder = &Folders::documentsFolder,
     .string = &defaults.defscriptfolder},
    {.key = "DefaultScriptDirection",
     .kind = Kind::number,
     .number = 0,
     .lowest = 0,
     .highest = 1,
     .integer = &defaults.defscriptdirection},
    {.key = "DefaultWPM",
     .kind = Kind::number,
     .number = 200,
     .lowest = 1,
     .highest = 1000,
     .integer = &defaults.defwpm},
    {.key = "spdictionarylist",
     .kind = Kind::text,
     .text = "en;English,es;Spanish,fr;French,de;German,it;Italian,nl;Dutch,sv;Swedish,"
             "pt;Portugese",
     .string = &defaults.spdictionarylist},
    // Read as "spPrefDict" and written as "spprefdict": the same key.
    {.key = "spPrefDict",
     .kind = Kind::text,
     .text = "en",
     .string = &defaults.spprefdict,
     .writtenas = "spprefdict"},
};
static_assert(std::size(table) == size_t(Pref::dictionary) + 1, "one entry per preference");

// The delays the Preferences window's "Default" button sets, with the
// default moves.
const char *const buttondelays = "400,400,200,100,0,0,0,0,0,0,0";

constexpr const Entry &entry(Pref pref)
{
    return table[size_t(pref)];
}

QString key(const Entry &entry)
{
    return QString::fromLatin1(entry.key);
}

void reject(const QString &key, const QString &value, const QString &taken)
{
    DebugLog::write(QStringLiteral("TarvoScript preferences: %1 \"%2\" is not valid; using %3")
                        .arg(key, value, taken));
}

// A whole number, written as the program writes them; nothing else.
std::optional<int> wholenumber(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

bool hascontrolcharacters(const QString &text)
{
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.category() == QChar::Other_Control; });
}

QString cleantext(const QString &key, const QString &fallback)
{
    const QString text = REALEasyPrefs::GetPrefString(key, fallback);
    if (!text.isEmpty() && !hascontrolcharacters(text))
        return text;
    reject(key, text, fallback);
    return fallback;
}

// A prompter speed list: whole numbers, none negative. A field may be
// empty, as the Preferences window stores a step's missing delay; the
// prompter takes it as 0. A list with nothing in it gives no steps.
bool speedlist(const QString &list)
{
    if (list.isEmpty())
        return false;
    const QStringList fields = list.split(QLatin1Char(','));
    return std::all_of(fields.begin(), fields.end(), [](const QString &field) {
        if (field.isEmpty())
            return true;
        const std::optional<int> value = wholenumber(field);
        return value && *value >= 0;
    });
}

// Each list is read on its own: the moves give the steps, a step without a
// delay waits 0 and delays beyond the last move go unused, so lists of
// different lengths are kept as the user wrote them.
void loadspeedlists()
{
    for (const Pref pref : {Pref::speedmoves, Pref::speeddelays}) {
        const Entry &e = entry(pref);
        const QString list = REALEasyPrefs::GetPrefString(key(e), e.text);
        if (speedlist(list)) {
            *e.string = list;
        } else {
            reject(key(e), list, e.text);
            *e.string = e.text;
        }
    }
}

} // namespace

Defaults::Defaults()
    : wpm(entry(Pref::wpm).number), defwpm(entry(Pref::wpm).number),
      deffont(entry(Pref::font).text), deffontsize(entry(Pref::fontsize).number),
      defscriptdirection(entry(Pref::direction).number),
      spdictionarylist(entry(Pref::dictionarylist).text), spprefdict(entry(Pref::dictionary).text),
      mymoves(entry(Pref::speedmoves).text), mydelays(entry(Pref::speeddelays).text)
{
}

void Defaults::reset()
{
    *this = Defaults();
    defclipfolder = entry(Pref::clipfolder).folder();
    defscriptfolder = entry(Pref::scriptfolder).folder();
}

int rangedpref(const QString &key, int fallback, int lowest, int highest)
{
    const QString text = REALEasyPrefs::GetPrefString(key, QString::number(fallback));
    const std::optional<int> value = wholenumber(text);
    if (value && *value >= lowest && *value <= highest)
        return *value;
    reject(key, text, QString::number(fallback));
    return fallback;
}

void loadpref(Pref pref)
{
    const Entry &e = entry(pref);
    switch (e.kind) {
    case Kind::text:
        *e.string = cleantext(key(e), e.text);
        break;
    case Kind::number:
        *e.integer = rangedpref(key(e), e.number, e.lowest, e.highest);
        break;
    case Kind::folder:
        *e.string = REALEasyPrefs::GetPrefFolderItem(key(e), e.folder());
        break;
    case Kind::speeds:
        loadspeedlists();
        break;
    }
}

void storepref(Pref pref)
{
    const Entry &e = entry(pref);
    const QString name = QString::fromLatin1(e.writtenas ? e.writtenas : e.key);
    switch (e.kind) {
    case Kind::text:
    case Kind::speeds:
        REALEasyPrefs::SetPrefString(name, *e.string);
        break;
    case Kind::number:
        REALEasyPrefs::SetPrefNumber(name, *e.integer);
        break;
    case Kind::folder:
        REALEasyPrefs::SetPrefFolderItem(name, *e.string);
        break;
    }
}

void loadprefs()
{
    REALEasyPrefs::InitPrefFile(QStringLiteral("TarvoScript.ini"));
    loadspeedlists();
    for (const Entry &e : table) {
        if (e.kind != Kind::speeds)
            loadpref(Pref(&e - table));
    }
    wpm = defwpm;
}

void reloadwindowprefs()
{
    for (const Pref pref : {Pref::clipfolder, Pref::scriptfolder, Pref::direction, Pref::wpm})
        loadpref(pref);
    // A window always has folders to offer, even when the stored key is empty.
    for (const Pref pref : {Pref::clipfolder, Pref::scriptfolder}) {
        if (entry(pref).string->isEmpty())
            *entry(pref).string = entry(pref).folder();
    }
}

void resetspeedlists()
{
    defaults.mymoves = entry(Pref::speedmoves).text;
    defaults.mydelays = buttondelays;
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
