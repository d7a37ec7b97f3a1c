/*
 * Tests the Preferences window PrefsWin against a real preferences file in a temporary folder.
 * init points XDG_CONFIG_HOME at a new QTemporaryDir and creates FakeDialogs, which records
 * messages and gives prepared answers to folder choosers. start optionally writes a file at
 * prefsPath, resets REALEasyPrefs and the script defaults, and loads the preferences as start-up
 * does. Each slot then opens the window with PrefsWin::showwindow, finds controls by object name
 * through control, and drives them with clicks and keys; PushButton1 is OK and PushButton2 Cancel.
 * The checks compare the controls, the globals in scriptglobals and PromptGlobals, and the exact
 * bytes in the file.
 */
#include "foundation/realeasyprefs.h"
#include "foundation/scriptglobals.h"
#include "platform/folders.h"
#include "prompter/promptglobals.h"
#include "shell/pathlabel.h"
#include "shell/prefswin.h"
#include "support/fakedialogs.h"
#include "support/testfiles.h"
#include "windowing/documentwindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A script window that counts how often it was told to re-time its text.
class ScriptWindow : public QWidget, public DocumentWindow
{
public:
    // recounts counts calls to countwords. wpm records scriptglobals::wpm as it was during the
    // last call.
    int recounts = 0;
    int wpm = 0;
    void countwords() override
    {
        ++recounts;
        wpm = scriptglobals::wpm;
    }
};

} // namespace

// Each case starts from its own Preferences folder, loads the preferences as
// start-up does and drives the window with clicks and keys.
class TestPrefsWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void fillAndOk_data();
    void fillAndOk();
    void editedSpeedTableIsStored();
    void unequalSpeedListsStoreTheTable_data();
    void unequalSpeedListsStoreTheTable();
    void choosingAFontReplacesTheStoredName();
    void cancelChangesNothing_data();
    void cancelChangesNothing();
    void okRetimesEveryScriptWindow();
    void closingGivesTheScriptWindowTheKeyboardBack_data();
    void closingGivesTheScriptWindowTheKeyboardBack();
    void closingLeavesTheWindowTheUserWentTo();
    void defaultResetsSpeedListsAtOnce();
    void chooseSetsFolderAtOnce();
    void failedWriteKeepsWindowOpen();
    void oneInstance();
    void opensAtItsSize();

private:
    QString prefsPath() const { return QDir(m_dir->path()).filePath("TarvoScript.ini"); }
    void start(const QByteArray &file);
    void closeWindows();
    // Q_ASSERT stops only debug builds; in other builds a misspelled name gives nullptr.
    template <class T> T *control(const char *name)
    {
        T *found = PrefsWin::instance()->findChild<T *>(QLatin1String(name));
        Q_ASSERT(found);
        return found;
    }
    void click(const char *name)
    {
        QTest::mouseClick(control<QAbstractButton>(name), Qt::LeftButton);
    }
    QStringList column(int c);
    void typeintocell(int row, int column, const QString &text);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeDialogs> m_dialogs;
};

void TestPrefsWindow::init()
{
    // Each case gets a fresh folder, so no case sees a file an earlier one wrote.
    m_dir = std::make_unique<QTemporaryDir>();
    // This must be set before start loads the preferences, so that the file at prefsPath is the
    // one used.
    qputenv("XDG_CONFIG_HOME", m_dir->path().toUtf8());
    m_dialogs = std::make_unique<FakeDialogs>();
}

void TestPrefsWindow::cleanup()
{
    closeWindows();
    m_dialogs.reset();
    m_dir.reset();
}

void TestPrefsWindow::start(const QByteArray &file)
{
    // A null array writes no file, so start(QByteArray()) loads whatever file is already there, or
    // none. An empty but non-null array would write an empty file.
    if (!file.isNull())
        TestFiles::write(prefsPath(), file);
    // Both resets drop values an earlier case left in memory before loadprefs reads the file.
    REALEasyPrefs::reset();
    scriptglobals::defaults.reset();
    scriptglobals::loadprefs();
}

void TestPrefsWindow::closeWindows()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        window->close();
    // Closed windows may be deleted later (oneInstance expects this), so deferred deletes are
    // flushed to leave no window for the next case.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QStringList TestPrefsWindow::column(int c)
{
    auto *table = control<QTableWidget>("speedlist");
    QStringList cells;
    for (int row = 0; row < table->rowCount(); ++row)
        cells << (table->item(row, c) ? table->item(row, c)->text() : QString("(none)"));
    return cells;
}

void TestPrefsWindow::fillAndOk_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("menuwpm");  // a reading speed chosen from the menu; 0 none
    QTest::addColumn<QString>("font"); // what the popups show
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("speed");
    QTest::addColumn<QString>("dictionary");
    QTest::addColumn<int>("speedRows");
    QTest::addColumn<QByteArray>("written"); // %D desktop, %F documents

    const QByteArray defaultSpeeds =
        "My Speed Moves\n0,1,1,1,1,2,3,4,5,6,7\nMy Speed Delays\n0,10000,5000,2500,0,0,0,0,0,0,0\n";
    const QByteArray folders = "DefaultClipFolder\n%D\nDefaultScriptFolder\n%F\n";

    // With no file, OK writes every key, in the order OK sets them.
    QTest::newRow("no file: defaults, keys in the order OK sets them")
        << QByteArray() << 0 << "DejaVu Sans"
        << "16"
        << "200"
        << "English" << 11
        << defaultSpeeds + "DefaultFont\nGeneva\nDefaultFontSize\n16\n" + folders +
               "DefaultScriptDirection\n0\nDefaultWPM\n200\nspprefdict\nen\n";
    // Stored keys keep their spelling and position, and their values are corrected (the font
    // name's case, "DE" to "de"). Keys that were missing are appended after them.
    QTest::newRow("stored keys keep their place and spelling")
        << QByteArray("defaultwpm\n250\nDefaultFont\ndejavu sans\nSPPREFDICT\nDE\n"
                      "My Speed Moves\n0,2,4\nMy Speed Delays\n9,8,7\n")
        << 0 << "DejaVu Sans"
        << "16"
        << "250"
        << "German" << 3
        << QByteArray("defaultwpm\n250\nDefaultFont\nDejaVu Sans\nSPPREFDICT\nde\n"
                      "My Speed Moves\n0,2,4\nMy Speed Delays\n9,8,7\nDefaultFontSize\n16\n") +
               folders + "DefaultScriptDirection\n0\n";
    // A font not installed here shows as the font its text is drawn in and
    // keeps its name; a direction out of range is stored as the default.
    QTest::newRow("values the popups lack are kept; invalid ones are not")
        << QByteArray("DefaultFontSize\n11\nDefaultWPM\n210\nDefaultScriptDirection\n5\n"
                      "DefaultFont\nGeneva\n")
        << 0 << "DejaVu Sans"
        << "11"
        << "210"
        << "English" << 11
        << QByteArray("DefaultFontSize\n11\nDefaultWPM\n210\nDefaultScriptDirection\n0\n"
                      "DefaultFont\nGeneva\n") +
               defaultSpeeds + folders + "spprefdict\nen\n";
    // Setting scriptglobals::wpm before opening puts 175 in the speed popup, and OK writes it over
    // the stored 200.
    QTest::newRow("a reading speed from the menu becomes the default")
        << QByteArray("DefaultWPM\n200\n") << 175 << "DejaVu Sans"
        << "16"
        << "175"
        << "English" << 11
        << "DefaultWPM\n175\n" + defaultSpeeds + "DefaultFont\nGeneva\nDefaultFontSize\n16\n" +
               folders + "DefaultScriptDirection\n0\nspprefdict\nen\n";
    // An unknown dictionary leaves the popup empty and keeps spPrefDict with its value. The folder
    // keys with empty values are absent from what is written.
    QTest::newRow("no dictionary matches: the key stays, no folder keys")
        << QByteArray("spPrefDict\nxx\nDefaultClipFolder\n\nDefaultScriptFolder\n\n") << 0
        << "DejaVu Sans"
        << "16"
        << "200"
        << "" << 11
        << "spPrefDict\nxx\n" + defaultSpeeds +
               "DefaultFont\nGeneva\nDefaultFontSize\n16\nDefaultScriptDirection\n0\n"
               "DefaultWPM\n200\n";
    // There are two delays for four moves, so the table has four rows and the missing delays are
    // written empty, giving "9,8,,".
    QTest::newRow("steps without a delay are stored with an empty one")
        << QByteArray("My Speed Moves\n0,2,4,6\nMy Speed Delays\n9,8\n") << 0 << "DejaVu Sans"
        << "16"
        << "200"
        << "English" << 4
        << QByteArray("My Speed Moves\n0,2,4,6\nMy Speed Delays\n9,8,,\nDefaultFont\nGeneva\n"
                      "DefaultFontSize\n16\n") +
               folders + "DefaultScriptDirection\n0\nDefaultWPM\n200\nspprefdict\nen\n";
}

void TestPrefsWindow::fillAndOk()
{
    QFETCH(QByteArray, file);
    QFETCH(int, menuwpm);
    QFETCH(QString, font);
    QFETCH(QString, size);
    QFETCH(QString, speed);
    QFETCH(QString, dictionary);
    QFETCH(int, speedRows);
    QFETCH(QByteArray, written);
    start(file);
    // 0 leaves scriptglobals::wpm as loaded.
    if (menuwpm)
        scriptglobals::wpm = menuwpm;

    PrefsWin *window = PrefsWin::showwindow();
    QCOMPARE(control<QComboBox>("deffont_dis")->currentText(), font);
    QCOMPARE(control<QComboBox>("deffontsize_dis")->currentText(), size);
    QCOMPARE(control<QComboBox>("defwpm_dis")->currentText(), speed);
    QCOMPARE(control<QComboBox>("defspdict_dis")->currentText(), dictionary);
    QCOMPARE(control<QTableWidget>("speedlist")->rowCount(), speedRows);
    // The folder labels show the folders loaded into scriptglobals.
    QCOMPARE(control<PathLabel>("defclipsf_dis")->text(), scriptglobals::defclipfolder);
    QCOMPARE(control<PathLabel>("defscriptsf_dis")->text(), scriptglobals::defscriptfolder);

    click("PushButton1");
    QVERIFY(window->isHidden());
    written.replace("%D", Folders::desktopFolder().toUtf8());
    written.replace("%F", Folders::documentsFolder().toUtf8());
    // The whole file is compared byte for byte, so key order, spelling and line endings all
    // matter.
    QCOMPARE(TestFiles::read(prefsPath()), written);
    // The name stored, not the stand-in shown.
    QCOMPARE(
        scriptglobals::deffont,
        QString::fromUtf8(written.mid(written.indexOf("DefaultFont\n") + 12).split('\n').first()));
    QCOMPARE(scriptglobals::deffontsize, size.toInt());
    QCOMPARE(scriptglobals::defwpm, speed.toInt());
    // OK sets the current speed as well as the default.
    QCOMPARE(scriptglobals::wpm, speed.toInt());
    // No error dialog was shown.
    QVERIFY(m_dialogs->messages.isEmpty());
}

void TestPrefsWindow::choosingAFontReplacesTheStoredName()
{
    start("DefaultFont\nGeneva\n"); // not installed: a stand-in shows
    PrefsWin::showwindow();
    auto *fonts = control<QComboBox>("deffont_dis");
    QVERIFY(fonts->count() > 1);
    const QString standin = fonts->currentText();
    fonts->setFocus();
    // One step down from the first entry, or up from any other, picks a different installed font.
    QTest::keyClick(fonts, fonts->currentIndex() == 0 ? Qt::Key_Down : Qt::Key_Up);
    const QString chosen = fonts->currentText();
    QVERIFY(chosen != standin);
    click("PushButton1");
    QCOMPARE(scriptglobals::deffont, chosen);
    // OK stores the font that was picked, replacing the name the file had.
    QVERIFY(TestFiles::read(prefsPath()).contains("DefaultFont\n" + chosen.toUtf8() + "\n"));
}

// Types over a cell as a user does: a click on it, then the keys.
void TestPrefsWindow::typeintocell(int row, int column, const QString &text)
{
    auto *table = control<QTableWidget>("speedlist");
    // Scrolling first keeps the cell's rectangle inside the viewport, so the click lands on it.
    table->scrollToItem(table->item(row, column));
    const QRect cell = table->visualItemRect(table->item(row, column));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    // The first key, sent to the view, opens the cell's editor. The rest go to whichever widget
    // then has the focus, which is that editor.
    QTest::keyClicks(table->viewport(), text.left(1));
    QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
}

// Lists of unequal length show empty delay cells; an edit anywhere in the
// table is stored with them, and what is stored reads back the same.
void TestPrefsWindow::unequalSpeedListsStoreTheTable_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("cell"); // 0 the move, 1 the delay
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("moves");
    QTest::addColumn<QString>("delays");
    const QByteArray shortdelays = "My Speed Moves\n0,2,4,6\nMy Speed Delays\n9,8\n";
    // Typing "5" over the third move leaves the two missing delays empty: "9,8,,".
    QTest::newRow("a move changed") << shortdelays << 2 << 0 << "5"
                                    << "0,2,5,6"
                                    << "9,8,,";
    // "70" fills the fourth delay, which was empty.
    QTest::newRow("an empty delay filled") << shortdelays << 3 << 1 << "70"
                                           << "0,2,4,6"
                                           << "9,8,,70";
    // Three delays for two moves: the extra delay is dropped when the table is stored.
    QTest::newRow("delays beyond the moves go")
        << QByteArray("My Speed Moves\n0,2\nMy Speed Delays\n9,8,7\n") << 0 << 0 << "1"
        << "1,2"
        << "9,8";
}

void TestPrefsWindow::unequalSpeedListsStoreTheTable()
{
    QFETCH(QByteArray, file);
    QFETCH(int, row);
    QFETCH(int, cell);
    QFETCH(QString, typed);
    QFETCH(QString, moves);
    QFETCH(QString, delays);
    start(file);
    PrefsWin::showwindow();
    QVERIFY(QTest::qWaitForWindowExposed(PrefsWin::instance()));
    typeintocell(row, cell, typed);
    click("PushButton1");
    QCOMPARE(PromptGlobals::mymoves, moves);
    QCOMPARE(PromptGlobals::mydelays, delays);
    // The two speed lists are expected at the start of the written file.
    QVERIFY(TestFiles::read(prefsPath())
                .startsWith(
                    ("My Speed Moves\n" + moves + "\nMy Speed Delays\n" + delays + "\n").toUtf8()));
    QVERIFY(m_dialogs->messages.isEmpty());

    // The next start reads the lists as stored, and the window shows them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A null array writes nothing, so this reload reads the file that OK just wrote.
    start(QByteArray());
    QCOMPARE(PromptGlobals::mymoves, moves);
    QCOMPARE(PromptGlobals::mydelays, delays);
    PrefsWin::showwindow();
    // The expected delay column is the stored delays padded with empty strings, or cut, to the
    // number of moves. For example, "9,8" with four moves gives "9","8","","".
    QStringList cells = delays.split(',');
    cells.resize(moves.split(',').size());
    QCOMPARE(column(0), moves.split(','));
    QCOMPARE(column(1), cells);
}

void TestPrefsWindow::editedSpeedTableIsStored()
{
    start("My Speed Moves\n0,1,2\nMy Speed Delays\n5,6,7\n");
    PrefsWin::showwindow();
    QVERIFY(QTest::qWaitForWindowExposed(PrefsWin::instance()));
    QCOMPARE(column(0), QStringList({"0", "1", "2"}));
    QCOMPARE(column(1), QStringList({"5", "6", "7"}));

    // Type over the second move, with a comma, which a cell refuses: each
    // cell is one whole number. Leave the cell by clicking OK.
    auto *table = control<QTableWidget>("speedlist");
    const QRect cell = table->visualItemRect(table->item(1, 0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    // The key sent to the view opens the editor and replaces the cell's text. The ",3" after it
    // then leaves "33".
    QTest::keyClick(table->viewport(), Qt::Key_3);
    QTest::keyClicks(QApplication::focusWidget(), ",3");
    click("PushButton1");

    QCOMPARE(PromptGlobals::mymoves, QString("0,33,2"));
    QCOMPARE(PromptGlobals::mydelays, QString("5,6,7"));
    QVERIFY(TestFiles::read(prefsPath())
                .startsWith("My Speed Moves\n0,33,2\nMy Speed Delays\n5,6,7\n"));

    // The closed window is deleted first, so showwindow builds a new table from the stored lists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    PrefsWin::showwindow();
    QCOMPARE(column(0), QStringList({"0", "33", "2"}));
    QCOMPARE(column(1), QStringList({"5", "6", "7"}));
}

void TestPrefsWindow::cancelChangesNothing_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Cancel") << false;
    QTest::newRow("close box") << true;
}

void TestPrefsWindow::cancelChangesNothing()
{
    QFETCH(bool, closeBox);
    const QByteArray file("DefaultWPM\n150\nDefaultFontSize\n12\n");
    start(file);
    PrefsWin *window = PrefsWin::showwindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // One step down changes each popup; the speed goes from 150 to 200.
    QTest::keyClick(control<QComboBox>("defwpm_dis"), Qt::Key_Down);
    QTest::keyClick(control<QComboBox>("deffontsize_dis"), Qt::Key_Down);
    QTest::keyClick(control<QComboBox>("defspdict_dis"), Qt::Key_Down);
    QCOMPARE(control<QComboBox>("defwpm_dis")->currentText(), QString("200"));

    // The Cancel button and the close box must both discard the edits.
    if (closeBox)
        window->close();
    else
        click("PushButton2");

    QVERIFY(window->isHidden());
    QCOMPARE(scriptglobals::wpm, 150);
    QCOMPARE(scriptglobals::defwpm, 150);
    QCOMPARE(scriptglobals::deffontsize, 12);
    // The dictionary stays at its default though its popup was changed.
    QCOMPARE(scriptglobals::spprefdict, QString("en"));
    QCOMPARE(TestFiles::read(prefsPath()), file);
    // The in-memory preferences keep the old value too, not just the file.
    QCOMPARE(REALEasyPrefs::GetPrefNumber("DefaultWPM", 0), 150);
}

// Every open script shows its read time at the new speed at once, not at its
// next key.
void TestPrefsWindow::okRetimesEveryScriptWindow()
{
    start("DefaultWPM\n150\n");
    ScriptWindow front;
    ScriptWindow back;
    // Both script windows are shown, with front on top. OK must reach the window behind as well as
    // the front one.
    back.show();
    front.show();
    PrefsWin *window = PrefsWin::showwindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTest::keyClick(control<QComboBox>("defwpm_dis"), Qt::Key_Down);
    click("PushButton1");
    QVERIFY(window->isHidden());
    QCOMPARE(scriptglobals::wpm, 200);
    for (const ScriptWindow *script : {&front, &back}) {
        // Each window recounts exactly once, and after the new speed was set, since the recorded
        // wpm is 200.
        QCOMPARE(script->recounts, 1);
        QCOMPARE(script->wpm, 200);
    }
}

void TestPrefsWindow::closingGivesTheScriptWindowTheKeyboardBack_data()
{
    QTest::addColumn<QString>("how");
    for (const char *how : {"OK", "Cancel", "Escape", "close box"})
        QTest::newRow(how) << how;
}

// A script window the user went to while Preferences stayed open keeps the
// keyboard when Preferences closes.
void TestPrefsWindow::closingLeavesTheWindowTheUserWentTo()
{
    start("DefaultWPM\n150\n");
    ScriptWindow first;
    ScriptWindow second;
    // second is shown and activated first and first after it, so first is in front when
    // Preferences opens.
    for (ScriptWindow *script : {&second, &first}) {
        script->show();
        script->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(script));
    }
    PrefsWin *window = PrefsWin::showwindow();
    QTRY_VERIFY(window->isActiveWindow());
    // The user switches to second while Preferences is still open.
    second.activateWindow();
    QTRY_VERIFY(second.isActiveWindow());

    window->close();
    QVERIFY(window->isHidden());
    // Pending events run first, so any activation change caused by the close has happened before
    // the check.
    QCoreApplication::processEvents();
    QVERIFY(second.isActiveWindow());
}

// The script window the user goes back to has the keyboard where it was, so
// its toolbar follows its focused field again without a click.
void TestPrefsWindow::closingGivesTheScriptWindowTheKeyboardBack()
{
    QFETCH(QString, how);
    start("DefaultWPM\n150\n");
    ScriptWindow script;
    auto *field = new QLineEdit(&script);
    script.show();
    script.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&script));
    field->setFocus();

    PrefsWin *window = PrefsWin::showwindow();
    QTRY_VERIFY(window->isActiveWindow());
    // Preferences has taken the focus from the field.
    QVERIFY(!field->hasFocus());
    if (how == "OK")
        click("PushButton1");
    else if (how == "Cancel")
        click("PushButton2");
    else if (how == "Escape")
        QTest::keyClick(window, Qt::Key_Escape);
    else
        window->close();

    QVERIFY(window->isHidden());
    QTRY_VERIFY(script.isActiveWindow());
    // The field itself gets the focus back, not just its window.
    QCOMPARE(QApplication::focusWidget(), field);
}

void TestPrefsWindow::defaultResetsSpeedListsAtOnce()
{
    start("My Speed Moves\n1,2\nMy Speed Delays\n3,4\n");
    PrefsWin::showwindow();
    // SpeedResetBT applies the default lists at once, before OK or Cancel.
    click("SpeedResetBT");

    const QString moves("0,1,1,1,1,2,3,4,5,6,7");
    const QString delays("400,400,200,100,0,0,0,0,0,0,0");
    QCOMPARE(PromptGlobals::mymoves, moves);
    QCOMPARE(PromptGlobals::mydelays, delays);
    QCOMPARE(column(0), moves.split(','));
    QCOMPARE(column(1), delays.split(','));

    // Cancel leaves the reset lists in use but the file as it was.
    click("PushButton2");
    QCOMPARE(PromptGlobals::mymoves, moves);
    QCOMPARE(PromptGlobals::mydelays, delays);
    QCOMPARE(TestFiles::read(prefsPath()),
             QByteArray("My Speed Moves\n1,2\nMy Speed Delays\n3,4\n"));
}

void TestPrefsWindow::chooseSetsFolderAtOnce()
{
    start(QByteArray());
    const QString scripts = QDir(m_dir->path()).filePath("scripts");
    const QString clips = QDir(m_dir->path()).filePath("clips");
    QDir().mkpath(scripts);
    QDir().mkpath(clips);
    // The default script folder is expected as the folder the chooser opens in.
    const QString documents = scriptglobals::defscriptfolder;

    PrefsWin::showwindow();
    // There is one answer for each of the three choosers below; the empty answer acts as a
    // cancelled chooser.
    m_dialogs->fileAnswers << scripts << "" << clips;
    click("ChooseSfolder");
    QCOMPARE(scriptglobals::defscriptfolder, scripts);
    QCOMPARE(control<PathLabel>("defscriptsf_dis")->text(), scripts);
    // The chooser opened in the documents folder that was the default before.
    QCOMPARE(m_dialogs->openFolders.last(), documents);

    click("ChooseCfolder"); // cancelled
    // A cancelled chooser leaves the clip folder at its default, the desktop folder.
    QCOMPARE(scriptglobals::defclipfolder, Folders::desktopFolder());
    QCOMPARE(control<PathLabel>("defclipsf_dis")->text(), Folders::desktopFolder());
    click("ChooseCfolder");
    QCOMPARE(scriptglobals::defclipfolder, clips);
    QCOMPARE(control<PathLabel>("defclipsf_dis")->text(), clips);

    // Cancel keeps the chosen folders for this run; the file keeps none of them.
    click("PushButton2");
    QCOMPARE(scriptglobals::defscriptfolder, scripts);
    QCOMPARE(scriptglobals::defclipfolder, clips);
    // start wrote no file and Cancel writes none, so reading the file gives empty bytes.
    QCOMPARE(TestFiles::read(prefsPath()), QByteArray());
}

void TestPrefsWindow::failedWriteKeepsWindowOpen()
{
    start("DefaultWPM\n150\n");
    // A folder that is a regular file cannot hold the preferences file.
    TestFiles::write(QDir(m_dir->path()).filePath("blocker"), "x");
    // prefFile is changed after start, so loading read the real file and only the write uses the
    // blocked path.
    REALEasyPrefs::prefFile = QDir(m_dir->path()).filePath("blocker/TarvoScript.ini");

    PrefsWin *window = PrefsWin::showwindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTest::keyClick(control<QComboBox>("defwpm_dis"), Qt::Key_Down);
    click("PushButton1");

    // A failed write keeps the same window open.
    QVERIFY(window->isVisible());
    QCOMPARE(PrefsWin::instance(), window);
    QCOMPARE(m_dialogs->messages.size(), 1);
    const Dialogs::Message &message = m_dialogs->messages.first();
    QCOMPARE(message.title, QString("Error Writing Preferences"));
    QCOMPARE(message.message, QString("The preferences could not be saved."));
    QVERIFY(message.explanation.startsWith(REALEasyPrefs::prefFile + ": "));
    QCOMPARE(message.icon, Dialogs::Icon::Stop);
    QCOMPARE(scriptglobals::wpm, 200); // the new settings already apply
    // The real file is untouched by the failed attempt.
    QCOMPARE(TestFiles::read(prefsPath()), QByteArray("DefaultWPM\n150\n"));

    // Once the file can be written, OK stores everything and closes.
    REALEasyPrefs::prefFile = prefsPath();
    click("PushButton1");
    QVERIFY(window->isHidden());
    QVERIFY(TestFiles::read(prefsPath()).startsWith("DefaultWPM\n200\n"));
    // The successful retry shows no second message.
    QCOMPARE(m_dialogs->messages.size(), 1);
}

void TestPrefsWindow::oneInstance()
{
    start("DefaultWPM\n150\n");
    PrefsWin *first = PrefsWin::showwindow();
    QTest::keyClick(control<QComboBox>("defwpm_dis"), Qt::Key_Down);

    // Asking again shows the same window with the edit still in it.
    QCOMPARE(PrefsWin::showwindow(), first);
    QCOMPARE(control<QComboBox>("defwpm_dis")->currentText(), QString("200"));
    int open = 0;
    for (QWidget *window : QApplication::topLevelWidgets())
        open += qobject_cast<PrefsWin *>(window) ? 1 : 0;
    QCOMPARE(open, 1);

    // Once closed, the next request fills a new window from the defaults.
    QPointer<PrefsWin> closed(first);
    click("PushButton2");
    PrefsWin *second = PrefsWin::showwindow();
    // A new window may reuse the old address, so an equal pointer is accepted only once the old
    // window is already gone.
    QVERIFY(second != first || !closed);
    // The unsaved edit to 200 is lost; the new window shows 150 from the file.
    QCOMPARE(control<QComboBox>("defwpm_dis")->currentText(), QString("150"));
    // Flushing deferred deletes must destroy the closed window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!closed);
    QCOMPARE(PrefsWin::instance(), second);
}

void TestPrefsWindow::opensAtItsSize()
{
    start(QByteArray("DefaultFont\nDejaVu Sans\n"));
    // A long folder path in its label must not change the size the window opens at.
    scriptglobals::defscriptfolder =
        "/home/somebody/Documents/Television/Evening News/Scripts/2024/December/Week 51";
    PrefsWin *window = PrefsWin::showwindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->size(), QSize(557, 475));
    QCOMPARE(window->windowTitle(), QString("Preferences"));
}

QTEST_MAIN(TestPrefsWindow)
#include "tst_prefswindow.moc"
