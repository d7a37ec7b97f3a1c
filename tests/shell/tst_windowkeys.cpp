/*
 * Drives the Preferences window and the spell-check drawer with real key clicks, and checks what
 * each key does depending on where Tab left the focus. Each data row gives a window, a focus
 * target by its visible caption, a key and an expected result string. keysAnswerAsTheFocusSays
 * passes the row to preferences or spellDrawer, which map the caption to an object name, tab
 * there, press the key and compare stored prefs, globals or document text with the result. init
 * gives every row a fresh config folder, fake dialogs and a fake checker that flags "Teh", and
 * cleanup closes every top-level window before tearing those down.
 */
#include "editor/docwin.h"
#include "editor/qzwg.h"
#include "editor/spellwin.h"
#include "foundation/realeasyprefs.h"
#include "foundation/scriptglobals.h"
#include "platform/folders.h"
#include "platform/fontsubstitutes.h"
#include "prompter/promptglobals.h"
#include "shell/prefswin.h"
#include "support/fakedialogs.h"
#include "support/fakespellchecker.h"
#include "support/testfiles.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

// Return, Space and Escape in the Preferences window and the spell-check
// drawer, pressed as a user presses them after moving the focus with Tab:
// Return presses the focused button as Space does, and from a control that
// has no use for it the window's default button; Escape is Cancel where the
// window has one. A cell being typed into keeps Return and Escape for itself.
class TestWindowKeys : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void keysAnswerAsTheFocusSays_data();
    void keysAnswerAsTheFocusSays();

private:
    void preferences(const QString &focus, Qt::Key key, const QString &result);
    void spellDrawer(const QString &focus, Qt::Key key, const QString &result);

    // The row's temporary folder; init points XDG_CONFIG_HOME at it and preferences writes the
    // prefs file inside it.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeDialogs> m_dialogs;
    // The fake checker is given this member's address, so it must outlive m_checkers; spellDrawer
    // reads its ignored list after the key press.
    FakeSpellChecker::Settings m_settings;
    std::unique_ptr<FakeSpellChecker::Install> m_checkers;
    // A QPointer, so cleanup can tell whether spellDrawer made a document window and whether that
    // window still exists.
    QPointer<docwin> m_script;
};

namespace {

// The prefs file every Preferences row starts from, with a reading speed of 150; rows that must
// not store compare the file byte for byte against it.
const QByteArray storedprefs("DefaultWPM\n150\nMy Speed Moves\n0,1,2\nMy Speed Delays\n5,6,7\n");

// Moves the focus with Tab, as a user does, until it reaches the named control.
bool tabTo(QWidget *window, const QString &name)
{
    // The limit of 40 presses turns a name the Tab chain never reaches into a failed QVERIFY
    // instead of an endless loop.
    for (int presses = 0; presses < 40; ++presses) {
        QWidget *focus = window->focusWidget();
        if (focus && focus->objectName() == name)
            return true;
        QTest::keyClick(focus ? focus : window, Qt::Key_Tab);
    }
    return false;
}

void press(QWidget *window, Qt::Key key)
{
    // The key goes to whichever widget holds the focus, as a real keypress would; with none it
    // goes to the window.
    QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, key);
}

QTableWidget *speedTable()
{
    // The same object name is the Tab target for both "speed table" and "speed cell".
    return PrefsWin::instance()->findChild<QTableWidget *>(QStringLiteral("speedlist"));
}

} // namespace

void TestWindowKeys::initTestCase()
{
    FontSubstitutes::install();
    Folders::setResourcesFolder(TARVO_RESOURCES_DIR);
}

void TestWindowKeys::init()
{
    // A new folder for each row, so a prefs file written by one row is never read by the next.
    m_dir = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CONFIG_HOME", m_dir->path().toUtf8());
    m_dialogs = std::make_unique<FakeDialogs>();
    // Cleared so words ignored in an earlier row do not carry over; the checker then flags only
    // "Teh" and guesses "The" before "Ten".
    m_settings = {};
    m_settings.misspelled = {"Teh"};
    m_settings.guesses = {{"Teh", {"The", "Ten"}}};
    m_checkers = std::make_unique<FakeSpellChecker::Install>(&m_settings);
}

void TestWindowKeys::cleanup()
{
    // Every top-level window closes here, including Preferences and the drawer, before the
    // document window is handled.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        window->close();
    if (m_script) {
        // Typing "Teh cat" leaves the script modified; the flag is cleared before close so closing
        // does not treat that text as unsaved.
        m_script->script()->setModified(false);
        m_script->close();
        delete m_script;
    }
    // Pending deleteLater deletions run now, while the fakes are still installed; only then are
    // the fakes removed, in the reverse of init's order.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_checkers.reset();
    m_dialogs.reset();
    m_dir.reset();
}

void TestWindowKeys::keysAnswerAsTheFocusSays_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("focus"); // a button's caption or a control
    QTest::addColumn<Qt::Key>("key");
    // preferences and spellDrawer test this string whole, by its "open" suffix or by its "cell"
    // prefix.
    QTest::addColumn<QString>("result");

    // The window opens with the focus in the speed table; each case tabs
    // out of it to the reading speed, changes it from 150 to 200, and tabs
    // on to the control named.
    const auto prefs = [](const char *name) -> QTestData & {
        // Names the row, fills the window column and returns the row so the caller can stream
        // focus, key and result.
        return QTest::addRow("Preferences: %s", name) << QStringLiteral("Preferences");
    };
    prefs("Return on Cancel") << "Cancel" << Qt::Key_Return << "closed, nothing stored";
    // Key_Enter is the keypad key and must act as Return does.
    prefs("Enter on Cancel") << "Cancel" << Qt::Key_Enter << "closed, nothing stored";
    prefs("Space on Cancel") << "Cancel" << Qt::Key_Space << "closed, nothing stored";
    prefs("Return on OK") << "OK" << Qt::Key_Return << "stored";
    prefs("Space on OK") << "OK" << Qt::Key_Space << "stored";
    // Escape cancels the window even while OK has the focus.
    prefs("Escape on OK") << "OK" << Qt::Key_Escape << "closed, nothing stored";
    prefs("Return on Default") << "Default" << Qt::Key_Return << "speeds reset, open";
    prefs("Space on Default") << "Default" << Qt::Key_Space << "speeds reset, open";
    // The reading speed is a combo box; Return there reaches the default button, so the change to
    // 200 is stored.
    prefs("Return in the reading speed") << "reading speed" << Qt::Key_Return << "stored";
    prefs("Escape in the reading speed")
        << "reading speed" << Qt::Key_Escape << "closed, nothing stored";
    prefs("Return in the speed table") << "speed table" << Qt::Key_Return << "stored";
    // The table is tabbed to as for "speed table", then a cell editor is opened before the key is
    // pressed.
    prefs("Return in a cell typed into") << "speed cell" << Qt::Key_Return << "cell typed, open";
    prefs("Escape in a cell typed into")
        << "speed cell" << Qt::Key_Escape << "cell as it was, open";

    // "Teh" is the word checked; the field holds its first guess, "The".
    const auto drawer = [](const char *name) -> QTestData & {
        return QTest::addRow("spell drawer: %s", name) << QStringLiteral("spell drawer");
    };
    drawer("Return on Use this word") << "Use this word" << Qt::Key_Return << "replaced";
    drawer("Space on Use this word") << "Use this word" << Qt::Key_Space << "replaced";
    drawer("Return on Ignore this word") << "Ignore this word" << Qt::Key_Return << "ignored";
    drawer("Return on Done") << "Done" << Qt::Key_Return << "closed";
    // Escape leaves the drawer open here, since only "closed" requires it hidden.
    drawer("Escape on Done") << "Done" << Qt::Key_Escape << "unchanged";
    // The word field keeps Return and Escape: the text, the ignored list and the selection must
    // all stay as they were.
    drawer("Return in the word field") << "word field" << Qt::Key_Return << "unchanged";
    drawer("Escape in the word field") << "word field" << Qt::Key_Escape << "unchanged";
}

void TestWindowKeys::keysAnswerAsTheFocusSays()
{
    QFETCH(QString, window);
    QFETCH(QString, focus);
    QFETCH(Qt::Key, key);
    QFETCH(QString, result);
    if (window == "Preferences")
        preferences(focus, key, result);
    else
        spellDrawer(focus, key, result);
}

void TestWindowKeys::preferences(const QString &focus, Qt::Key key, const QString &result)
{
    // The file is written first, then prefs and defaults are reset and reloaded, so the globals
    // hold 150 before the window opens.
    const QString file = QDir(m_dir->path()).filePath("TarvoScript.ini");
    TestFiles::write(file, storedprefs);
    REALEasyPrefs::reset();
    scriptglobals::defaults.reset();
    scriptglobals::loadprefs();

    QPointer<PrefsWin> window = PrefsWin::showwindow();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    // Each row moves the speed from 150 to 200 first, so a store can be told apart from a cancel.
    QVERIFY(tabTo(window, "defwpm_dis"));
    press(window, Qt::Key_Down);
    QCOMPARE(window->findChild<QComboBox *>("defwpm_dis")->currentText(), QString("200"));

    // Both "speed table" and "speed cell" map to the table's name.
    const QHash<QString, QString> names = {
        {"OK", "PushButton1"},           {"Cancel", "PushButton2"},    {"Default", "SpeedResetBT"},
        {"reading speed", "defwpm_dis"}, {"speed table", "speedlist"}, {"speed cell", "speedlist"}};
    QVERIFY(tabTo(window, names.value(focus)));
    if (focus == "speed cell") {
        // A click on the second move, then a digit typed over it.
        QTableWidget *table = speedTable();
        // Row 1 is the second move, which holds 1 from the stored "0,1,2".
        const QRect cell = table->visualItemRect(table->item(1, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::keyClick(table->viewport(), Qt::Key_9);
        // The click and digit must have opened a line-edit editor holding the focus.
        QVERIFY(qobject_cast<QLineEdit *>(window->focusWidget()));
    }
    press(window, key);
    QCoreApplication::processEvents(); // a cell's edit ends on a queued call

    const bool open = result.endsWith("open");
    // A deleted window reads as null through the QPointer and counts as closed.
    QCOMPARE(window && window->isVisible(), open);
    if (result == "stored") {
        QCOMPARE(scriptglobals::defwpm, 200);
        // Only the first entry of the file is checked, now 200 in place of 150.
        QVERIFY(TestFiles::read(file).startsWith("DefaultWPM\n200\n"));
        return;
    }
    // Without a store, both the default and the current speed stay at 150 and the file is
    // untouched.
    QCOMPARE(scriptglobals::defwpm, 150);
    QCOMPARE(scriptglobals::wpm, 150);
    QCOMPARE(TestFiles::read(file), storedprefs);
    if (result == "speeds reset, open")
        QCOMPARE(PromptGlobals::mymoves, QString("0,1,1,1,1,2,3,4,5,6,7"));
    else
        QCOMPARE(PromptGlobals::mymoves, QString("0,1,2"));
    if (result.startsWith("cell")) {
        // Return commits the typed "9" while Escape restores "1"; either way the editor must be
        // gone.
        QCOMPARE(speedTable()->item(1, 0)->text(),
                 result == "cell typed, open" ? QString("9") : QString("1"));
        QVERIFY(!qobject_cast<QLineEdit *>(window->focusWidget()));
    }
}

void TestWindowKeys::spellDrawer(const QString &focus, Qt::Key key, const QString &result)
{
    // A dictionary must be set for the check to run on the typed text.
    scriptglobals::spprefdict = "en";
    m_script = new docwin;
    m_script->show();
    QTest::keyClicks(m_script->WGMain, "Teh cat");
    // The check selects the first misspelled word, "Teh", and fills the field with its first
    // guess.
    Spellwin::spellcheck(m_script);
    QPointer<Spellwin> drawer = Spellwin::instance();
    QCOMPARE(m_script->WGMain->SelText(), QString("Teh"));
    QCOMPARE(drawer->replaceword->text(), QString("The"));

    drawer->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(drawer));
    const QHash<QString, QString> names = {{"Use this word", "ReplaceButton"},
                                           {"Ignore this word", "IgnoreButton"},
                                           {"Done", "PushButton2"},
                                           {"word field", "replaceword"}};
    QVERIFY(tabTo(drawer, names.value(focus)));
    press(drawer, key);

    // Only the "closed" result hides the drawer; every other row leaves it visible.
    QCOMPARE(drawer && drawer->isVisible(), result != "closed");
    QCOMPARE(m_script->WGMain->Text(),
             result == "replaced" ? QString("The cat") : QString("Teh cat"));
    QCOMPARE(m_settings.ignored, result == "ignored" ? QStringList{"Teh"} : QStringList());
    // "unchanged" rows also require the selection to stay on "Teh".
    if (result == "unchanged")
        QCOMPARE(m_script->WGMain->SelText(), QString("Teh"));
}

QTEST_MAIN(TestWindowKeys)
#include "tst_windowkeys.moc"
