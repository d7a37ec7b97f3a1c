/*
 * Checks that characters XML cannot hold never reach a script's text, however the text arrives.
 * The routes are an input-method commit, a multi-character key, a paste into the right column or a
 * left field, RTF or text import, and opening a script file. For each row the script must then
 * save with no message, reopen with the same text and event records, and give prompter text that
 * holds the words without markup. m_scripts is set up once per test case and begun and ended
 * around each row. Windows handed to keep are tracked by it, and its dialogs queue file answers
 * and collect messages and boxes.
 */
#include "editor/docwin.h"
#include "editor/qzwg.h"
#include "editor/scriptfiles.h"
#include "prompter/prompttext.h"
#include "script/scriptdocument.h"
#include "script/scriptformat.h"
#include "script/xmlhelpers.h"
#include "support/scriptbits.h"
#include "support/scriptwindows.h"
#include "support/testfiles.h"
#include "textcontrol/vovurudirinsert.h"
#include "videocolumn/leftfield.h"
#include "windowing/windowlist.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QTest>

namespace {

const QChar obj = QChar::ObjectReplacementCharacter;
// The event record inserted by newwindow, also embedded in the "open" row's script.
const QString dve = QStringLiteral("<tarvoobj><type>DVE</type><duration>0:10</duration><note>"
                                   "</note><dvelabel>Squeeze</dvelabel><dveindex>0</dveindex>"
                                   "</tarvoobj>");

// Text as an input method or a character palette commits it.
void commit(QWidget *target, const QString &text)
{
    // A commit string with no preedit, so the target receives the text as finished input.
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(target, &event);
}

// A key whose text is more than one character, as some keyboards send.
void typekey(QWidget *target, const QString &text)
{
    // Key_unknown carries no character of its own, so the widget can only take what the event's
    // text holds.
    QTest::sendKeyEvent(QTest::Press, target, Qt::Key_unknown, text, Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, target, Qt::Key_unknown, text, Qt::NoModifier);
}

void paste(QWidget *target, const QString &text)
{
    // The text goes through the real clipboard and Ctrl+V. init clears the clipboard so one row's
    // text cannot be pasted in the next.
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
}

} // namespace

// Characters that XML cannot hold (U+FFFE, U+FFFF, a lone surrogate, a
// control character) never reach a script, whichever way the text comes in:
// the script saves, reads back the same and prompts its words.
class TestXmlCharacters : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void scriptSavesReopensAndPrompts_data();
    void scriptSavesReopensAndPrompts();

private:
    docwin *newwindow();
    ScriptWindows m_scripts;
};

void TestXmlCharacters::initTestCase()
{
    m_scripts.setUp();
}

void TestXmlCharacters::init()
{
    m_scripts.begin();
    QGuiApplication::clipboard()->clear();
}

void TestXmlCharacters::cleanup()
{
    m_scripts.end();
}

// A window holding "Say " and a DVE event tag, the caret after the words,
// the tag's left field in view.
docwin *TestXmlCharacters::newwindow()
{
    // The window is kept before it is shown, so it is tracked even if a later check fails.
    auto *window = new docwin;
    m_scripts.keep(window);
    window->resize(800, 600);
    WindowList::show(window);
    // Returns nullptr on any failure; the caller checks it with QVERIFY.
    if (!QTest::qWaitForWindowActive(window))
        return nullptr;
    QTest::keyClicks(window->WGMain, QStringLiteral("Say "));
    scriptglobals::doinsertr(window, QStringLiteral("DVE"), window->WGMain, tag(dve));
    // Position 4 is just past the four characters of "Say ".
    window->WGMain->setSelStart(4);
    window->WGMain->setFocus();
    // The left-field rows need the tag's field, so a window without one counts as a failure.
    return window->mylfields().isEmpty() ? nullptr : window;
}

void TestXmlCharacters::scriptSavesReopensAndPrompts_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("text");  // what comes in
    QTest::addColumn<QString>("words"); // the right column's words it leaves
    QTest::addColumn<QString>("note");  // the left note it leaves

    const QString ffff(QChar(0xffff));
    const QString fffe(QChar(0xfffe));
    // A high surrogate with no low surrogate after it.
    const QString lone(QChar(0xd800));
    QTest::newRow("typing, right") << "type right"
                                   << "hello" + ffff + " there"
                                   << "hello there"
                                   << "";
    QTest::newRow("a key's text, right") << "key right"
                                         << "h" + fffe + "i"
                                         << "hi"
                                         << "";
    // Text typed into the left field must leave the right column holding only its "Say".
    QTest::newRow("typing, left") << "type left"
                                  << "cut" + ffff + " here"
                                  << "Say"
                                  << "cut here";
    QTest::newRow("paste, right") << "paste right"
                                  << "hello" + fffe + lone + "\x01 there"
                                  << "hello there"
                                  << "";
    QTest::newRow("paste, left") << "paste left"
                                 << "cut " + lone + ffff + "here"
                                 << "Say"
                                 << "cut here";
    QTest::newRow("RTF import") << "rtf"
                                << "{\\rtf1\\ansi hello\\u-1?\\u-2? there\\par}"
                                << "hello there"
                                << "";
    // The expected words keep the import's trailing newline; the prompter check trims it.
    QTest::newRow("text import") << "text"
                                 << "hello" + ffff + " there\n"
                                 << "hello there\n"
                                 << "";
    QTest::newRow("open") << "open"
                          << run("Say hello" + ffff + " there") +
                                 tag(run("cut" + fffe + " here") + dve)
                          << "hello there"
                          << "cut here";
}

void TestXmlCharacters::scriptSavesReopensAndPrompts()
{
    QFETCH(QString, way);
    QFETCH(QString, text);
    QFETCH(QString, words);
    QFETCH(QString, note);

    docwin *window = nullptr;
    // An import or load opens a new window at the front of WindowList, which the test then keeps.
    if (way == "rtf" || way == "text") {
        const QString file = m_scripts.path(way == "rtf" ? "in.rtf" : "in.txt");
        TestFiles::write(file, text.toUtf8());
        scriptglobals::importscript(file);
        window = qobject_cast<docwin *>(WindowList::instance().front());
        QVERIFY(window);
        m_scripts.keep(window);
    } else if (way == "open") {
        const QString file = m_scripts.path("in.tsc");
        // head and tail wrap the body into a complete script file.
        TestFiles::write(file, (scriptformat::head + text + scriptformat::tail).toUtf8());
        scriptglobals::loadscript(file);
        window = qobject_cast<docwin *>(WindowList::instance().front());
        QVERIFY(window);
        m_scripts.keep(window);
    } else {
        window = newwindow();
        QVERIFY(window);
        leftfield *left = window->mylfields().first();
        QWidget *target = window->WGMain;
        if (way.endsWith("left")) {
            left->setFocus();
            // Home puts the caret at the field's start before the text arrives.
            QTest::keyClick(left, Qt::Key_Home);
            target = left;
        }
        if (way.startsWith("type"))
            commit(target, text);
        else if (way.startsWith("key"))
            typekey(target, text);
        else
            paste(target, text);
    }

    // What the columns hold: nothing a file cannot.
    const QString right = window->WGMain->Text();
    QVERIFY2(right.contains(words), qPrintable(right));
    // striplowascii must find nothing to remove in the right column's text.
    QCOMPARE(scriptglobals::striplowascii(right), right);
    QStringList records;
    // Each embedded object's record is collected so it can be compared after reopening.
    for (int i = 0; i < window->WGMain->GetObjectCount(); ++i)
        records << window->WGMain->GetObject(i).Attribute();
    if (!note.isEmpty()) {
        // In a note row the only object is the tag, and its record must hold the note as a run.
        QCOMPARE(records.size(), 1);
        QVERIFY2(records.first().contains(run(note)), qPrintable(records.first()));
    }

    // It saves, with no message, and reads back the same.
    const QString saved = m_scripts.path("saved.tsc");
    // Removing the file from an earlier row keeps a stale file from passing for this save.
    QFile::remove(saved);
    // A window with no path makes the save ask for a file, answered from the queue. Imported or
    // opened windows are pointed at the new path so their input file stays as written.
    if (window->filepath().isEmpty())
        m_scripts.dialogs().fileAnswers.enqueue(saved);
    else
        window->script()->setFilePath(saved);
    QVERIFY(scriptglobals::savefile(window));
    QVERIFY(m_scripts.dialogs().messages.isEmpty());
    QVERIFY(m_scripts.dialogs().boxes.isEmpty());
    window->close();
    // Closing may finish through the event loop, so the check retries until the window leaves the
    // list.
    QTRY_VERIFY(!WindowList::instance().windows().contains(window));
    scriptglobals::loadscript(saved);
    auto *reopened = qobject_cast<docwin *>(WindowList::instance().front());
    // A different window proves the text came back from disk.
    QVERIFY(reopened && reopened != window);
    m_scripts.keep(reopened);
    QCOMPARE(reopened->WGMain->Text(), right);
    QStringList reread;
    for (int i = 0; i < reopened->WGMain->GetObjectCount(); ++i)
        reread << reopened->WGMain->GetObject(i).Attribute();
    QCOMPARE(reread, records);

    // The prompter reads the script and shows its words, no markup.
    const PromptText prompted = converttoprompttext(scriptglobals::rendertobuffer(reopened));
    QCOMPARE(prompted.problem, PromptText::Problem::None);
    QVERIFY2(prompted.text.contains(words.trimmed()), qPrintable(prompted.text));
    // The tag's element name must not leak into the prompted text.
    QVERIFY(!prompted.text.contains("tarvo"));
    QVERIFY(m_scripts.dialogs().messages.isEmpty());
}

QTEST_MAIN(TestXmlCharacters)
#include "tst_xmlcharacters.moc"
