/*
 * Drives the Quit menu item over three edited script windows and checks, for each data row, the
 * scripts asked about and their order, that each box was raised while its own window was in front,
 * which files were written and which windows stay open with their edits. The windows are opened
 * ALPHA, BRAVO, CHARLIE and then edited in reverse order. WatchingDialogs supplies the queued
 * button answers and records the front window at each question. Each window maps to its script's
 * first letter, and the result strings are built from those letters.
 */
#include "editor/docwin.h"
#include "editor/qzwg.h"
#include "editor/scriptfiles.h"
#include "prompter/promptwin.h"
#include "script/scriptdocument.h"
#include "script/scriptformat.h"
#include "support/scriptwindows.h"
#include "support/testfiles.h"
#include "windowing/menubar1.h"
#include "windowing/windowlist.h"

#include <QApplication>
#include <QTest>

namespace {

// Answers the boxes as FakeDialogs does and notes, for each, the window in
// front at the moment it is asked.
class WatchingDialogs : public FakeDialogs
{
public:
    int messageDialog(const Message &message) override
    {
        // The test pairs fronts[i] with messages[i], so one entry is appended for each box, before
        // the answer is given and before any window can close.
        fronts.append(WindowList::instance().front());
        return FakeDialogs::messageDialog(message);
    }
    // One entry for each box, in the order asked. The test reads it alongside the messages the
    // dialogs recorded.
    QList<QWidget *> fronts;
};

// Wraps the words as the text of a script body. Put between scriptformat::head and tail, it makes
// a file that loadscript can open.
QString body(const QString &words)
{
    return QStringLiteral("<tarvotext><text>%1</text></tarvotext>").arg(words);
}

} // namespace

// Quit asks about every changed script in turn, each time over the script
// it asks about: the answer acts on the script the user sees.
class TestQuitPrompts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void eachPromptIsOverItsScript_data();
    void eachPromptIsOverItsScript();

private:
    ScriptWindows m_scripts;
};

// initTestCase runs once before all test functions, and init and cleanup run around each one; the
// helper's setUp, begin and end follow that split.
void TestQuitPrompts::initTestCase()
{
    m_scripts.setUp();
}

void TestQuitPrompts::init()
{
    m_scripts.begin();
}

void TestQuitPrompts::cleanup()
{
    m_scripts.end();
}

void TestQuitPrompts::eachPromptIsOverItsScript_data()
{
    QTest::addColumn<QList<int>>("answers"); // 0 Save, 1 Don't Save, 2 Cancel
    QTest::addColumn<bool>("untitled");      // ALPHA is a new script, never saved
    QTest::addColumn<bool>("prompting");     // the prompter is in front, full screen
    QTest::addColumn<QString>("asked");      // the scripts asked about, in order
    QTest::addColumn<QString>("changed");    // the files written
    QTest::addColumn<QString>("left");       // the windows still open

    // The scripts were changed C, B, A: A is in front, the window Qt would
    // close first is C.
    QTest::newRow("save all") << QList<int>{0, 0, 0} << false << false << "ABC"
                              << "ABC"
                              << "";
    QTest::newRow("don't save any") << QList<int>{1, 1, 1} << false << false << "ABC"
                                    << ""
                                    << "";
    // Cancel on the second box stops the quit: A was saved and closed, B and C stay open, and C is
    // never asked.
    QTest::newRow("save, cancel") << QList<int>{0, 2} << false << false << "AB"
                                  << "A"
                                  << "BC";
    QTest::newRow("don't save, cancel") << QList<int>{1, 2} << false << false << "AB"
                                        << ""
                                        << "BC";
    // With ALPHA untitled, Save leads to a file dialog rather than a write; as the row's name
    // says, that dialog is cancelled, so no file changes and all three windows stay.
    QTest::newRow("save untitled, cancel its file dialog") << QList<int>{0} << true << false << "A"
                                                           << ""
                                                           << "ABC";
    // With the prompter in front, the boxes still come A, B, C, each over its own script. A closes
    // unsaved, B is saved and closed, and C stays after Cancel.
    QTest::newRow("from the prompter: don't save, save, cancel")
        << QList<int>{1, 0, 2} << false << true << "ABC"
        << "B"
        << "C";
}

void TestQuitPrompts::eachPromptIsOverItsScript()
{
    QFETCH(QList<int>, answers);
    QFETCH(bool, untitled);
    QFETCH(bool, prompting);
    QFETCH(QString, asked);
    QFETCH(QString, changed);
    QFETCH(QString, left);

    // Each name's first letter labels its window in the result strings, and its lower-case form
    // names its file: ALPHA gives a.tsc.
    const QStringList names{"ALPHA", "BRAVO", "CHARLIE"};
    QHash<QWidget *, QChar> letters;
    QList<docwin *> windows;
    for (const QString &name : names) {
        const QString path = m_scripts.path(name.left(1).toLower() + ".tsc");
        // An untitled ALPHA is never written to a.tsc by this loop; the later check only needs
        // that file's bytes to stay the same.
        if (name == "ALPHA" && untitled) {
            scriptglobals::newdoc();
        } else {
            TestFiles::write(
                path, (scriptformat::head + body("Script " + name) + scriptformat::tail).toUtf8());
            scriptglobals::loadscript(path);
        }
        // Whether new or loaded, the script's window is the front one at this point. It is handed
        // to m_scripts.keep and recorded for editing and lettering.
        auto *window = qobject_cast<docwin *>(WindowList::instance().front());
        QVERIFY(window);
        m_scripts.keep(window);
        windows.append(window);
        letters.insert(window, name.at(0));
    }
    // Snapshot of each file's bytes, so that 'written' later lists only the files whose content
    // changed.
    QHash<QString, QByteArray> before;
    for (const QString file : {"a.tsc", "b.tsc", "c.tsc"})
        before.insert(file, TestFiles::read(m_scripts.path(file)));

    for (int i = 2; i >= 0; --i) {
        // Each window is shown and must be active before typing, so the key clicks reach that
        // window's right column.
        docwin *window = windows.at(i);
        WindowList::show(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        window->WGMain->setFocus();
        // Ctrl+End puts the caret at the end of the text, so " edited" is appended; the file check
        // below looks for that word.
        QTest::keyClick(window->WGMain, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(window->WGMain, " edited");
        QVERIFY(window->script()->isModified());
    }
    QCOMPARE(WindowList::instance().front(), windows.at(0));
    if (prompting) {
        PromptWin *prompter = PromptWin::instance();
        // Renders ALPHA into the prompter; QTRY waits until the prompter is the front window, so
        // Quit starts from there.
        prompter->loadfromtarvoclient(scriptglobals::rendertobuffer(windows.at(0)));
        QTRY_COMPARE(WindowList::instance().front(), prompter);
    }

    WatchingDialogs dialogs;
    // The answers are used in order, one per box, and a row lists only as many answers as the
    // boxes it expects.
    for (int answer : answers)
        dialogs.buttonAnswers.enqueue(answer);
    MenuBar1::instance().item(QStringLiteral("FileQuit"))->trigger();

    QString askedabout;
    // For box i, its owner window, mapped to a letter, builds the asked order. The window recorded
    // in front when the box was asked must be that same owner.
    for (qsizetype i = 0; i < dialogs.messages.size(); ++i) {
        QWidget *box = dialogs.messages.at(i).window;
        QVERIFY2(box, "the box belongs to no window");
        askedabout += letters.value(box);
        QCOMPARE(dialogs.fronts.at(i), box);
    }
    QCOMPARE(askedabout, asked);
    // Only the untitled row expects a file dialog, and exactly one.
    QCOMPARE(dialogs.fileTitles.size(), untitled ? 1 : 0);

    QString written;
    // A file counts as written only if its bytes changed, and then it must hold the typed edit.
    for (const QString file : {"a.tsc", "b.tsc", "c.tsc"}) {
        const QByteArray now = TestFiles::read(m_scripts.path(file));
        if (now != before.value(file)) {
            written += file.at(0).toUpper();
            QVERIFY(now.contains(" edited"));
        }
    }
    QCOMPARE(written, changed);
    // In every row the prompter is gone by the end; QTRY allows for a close that completes later.
    QTRY_VERIFY(!PromptWin::existing());

    QString open;
    // The remaining windows become sorted letters, so the comparison ignores their stacking order.
    for (QWidget *window : WindowList::instance().windows())
        open += letters.value(window);
    std::sort(open.begin(), open.end());
    QCOMPARE(open, left);
    // What was not answered keeps its changes.
    for (QWidget *window : WindowList::instance().windows())
        QVERIFY(qobject_cast<docwin *>(window)->script()->isModified());
}

QTEST_MAIN(TestQuitPrompts)
#include "tst_quitprompts.moc"
