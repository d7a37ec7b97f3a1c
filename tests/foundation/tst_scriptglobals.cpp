/*
 * Tests the preference and logging globals of scriptglobals. loadprefs reads a TarvoScript.ini
 * kept under a per-test XDG_CONFIG_HOME, checks each value against its range, and falls back to
 * defaults with one log line per rejected key. defaults.reset, storepref with
 * REALEasyPrefs::WritePrefsFile, and reloadwindowprefs are each checked against what loadprefs
 * gives. The file holds a key on one line and its value on the next, and init runs before every
 * test so the store and globals start out fresh. consoleit's level filter and line format, and the
 * parsing of Numbers::val, are checked on their own.
 */
#include "foundation/numbers.h"
#include "foundation/realeasyprefs.h"
#include "foundation/scriptglobals.h"
#include "platform/folders.h"
#include "prompter/promptglobals.h"
#include "support/fakedialogs.h"
#include "support/logcapture.h"
#include "support/testfiles.h"

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

class TestScriptGlobals : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void loadprefsWithoutFile();
    void loadprefsFromFile();
    void loadprefsReadsValuesWithTheirRanges_data();
    void loadprefsReadsValuesWithTheirRanges();
    void speedListsWithEmptyFieldsAreKept_data();
    void speedListsWithEmptyFieldsAreKept();
    void resetGivesWhatAnEmptyFileGives();
    void storedPreferencesReadBack();
    void windowStartupRereadsFoldersAndSpeed();
    void consoleitLevels_data();
    void consoleitLevels();
    void consoleitLineFormat();
    void val_data();
    void val();

private:
    // Recreated by init for each test; replacing it destroys the previous QTemporaryDir, which
    // removes that directory, so no preferences file carries over to the next test.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestScriptGlobals::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // Points the configuration folder at the fresh directory; every test expects TarvoScript.ini
    // directly inside it.
    qputenv("XDG_CONFIG_HOME", m_dir->path().toUtf8());
    // Both resets are needed because earlier tests load files into the store and also assign the
    // globals directly.
    REALEasyPrefs::reset();
    scriptglobals::defaults.reset();
}

void TestScriptGlobals::loadprefsWithoutFile()
{
    // FakeDialogs records message boxes instead of showing them; the last check expects none when
    // the file is missing.
    FakeDialogs dialogs;
    scriptglobals::loadprefs();
    QCOMPARE(scriptglobals::deffont, QString("Geneva"));
    QCOMPARE(scriptglobals::deffontsize, 16);
    QCOMPARE(scriptglobals::wpm, 200);
    QCOMPARE(scriptglobals::defwpm, 200);
    QCOMPARE(scriptglobals::defscriptdirection, 0);
    QCOMPARE(scriptglobals::spprefdict, QString("en"));
    // The default dictionary list holds eight comma-separated entries.
    QCOMPARE(scriptglobals::spdictionarylist.split(',').size(), 8);
    QCOMPARE(scriptglobals::defclipfolder, Folders::desktopFolder());
    QCOMPARE(scriptglobals::defscriptfolder, Folders::documentsFolder());
    QCOMPARE(PromptGlobals::mymoves, QString("0,1,1,1,1,2,3,4,5,6,7"));
    QCOMPARE(PromptGlobals::mydelays, QString("0,10000,5000,2500,0,0,0,0,0,0,0"));
    // An empty read shows that loading with no file leaves nothing on disk.
    QCOMPARE(TestFiles::read(QDir(m_dir->path()).filePath("TarvoScript.ini")), QByteArray());
    QVERIFY(dialogs.boxes.isEmpty());
}

void TestScriptGlobals::loadprefsFromFile()
{
    // The key spelled sppREFdict still sets spprefdict, so keys match regardless of case; the
    // empty line after DefaultClipFolder is a stored empty value.
    TestFiles::write(QDir(m_dir->path()).filePath("TarvoScript.ini"),
                     "DefaultWPM\n150\nsppREFdict\nfr\nDefaultClipFolder\n\nDefaultFont\nCourier\n"
                     "My Speed Delays\n1,2\nDefaultFontSize\nbig\n");
    // Set beforehand to show that loading overwrites the current speed with DefaultWPM, not only
    // the default speed.
    scriptglobals::wpm = 90;
    LogCapture log;
    scriptglobals::loadprefs();
    QCOMPARE(scriptglobals::wpm, 150);
    QCOMPARE(scriptglobals::defwpm, 150);
    QCOMPARE(scriptglobals::spprefdict, QString("fr"));
    QCOMPARE(scriptglobals::defclipfolder, QString()); // stored empty: no folder
    QCOMPARE(scriptglobals::deffont, QString("Courier"));
    // A value that is no size takes its default; a delay list shorter than
    // the moves is kept (the steps without a delay wait 0).
    QCOMPARE(scriptglobals::deffontsize, 16);
    QCOMPARE(PromptGlobals::mymoves, QString("0,1,1,1,1,2,3,4,5,6,7"));
    QCOMPARE(PromptGlobals::mydelays, QString("1,2"));
    // Exactly one warning for the bad size, naming the key, the quoted value and the default used
    // instead.
    QVERIFY(log.lines.filter("DefaultFontSize \"big\" is not valid; using 16").size() == 1);
    // A delay list shorter than the moves raises no warning.
    QCOMPARE(log.lines.filter("My Speed"), QStringList());
    // Nothing is written back by loading.
    QCOMPARE(TestFiles::read(QDir(m_dir->path()).filePath("TarvoScript.ini")).count('\n'), 12);
}

void TestScriptGlobals::loadprefsReadsValuesWithTheirRanges_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("key"); // the key the log names; empty: all valid
    // With no key named, every value must be taken as written: 1 is an accepted speed, 96 an
    // accepted size, and the space after the comma in "10, 20" is kept verbatim.
    QTest::newRow("all in range")
        << QByteArray("DefaultWPM\n1\nDefaultFontSize\n96\nDefaultFont\nDejaVu Serif\n"
                      "My Speed Moves\n0,2\nMy Speed Delays\n10, 20\n")
        << "";
    QTest::newRow("speed not a number") << QByteArray("DefaultWPM\nfast\n") << "DefaultWPM";
    // Rejected even though Numbers::val reads "  150 wpm" as 150, so loading needs the whole value
    // to be a number.
    QTest::newRow("speed with junk") << QByteArray("DefaultWPM\n150wpm\n") << "DefaultWPM";
    // The speed must be at least 1, so 0 and negative speeds fail.
    QTest::newRow("speed zero") << QByteArray("DefaultWPM\n0\n") << "DefaultWPM";
    QTest::newRow("speed negative") << QByteArray("DefaultWPM\n-20\n") << "DefaultWPM";
    // 5 and 97 both fall outside the accepted sizes, whose top is 96.
    QTest::newRow("size too small") << QByteArray("DefaultFontSize\n5\n") << "DefaultFontSize";
    QTest::newRow("size too big") << QByteArray("DefaultFontSize\n97\n") << "DefaultFontSize";
    // \x1b is a control character placed inside an otherwise plain name.
    QTest::newRow("font with a control character")
        << QByteArray("DefaultFont\nCou\x1brier\n") << "DefaultFont";
    QTest::newRow("empty font") << QByteArray("DefaultFont\n\n") << "DefaultFont";
    QTest::newRow("direction") << QByteArray("DefaultScriptDirection\n5\n")
                               << "DefaultScriptDirection";
    QTest::newRow("moves with junk")
        << QByteArray("My Speed Moves\n0,1,x,1,1,2,3,4,5,6,7\n") << "My Speed Moves";
    QTest::newRow("negative delay")
        << QByteArray("My Speed Delays\n0,-1,5000,2500,0,0,0,0,0,0,0\n") << "My Speed Delays";
    // An empty move list is rejected, and so is a field holding only a blank, although empty
    // fields between commas are kept.
    QTest::newRow("no moves") << QByteArray("My Speed Moves\n\n") << "My Speed Moves";
    QTest::newRow("a blank delay") << QByteArray("My Speed Delays\n0, ,1\n") << "My Speed Delays";
}

void TestScriptGlobals::loadprefsReadsValuesWithTheirRanges()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, key);
    TestFiles::write(QDir(m_dir->path()).filePath("TarvoScript.ini"), file);
    LogCapture log;
    scriptglobals::loadprefs();
    if (key.isEmpty()) {
        QCOMPARE(log.lines, QStringList());
        QCOMPARE(scriptglobals::defwpm, 1);
        QCOMPARE(scriptglobals::deffontsize, 96);
        QCOMPARE(scriptglobals::deffont, QString("DejaVu Serif"));
        QCOMPARE(PromptGlobals::mydelays, QString("10, 20"));
        return;
    }
    // The warning has the key followed by a space and the quoted value; on failure the whole
    // captured log is printed.
    QVERIFY2(!log.lines.filter(key + " \"").isEmpty(), qPrintable(log.lines.join('\n')));
    // A single bad key must leave every default in place, including both speed lists.
    QCOMPARE(scriptglobals::defwpm, 200);
    QCOMPARE(scriptglobals::deffontsize, 16);
    QCOMPARE(scriptglobals::deffont, QString("Geneva"));
    QCOMPARE(scriptglobals::defscriptdirection, 0);
    QCOMPARE(PromptGlobals::mymoves, QString("0,1,1,1,1,2,3,4,5,6,7"));
    QCOMPARE(PromptGlobals::mydelays, QString("0,10000,5000,2500,0,0,0,0,0,0,0"));
}

// The Preferences window stores a step without a delay as an empty field;
// the next start reads the lists back as they were stored.
void TestScriptGlobals::speedListsWithEmptyFieldsAreKept_data()
{
    QTest::addColumn<QString>("moves");
    QTest::addColumn<QString>("delays");
    // Trailing empty fields survive too, so four delay fields still pair with four moves.
    QTest::newRow("delays missing at the end") << "0,2,4,6"
                                               << "9,8,,";
    QTest::newRow("a delay missing between") << "0,2,4"
                                             << "9,,7";
    QTest::newRow("a move missing") << "0,,4"
                                    << "9,8,7";
}

void TestScriptGlobals::speedListsWithEmptyFieldsAreKept()
{
    QFETCH(QString, moves);
    QFETCH(QString, delays);
    TestFiles::write(QDir(m_dir->path()).filePath("TarvoScript.ini"),
                     ("My Speed Moves\n" + moves + "\nMy Speed Delays\n" + delays + "\n").toUtf8());
    LogCapture log;
    scriptglobals::loadprefs();
    // Compared as text: the lists are kept exactly as stored, not parsed and rebuilt.
    QCOMPARE(PromptGlobals::mymoves, moves);
    QCOMPARE(PromptGlobals::mydelays, delays);
    // Empty fields raise no warning for either list.
    QCOMPARE(log.lines.filter("My Speed"), QStringList());
}

void TestScriptGlobals::resetGivesWhatAnEmptyFileGives()
{
    FakeDialogs dialogs;
    scriptglobals::loadprefs();
    // Snapshot of what loading with no file gives; reset is measured against it.
    const scriptglobals::Defaults loaded = scriptglobals::defaults;
    const QString moves = PromptGlobals::mymoves;
    const QString delays = PromptGlobals::mydelays;

    scriptglobals::deffont = "Courier";
    scriptglobals::deffontsize = 40;
    scriptglobals::wpm = 90;
    scriptglobals::defwpm = 90;
    // Cleared so reset must restore the default folder rather than leave it empty.
    scriptglobals::defclipfolder.clear();
    scriptglobals::spprefdict = "fr";
    PromptGlobals::mymoves = "1";
    PromptGlobals::mydelays = "2";
    // reset restores the PromptGlobals speed lists as well as the scriptglobals values.
    scriptglobals::defaults.reset();

    QCOMPARE(scriptglobals::deffont, loaded.deffont);
    QCOMPARE(scriptglobals::deffontsize, loaded.deffontsize);
    QCOMPARE(scriptglobals::wpm, loaded.wpm);
    QCOMPARE(scriptglobals::defwpm, loaded.defwpm);
    QCOMPARE(scriptglobals::defclipfolder, loaded.defclipfolder);
    QCOMPARE(scriptglobals::defscriptfolder, loaded.defscriptfolder);
    QCOMPARE(scriptglobals::defscriptdirection, loaded.defscriptdirection);
    QCOMPARE(scriptglobals::spdictionarylist, loaded.spdictionarylist);
    QCOMPARE(scriptglobals::spprefdict, loaded.spprefdict);
    QCOMPARE(PromptGlobals::mymoves, moves);
    QCOMPARE(PromptGlobals::mydelays, delays);
}

void TestScriptGlobals::storedPreferencesReadBack()
{
    using scriptglobals::Pref;
    FakeDialogs dialogs;
    scriptglobals::loadprefs();
    scriptglobals::deffont = "Courier";
    scriptglobals::deffontsize = 24;
    scriptglobals::defwpm = 250;
    scriptglobals::defscriptdirection = 1;
    scriptglobals::defscriptfolder = m_dir->path();
    scriptglobals::spprefdict = "de";
    PromptGlobals::mymoves = "0,5";
    PromptGlobals::mydelays = "0,9";
    // Each Pref is stored in turn; WritePrefsFile then writes them out and must report success.
    for (const Pref pref :
         {Pref::font, Pref::fontsize, Pref::wpm, Pref::direction, Pref::scriptfolder,
          Pref::dictionary, Pref::speedmoves, Pref::speeddelays})
        scriptglobals::storepref(pref);
    QVERIFY(REALEasyPrefs::WritePrefsFile());

    // Both resets come before loading, so the checks below pass only through what was read back
    // from the file.
    scriptglobals::defaults.reset();
    REALEasyPrefs::reset();
    scriptglobals::loadprefs();
    QCOMPARE(scriptglobals::deffont, QString("Courier"));
    QCOMPARE(scriptglobals::deffontsize, 24);
    QCOMPARE(scriptglobals::defwpm, 250);
    // Loading sets the current speed to the stored default speed as well.
    QCOMPARE(scriptglobals::wpm, 250);
    QCOMPARE(scriptglobals::defscriptdirection, 1);
    // The script folder reads back as an absolute path.
    QCOMPARE(scriptglobals::defscriptfolder, QDir(m_dir->path()).absolutePath());
    QCOMPARE(scriptglobals::spprefdict, QString("de"));
    QCOMPARE(PromptGlobals::mymoves, QString("0,5"));
    QCOMPARE(PromptGlobals::mydelays, QString("0,9"));
    // The dictionary keeps the spelling the Preferences window has always written.
    QVERIFY(TestFiles::read(QDir(m_dir->path()).filePath("TarvoScript.ini"))
                .contains("\nspprefdict\nde\n"));
}

void TestScriptGlobals::windowStartupRereadsFoldersAndSpeed()
{
    // DefaultScriptFolder is absent here, so the reread below must fall back to the documents
    // folder.
    TestFiles::write(QDir(m_dir->path()).filePath("TarvoScript.ini"),
                     "DefaultWPM\n150\nDefaultClipFolder\n\nDefaultScriptDirection\n1\n");
    scriptglobals::loadprefs();
    // At start-up an empty stored folder stays empty.
    QCOMPARE(scriptglobals::defclipfolder, QString());
    // Each global is changed so the effect of the reread shows on it.
    scriptglobals::wpm = 90;
    scriptglobals::defwpm = 90;
    scriptglobals::defscriptdirection = 0;
    scriptglobals::defscriptfolder.clear();

    scriptglobals::reloadwindowprefs();
    // An empty folder key gives the default folder here, unlike at start-up.
    QCOMPARE(scriptglobals::defclipfolder, Folders::desktopFolder());
    QCOMPARE(scriptglobals::defscriptfolder, Folders::documentsFolder());
    QCOMPARE(scriptglobals::defscriptdirection, 1);
    QCOMPARE(scriptglobals::defwpm, 150);
    QCOMPARE(scriptglobals::wpm, 90); // the current speed stays
}

void TestScriptGlobals::consoleitLevels_data()
{
    QTest::addColumn<int>("debuglevl");
    QTest::addColumn<QList<int>>("written");
    QTest::newRow("0 writes nothing") << 0 << QList<int>{};
    QTest::newRow("1 shows level 0") << 1 << QList<int>{0};
    QTest::newRow("3 adds level 2") << 3 << QList<int>{0, 2};
    QTest::newRow("4 adds level 3") << 4 << QList<int>{0, 2, 3};
    QTest::newRow("5 adds level 4") << 5 << QList<int>{0, 2, 3, 4};
}

void TestScriptGlobals::consoleitLevels()
{
    QFETCH(int, debuglevl);
    QFETCH(QList<int>, written);
    // A line is written only when its level is below debuglevl: with 3, levels 0 and 2 appear
    // while 3 and 4 do not, and 0 writes nothing.
    scriptglobals::debuglevl = debuglevl;
    LogCapture log;
    for (int level : {0, 2, 3, 4})
        scriptglobals::consoleit(level, QString::number(level));
    QList<int> seen;
    for (const QString &line : log.lines)
        seen.append(line.section(' ', -1).toInt());
    QCOMPARE(seen, written);
}

void TestScriptGlobals::consoleitLineFormat()
{
    scriptglobals::debuglevl = 4;
    LogCapture log;
    scriptglobals::consoleit(3, "Button Pressed");
    QCOMPARE(log.lines.size(), 1);
    // consoledt holds the time stamp of the last written line, so the expected text is built from
    // the same moment.
    const QDateTime at = scriptglobals::consoledt;
    QVERIFY(at.isValid());
    const QLocale locale = QLocale::system();
    // System-locale short date, long time, the [TARVO SCRIPT] tag, then the message, separated by
    // single spaces.
    QCOMPARE(log.lines.first(), locale.toString(at.date(), QLocale::ShortFormat) + " " +
                                    locale.toString(at.time(), QLocale::LongFormat) +
                                    " [TARVO SCRIPT] Button Pressed");
}

void TestScriptGlobals::val_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << "200" << 200;
    QTest::newRow("negative") << "-3" << -3;
    // Leading blanks are skipped and reading stops at the first character that cannot continue the
    // number.
    QTest::newRow("blanks and trailing text") << "  150 wpm" << 150;
    // Halves round away from zero: 12.5 gives 13 and -2.5 gives -3, while 12.4 gives 12.
    QTest::newRow("fraction rounds") << "12.5" << 13;
    QTest::newRow("fraction rounds down") << "12.4x" << 12;
    QTest::newRow("negative half away from zero") << "-2.5" << -3;
    // Text without digits, a lone dot, or nothing at all gives 0.
    QTest::newRow("lone dot") << "." << 0;
    QTest::newRow("not a number") << "abc" << 0;
    QTest::newRow("empty") << "" << 0;
    // Values beyond the int range are clamped to 2147483647, the int maximum.
    QTest::newRow("clamped") << "99999999999999" << 2147483647;
}

void TestScriptGlobals::val()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(Numbers::val(text), value);
}

// Runs the tests without creating a GUI application.
QTEST_GUILESS_MAIN(TestScriptGlobals)
#include "tst_scriptglobals.moc"
