/*
 * Tests REALEasyPrefs: InitPrefFile reads a file of alternating name and value lines from the
 * config home into prefNames and prefItems. GetPref and SetPref read and change those lists in
 * memory, and WritePrefsFile writes them back with "\n" endings and UTF-8 text. init gives each
 * case a new temporary config home and calls reset, so nothing is left over from the previous
 * case. FakeDialogs records any box shown, and LogCapture records logged lines.
 */
#include "foundation/realeasyprefs.h"
#include "support/fakedialogs.h"
#include "support/logcapture.h"
#include "support/specialfiles.h"
#include "support/testfiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace REALEasyPrefs;

// Each case gets its own Preferences folder and a fresh store.
class TestRealEasyPrefs : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void missingFileIsCreatedEmpty();
    void readsPairs_data();
    void readsPairs();
    void setKeepsStoredCaseAndAppendsNewNames();
    void duplicateNames();
    void folderItems();
    void refusesLineEnds();
    void writeOfNoPairsLeavesEmptyFile();
    void unreadableFileKeepsDefaults();
    void failedWriteKeepsOldFile();
    void specialFileKeepsDefaults_data() { SpecialFiles::addRows(); }
    void specialFileKeepsDefaults();

private:
    // InitPrefFile("TarvoScript.ini") puts the file directly in the config home, as the first case
    // checks.
    QString prefsPath() const { return QDir(m_dir->path()).filePath("TarvoScript.ini"); }
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeDialogs> m_dialogs;
};

void TestRealEasyPrefs::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // The variable is set before reset and before any InitPrefFile, so the file is looked up in
    // this case's folder.
    qputenv("XDG_CONFIG_HOME", m_dir->path().toUtf8());
    m_dialogs = std::make_unique<FakeDialogs>();
    reset();
}

void TestRealEasyPrefs::cleanup()
{
    // The fake dialogs go before the folder that held the file is removed.
    m_dialogs.reset();
    m_dir.reset();
}

void TestRealEasyPrefs::missingFileIsCreatedEmpty()
{
    InitPrefFile("TarvoScript.ini");
    QVERIFY(QFile::exists(prefsPath()));
    QCOMPARE(TestFiles::read(prefsPath()), QByteArray());
    QCOMPARE(GetPrefString("DefaultFont", "Geneva"), QString("Geneva"));
    QCOMPARE(GetPrefNumber("DefaultWPM", 200), 200);
    QVERIFY(m_dialogs->boxes.isEmpty());
}

void TestRealEasyPrefs::readsPairs_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("rewritten");
    QTest::newRow("empty file") << QByteArray() << "DefaultFont"
                                << "dflt" << QByteArray();
    QTest::newRow("case-insensitive names") << QByteArray("SPPREFDICT\nfr\n") << "spPrefDict"
                                            << "fr" << QByteArray("SPPREFDICT\nfr\n");
    // The last name, with no value line after it, reads as empty, and writing adds the missing
    // empty line.
    QTest::newRow("odd line count gives an empty value")
        << QByteArray("DefaultFont\nCourier\nDefaultFontSize\n") << "DefaultFontSize"
        << "" << QByteArray("DefaultFont\nCourier\nDefaultFontSize\n\n");
    // Writing adds the missing final line end, and CRLF endings are rewritten as "\n".
    QTest::newRow("no final line end") << QByteArray("DefaultFont\nCourier") << "DefaultFont"
                                       << "Courier" << QByteArray("DefaultFont\nCourier\n");
    QTest::newRow("crlf line ends") << QByteArray("DefaultFont\r\nCourier\r\n") << "DefaultFont"
                                    << "Courier" << QByteArray("DefaultFont\nCourier\n");
    QTest::newRow("utf-8 value") << QByteArray("DefaultFont\nLucida Grande \xe2\x80\x93 Pro\n")
                                 << "DefaultFont" << QString::fromUtf8("Lucida Grande – Pro")
                                 << QByteArray("DefaultFont\nLucida Grande \xe2\x80\x93 Pro\n");
    // The byte 0xE9 is not valid UTF-8, so the line is read as Latin-1 ("é") and written back as
    // UTF-8, C3 A9.
    QTest::newRow("non-utf-8 line read as latin-1")
        << QByteArray("DefaultFont\nCaf\xe9\n") << "DefaultFont" << QString::fromUtf8("Café")
        << QByteArray("DefaultFont\nCaf\xc3\xa9\n");
}

void TestRealEasyPrefs::readsPairs()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QByteArray, rewritten);
    TestFiles::write(prefsPath(), file);
    InitPrefFile("TarvoScript.ini");
    QCOMPARE(GetPrefString(name, "dflt"), value);
    QVERIFY(WritePrefsFile());
    QCOMPARE(TestFiles::read(prefsPath()), rewritten);
    QVERIFY(m_dialogs->boxes.isEmpty());
}

void TestRealEasyPrefs::setKeepsStoredCaseAndAppendsNewNames()
{
    // The stored name keeps its lower case when set. Names not yet stored are appended in the
    // order they were set.
    TestFiles::write(prefsPath(), "defaultwpm\n150\n");
    InitPrefFile("TarvoScript.ini");
    QCOMPARE(GetPrefNumber("DefaultWPM", 200), 150);
    SetPrefNumber("DefaultWPM", 175);
    SetPrefNumber("DefaultFontSize", -3);
    SetPrefString("My Speed Moves", "0,1,2");
    QVERIFY(WritePrefsFile());
    QCOMPARE(TestFiles::read(prefsPath()),
             QByteArray("defaultwpm\n175\nDefaultFontSize\n-3\nMy Speed Moves\n0,1,2\n"));
}

void TestRealEasyPrefs::duplicateNames()
{
    // With duplicates, a case-insensitive lookup of "a" finds the first entry, "A" with 1, and
    // SetPrefString changes only that entry.
    TestFiles::write(prefsPath(), "A\n1\na\n2\nB\n3\nA\n4\n");
    InitPrefFile("TarvoScript.ini");
    QCOMPARE(GetPrefString("a", ""), QString("1"));
    SetPrefString("A", "x");
    QVERIFY(WritePrefsFile());
    QCOMPARE(TestFiles::read(prefsPath()), QByteArray("A\nx\na\n2\nB\n3\nA\n4\n"));
    DeletePref("A");
    QCOMPARE(prefNames, QStringList({QString(), "B"}));
    QCOMPARE(prefItems, QStringList({QString(), "3"}));
}

void TestRealEasyPrefs::folderItems()
{
    InitPrefFile("TarvoScript.ini");
    const QString dflt = QDir::homePath();
    // A name never set gives the default passed, even an empty one. A folder that does not exist
    // is still returned as stored.
    QCOMPARE(GetPrefFolderItem("DefaultClipFolder", dflt), dflt);
    QCOMPARE(GetPrefFolderItem("DefaultClipFolder", QString()), QString());
    SetPrefFolderItem("DefaultClipFolder", "/no/such/folder");
    QCOMPARE(GetPrefFolderItem("DefaultClipFolder", dflt), QString("/no/such/folder"));
    // Setting an empty folder makes the name read as unset again. A string set to "" with
    // SetPrefString is returned as empty instead.
    SetPrefFolderItem("DefaultClipFolder", QString());
    QCOMPARE(GetPrefFolderItem("DefaultClipFolder", dflt), dflt);
    SetPrefString("DefaultScriptFolder", "");
    QCOMPARE(GetPrefFolderItem("DefaultScriptFolder", dflt), QString());
}

// A line end inside a value would shift every later name/value pair.
void TestRealEasyPrefs::refusesLineEnds()
{
    InitPrefFile("TarvoScript.ini");
    SetPrefFolderItem("DefaultClipFolder", "/tmp/a");
    LogCapture log;
    // The value holding line ends and the name holding "\r" are both refused, logging one line
    // each, and the earlier value stays as it was.
    SetPrefFolderItem("DefaultClipFolder", "/tmp/evil\nDefaultWPM\n5");
    SetPrefString("Name\r", "v");
    QVERIFY(WritePrefsFile());
    QCOMPARE(TestFiles::read(prefsPath()), QByteArray("DefaultClipFolder\n/tmp/a\n"));
    QCOMPARE(log.lines.size(), 2);
}

void TestRealEasyPrefs::writeOfNoPairsLeavesEmptyFile()
{
    TestFiles::write(prefsPath(), "A\n1\n");
    InitPrefFile("TarvoScript.ini");
    // Deleting the only pair still writes the file, leaving it present and empty.
    DeletePref("a");
    QVERIFY(WritePrefsFile());
    QVERIFY(QFile::exists(prefsPath()));
    QCOMPARE(TestFiles::read(prefsPath()), QByteArray());
}

void TestRealEasyPrefs::unreadableFileKeepsDefaults()
{
    // A folder in place of the file cannot be read: a box is shown, a line is logged and defaults
    // are returned.
    QDir().mkpath(prefsPath()); // a folder where the file should be
    LogCapture log;
    InitPrefFile("TarvoScript.ini");
    QCOMPARE(m_dialogs->boxes, QStringList("Cannot init prefs file"));
    QCOMPARE(GetPrefNumber("DefaultFontSize", 16), 16);
    QVERIFY(!log.lines.isEmpty());
}

void TestRealEasyPrefs::failedWriteKeepsOldFile()
{
    TestFiles::write(prefsPath(), "A\n1\n");
    InitPrefFile("TarvoScript.ini");
    SetPrefString("A", "2");
    // Make the folder unwritable in a way root cannot bypass: replace it by a file.
    const QString folder = m_dir->path();
    // Renaming keeps the old contents as saved.ini, and pointing prefFile through that regular
    // file makes the write fail at the directory level.
    QVERIFY(QDir(folder).rename("TarvoScript.ini", "saved.ini"));
    prefFile = QDir(folder).filePath("saved.ini/TarvoScript.ini");
    QString error;
    QVERIFY(!WritePrefsFile(&error));
    QCOMPARE(error, QString("Not a directory")); // the system's own reason
    QCOMPARE(TestFiles::read(QDir(folder).filePath("saved.ini")), QByteArray("A\n1\n"));
    // A failed write leaves the in-memory value as set.
    QCOMPARE(GetPrefString("A", ""), QString("2"));
}

// A pipe or a device in place of the file never holds the start-up.
void TestRealEasyPrefs::specialFileKeepsDefaults()
{
    QFETCH(QString, kind);
    // SpecialFiles puts a file of the row's kind at the prefs path; a kind this system cannot make
    // skips the row.
    if (!SpecialFiles::make(kind, prefsPath()))
        QSKIP("this system cannot make such a file");
    const PipeWaker waker(prefsPath());
    InitPrefFile("TarvoScript.ini");
    QVERIFY(!waker.woke());
    // Reading gives up with the same box as an unreadable file, and the default is returned.
    QCOMPARE(m_dialogs->boxes, QStringList("Cannot init prefs file"));
    QCOMPARE(GetPrefNumber("DefaultWPM", 200), 200);

    // Nor is it written over. Not tried on the link to a device: were this
    // to fail, as root it would take the device away.
    if (kind == QLatin1String("zero"))
        return;
    const QFileInfo before(prefsPath());
    SetPrefString("DefaultWPM", "180");
    QString error;
    QVERIFY(!WritePrefsFile(&error));
    QVERIFY2(error.contains(QLatin1String("not written over")), qPrintable(error));
    const QFileInfo after(prefsPath());
    // The same size and the same regular-file status before and after show the special file was
    // left in place.
    QCOMPARE(after.size(), before.size());
    QCOMPARE(after.isFile(), before.isFile());
}

QTEST_GUILESS_MAIN(TestRealEasyPrefs)
#include "tst_realeasyprefs.moc"
