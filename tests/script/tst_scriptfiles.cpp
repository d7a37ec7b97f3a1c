/*
 * Qt Test cases that drive the script editor's windows through real files in a temporary folder:
 * writing and reading the script format, Save and Save As, Open, Import, and the messages every
 * failure raises. Each test builds or opens docwin windows, calls the scriptglobals entry points,
 * then checks three things: the bytes on disk, the window's title, file path and modified state,
 * and what the fake dialogs recorded. initTestCase prepares configuration, fonts, file types,
 * resources, preferences and tag pictures once for the whole run. init gives every test a fresh
 * FakeDialogs, so answers queued or messages recorded by one test never reach the next. Answers
 * must be queued before the call that asks, because the fake takes them in order as the questions
 * come.
 */
#include "editor/docwin.h"
#include "editor/qzwg.h"
#include "editor/scriptfiles.h"
#include "foundation/filetypes.h"
#include "foundation/scriptglobals.h"
#include "platform/folders.h"
#include "platform/fontsubstitutes.h"
#include "platform/keyboard.h"
#include "script/scriptformat.h"
#include "script/tagpictures.h"
#include "script/timing.h"
#include "script/xmlhelpers.h"
#include "support/fakedialogs.h"
#include "support/specialfiles.h"
#include "support/testfiles.h"
#include "textcontrol/vovurudirinsert.h"
#include "windowing/windowlist.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>

// Saving, opening and importing scripts through real files.
class TestScriptFiles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void helloWorldBody();
    void roundTrip_data();
    void roundTrip();
    void saveAsNamesAndRemembersFolder();
    void appendingExtensionAsksBeforeReplacing();
    void fileWithoutExtensionGetsANewFile();
    void createFailureKeepsWindowDirty();
    void refusedSaveKeepsTheWindowsName_data();
    void refusedSaveKeepsTheWindowsName();
    void saveOntoAPipeLeavesThePipe();
    void unreadableScriptIsNotWritten_data();
    void unreadableScriptIsNotWritten();
    void writeFailureNamesTheSystemsReason();
    void openAndImportDialogs_data();
    void openAndImportDialogs();
    void openingTwiceShowsTheSameWindow();
    void badFilesOpenNoWindow_data();
    void badFilesOpenNoWindow();
    void videoTimeAfterOpen_data();
    void videoTimeAfterOpen();
    void untitledNumbers();
    void importKeepsOnlyText();
    void importOfOpenScriptOrUnreadableFile();
    void openAndImportStartAtTheTopWithNoHistory();
    void longImportShowsProgressAndCancels();
    // Rows come from SpecialFiles::addRows, which supplies the "kind" column that
    // specialFilesOpenNoWindow fetches.
    void specialFilesOpenNoWindow_data() { SpecialFiles::addRows(); }
    void specialFilesOpenNoWindow();
    void unopenedScriptIsNamedWithTheReason_data();
    void unopenedScriptIsNamedWithTheReason();
    void textAroundMarkupIsKept_data();
    void textAroundMarkupIsKept();
    void saveAsOntoAnotherWindowsFileIsRefused();
    void fileChangedOnDiskAsksBeforeSaving();
    void fileChangedOnDiskFollowsTheWindowsFile_data();
    void fileChangedOnDiskFollowsTheWindowsFile();
    void importLargerThanAnyScriptIsRefused();
    void textBeyondTheLimitsOpensNoWindow_data();
    void textBeyondTheLimitsOpensNoWindow();
    void textAtTheLimitsOpensWhole_data();
    void textAtTheLimitsOpensWhole();
    void brokenParagraphsAreTold_data();
    void brokenParagraphsAreTold();

private:
    // Makes a shown 640 by 600 docwin. The pointer is not kept: tests find windows again through
    // documentwindows or WindowList, and cleanup closes them.
    docwin *newwindow();
    // Only visible top-level docwin widgets count, so a window that has been closed but not yet
    // deleted is left out of every count.
    QList<docwin *> documentwindows() const;
    // Lives as long as the test object, so files and the fifo made in one data row are still
    // present in the next row of the same test.
    QTemporaryDir m_dir;
    // Recreated in init and dropped in cleanup; a test may reset it early to stand up a fake of
    // its own.
    std::unique_ptr<FakeDialogs> m_dialogs;
    QList<QPointer<docwin>> m_windows;
};

void TestScriptFiles::initTestCase()
{
    // The XDG configuration folder is pointed at the temporary folder, so the preferences loaded
    // below are read from a throwaway location rather than the user's own configuration.
    qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
    FontSubstitutes::install();
    _InitFileTypes();
    Folders::setResourcesFolder(TARVO_RESOURCES_DIR);
    scriptglobals::loadprefs();
    scriptglobals::buildtagpics();
    // Whatever the real keyboard holds, code that asks for modifiers sees none, so a held key
    // cannot change what an insert or save does during the run.
    Keyboard::setSource([] { return Qt::KeyboardModifiers(); });
}

void TestScriptFiles::init()
{
    m_dialogs = std::make_unique<FakeDialogs>();
}

void TestScriptFiles::cleanup()
{
    for (docwin *w : documentwindows()) {
        // The changes are marked saved before closing, so that closing a window never stops on
        // unsaved work left behind by the test.
        w->script()->setModified(false);
        w->close();
    }
    // Pending deferred deletions are delivered now, so windows scheduled for deletion by close are
    // destroyed before the next test counts windows.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The fake is dropped only after every window has closed, so anything raised while closing
    // still has a fake to answer it.
    m_dialogs.reset();
}

docwin *TestScriptFiles::newwindow()
{
    auto *w = new docwin;
    w->resize(640, 600);
    w->show();
    return w;
}

QList<docwin *> TestScriptFiles::documentwindows() const
{
    QList<docwin *> windows;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *d = qobject_cast<docwin *>(w); d && d->isVisible())
            windows << d;
    }
    return windows;
}

// A column as the user builds it: text typed and event tags inserted.
// Items: "t:text" types text, "e:KIND" inserts an event tag.
static void build(docwin *w, const QStringList &items)
{
    // Any item not starting with "t:" is treated as a tag. Its first two characters are skipped,
    // so "e:V/O" inserts a V/O tag at the caret.
    for (const QString &item : items) {
        if (item.startsWith("t:"))
            w->WGMain->puttext(item.mid(2));
        else
            scriptglobals::doinsertr(w, item.mid(2), w->WGMain, QString());
    }
}

// The exact bytes of a minimal script: one text run, one V/O tag and a second run, between
// scriptformat::head and scriptformat::tail.
void TestScriptFiles::helloWorldBody()
{
    docwin *w = newwindow();
    build(w, {"t:Hello"});
    scriptglobals::doinsertr(w, "V/O", w->WGMain, QString());
    w->WGMain->puttext("World");
    const QString path = m_dir.filePath("hello.tsc");
    w->script()->setFilePath(path);
    QVERIFY(scriptglobals::writefile(w));
    // A tag is written as a tarvoobj that holds another tarvoobj, carrying its type and an empty
    // clip whose duration reads 0:00. Typed text around it becomes separate tarvotext runs.
    QCOMPARE(QString::fromUtf8(TestFiles::read(path)),
             scriptformat::head +
                 "<tarvotext><text>Hello</text></tarvotext><tarvoobj><tarvoobj><type>V/O</type>"
                 "<clip><name></name><displayname></displayname><volume></volume><path></path>"
                 "<id></id><mosid></mosid><duration>0:00</duration></clip></tarvoobj></tarvoobj>"
                 "<tarvotext><text>World</text></tarvotext>" +
                 scriptformat::tail);
    // A successful write takes the file's name as the title and clears the modified flag.
    QCOMPARE(w->Title(), QString("hello.tsc"));
    QVERIFY(!w->script()->isModified());
}

void TestScriptFiles::roundTrip_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::newRow("empty") << QStringList{};
    QTest::newRow("plain text") << QStringList{"t:Good evening.\nHere is the news."};
    // Each event kind the tests use appears at least once here, with text between some tags and
    // none between others.
    QTest::newRow("every kind") << QStringList{
        "t:Intro line", "e:ANCHOR", "t:Anchor reads", "e:V/O",  "t:Over pictures",
        "e:SOT",        "e:PKG",    "e:FONT",         "t:name", "e:BOX",
        "e:REMOTE",     "e:DVE",    "t:The end"};
    QTest::newRow("adjacent tags") << QStringList{"e:FONT", "e:BOX", "e:V/O", "e:V/O"};
    QTest::newRow("tags at both edges") << QStringList{"e:ANCHOR", "t:middle", "e:DVE"};
    // Blank lines at the start and end of runs and next to tags must survive, not be trimmed or
    // merged.
    QTest::newRow("typed blank lines")
        << QStringList{"t:\n\nfirst\n\n", "e:V/O", "t:\n\nsecond\n\n\n", "e:FONT", "t:\n\n"};
    QTest::newRow("short line before a centred tag") << QStringList{"t:ab\n", "e:SOT", "t:x"};
    // Markup characters, entity names and backslashes typed as text must come back as the same
    // literal characters, not as markup.
    QTest::newRow("entities typed as text")
        << QStringList{"t:&lt; &amp; <b> 'q' \"d\" back\\slash \\\\"};
    QTest::newRow("non-ascii") << QStringList{"t:Grüße, 東京, emoji 🎬", "e:V/O", "t:ÆØÅ"};
    // A tab and a bare carriage return must survive the round trip as typed.
    QTest::newRow("tab and cr") << QStringList{"t:a\tb\rc"};
}

void TestScriptFiles::roundTrip()
{
    QFETCH(QStringList, items);
    docwin *w = newwindow();
    build(w, items);
    // The row tag goes into the file name, so each row writes a file of its own in the shared
    // folder.
    const QString path = m_dir.filePath(QString("round-%1.tsc").arg(QTest::currentDataTag()));
    w->script()->setFilePath(path);
    QVERIFY(scriptglobals::writefile(w));
    const QByteArray written = TestFiles::read(path);

    // A path that does not exist gives exactly one message that names the file, and no window
    // opens.
    scriptglobals::loadscript(path + ".copy"); // missing: a message, no window
    QCOMPARE(m_dialogs->messages.size(), 1);
    QCOMPARE(m_dialogs->messages.takeFirst().message,
             "Error: Failed to open script file \"" + QFileInfo(path + ".copy").fileName() + "\".");
    // The reopened file gets a name different from w's. The same path would only bring w forward
    // (see openingTwiceShowsTheSameWindow), and the check below needs a second window.
    QFile::copy(path, path + ".tsc");
    scriptglobals::loadscript(path + ".tsc");
    // After a successful load the newly opened window is at the front of WindowList.
    docwin *back = qobject_cast<docwin *>(WindowList::instance().front());
    QVERIFY(back && back != w);
    QCOMPARE(back->WGMain->Text(), w->WGMain->Text());
    QCOMPARE(back->WGMain->GetObjectCount(), w->WGMain->GetObjectCount());
    // Tags are compared one by one through their stored attribute, the XML record each object
    // holds.
    for (int i = 0; i < w->WGMain->GetObjectCount(); ++i)
        QCOMPARE(back->WGMain->GetObject(i).Attribute(), w->WGMain->GetObject(i).Attribute());
    QVERIFY(!back->script()->isModified());
    QCOMPARE(back->Title(), QFileInfo(path + ".tsc").fileName());

    // The reopened window is saved onto the first path. Identical bytes show that a load followed
    // by a save reproduces the file exactly.
    back->script()->setFilePath(path);
    QVERIFY(scriptglobals::writefile(back));
    QCOMPARE(TestFiles::read(path), written); // saving again gives the same bytes
}

void TestScriptFiles::saveAsNamesAndRemembersFolder()
{
    docwin *w = newwindow();
    w->setTitle("Untitled 7");
    w->script()->setModified(true);
    QDir(m_dir.path()).mkpath("f");
    // The answer has no extension, so the save writes f/News.tsc, and the window's title takes
    // that name.
    m_dialogs->fileAnswers.enqueue(m_dir.filePath("f/News"));
    QVERIFY(scriptglobals::savefile(w));
    // The dialog is offered the window's current title as the file name.
    QCOMPARE(m_dialogs->saveSuggestions, QStringList("Untitled 7"));
    QCOMPARE(m_dialogs->fileTitles, QStringList("Save your script..."));
    QCOMPARE(m_dialogs->saveFilters, QList<QStringList>{{"Tarvo scripts (*.tsc)"}});
    QVERIFY(QFile::exists(m_dir.filePath("f/News.tsc")));
    QCOMPARE(w->Title(), QString("News.tsc"));
    // A successful Save As records its folder as the default script folder and as the folder Open
    // starts in.
    QCOMPARE(scriptglobals::defscriptfolder, m_dir.filePath("f"));
    QCOMPARE(scriptglobals::lastdirectory, m_dir.filePath("f")); // where Open starts now
    QVERIFY(!w->script()->isModified());
    // Save As again starts in the file's folder and does not double the extension.
    m_dialogs->fileAnswers.enqueue(m_dir.filePath("f/Other.TSC"));
    QVERIFY(scriptglobals::savefileas(w));
    QCOMPARE(m_dialogs->saveFolders.last(), m_dir.filePath("f"));
    QVERIFY(QFile::exists(m_dir.filePath("f/Other.TSC")));
}

void TestScriptFiles::appendingExtensionAsksBeforeReplacing()
{
    const QString other = m_dir.filePath("Keep.tsc");
    TestFiles::write(other, "precious");
    docwin *w = newwindow();
    w->script()->setModified(true);
    // The answer "Keep" becomes Keep.tsc, which exists. The file dialog never saw that name, so
    // the program asks before replacing it.
    m_dialogs->fileAnswers.enqueue(m_dir.filePath("Keep"));
    // Button 1 is Cancel in this question, and Cancel is also its default button.
    m_dialogs->buttonAnswers.enqueue(1); // Cancel
    // Cancelling fails the whole save: the existing file keeps its bytes and the window stays
    // modified.
    QVERIFY(!scriptglobals::savefileas(w));
    QCOMPARE(TestFiles::read(other), QByteArray("precious"));
    QVERIFY(w->script()->isModified());
    QCOMPARE(m_dialogs->messages.last().buttons, QStringList({"Replace", "Cancel"}));
    QCOMPARE(m_dialogs->messages.last().defaultButton, 1); // Return keeps the file
    m_dialogs->fileAnswers.enqueue(m_dir.filePath("Keep"));
    // The second time the same name is answered with Replace, and the file now holds a script.
    m_dialogs->buttonAnswers.enqueue(0); // Replace
    QVERIFY(scriptglobals::savefileas(w));
    QVERIFY(TestFiles::read(other).startsWith("<?xml"));
}

void TestScriptFiles::fileWithoutExtensionGetsANewFile()
{
    const QString plain = m_dir.filePath("notes.txt");
    TestFiles::write(plain, "old notes");
    docwin *w = newwindow();
    build(w, {"t:new"});
    // A window whose file lacks the script extension is saved to the same path with .tsc added;
    // the text file itself is left as it was.
    w->script()->setFilePath(plain);
    QVERIFY(scriptglobals::savefile(w));
    // The window then belongs to the new .tsc file.
    QCOMPARE(w->filepath(), plain + ".tsc");
    QCOMPARE(TestFiles::read(plain), QByteArray("old notes"));
    QVERIFY(TestFiles::read(plain + ".tsc").contains("<text>new</text>"));
}

void TestScriptFiles::createFailureKeepsWindowDirty()
{
    const QString blocker = m_dir.filePath("a-file");
    TestFiles::write(blocker, "x");
    docwin *w = newwindow();
    w->script()->setModified(true);
    // Creating a file below a regular file fails, and the operating system reports the reason as
    // "Not a directory".
    w->script()->setFilePath(blocker + "/script.tsc"); // below a regular file: cannot be created
    QVERIFY(!scriptglobals::savefile(w));
    QCOMPARE(m_dialogs->messages.size(), 1);
    const Dialogs::Message &m = m_dialogs->messages.first();
    QCOMPARE(m.title, QString("Error Writing Script"));
    QCOMPARE(m.message, QString("Error: Failed to save script. Could not create file."));
    QVERIFY(m.explanation.startsWith("Your file was NOT written. Check to make sure you have "
                                     "write permission to the folder."));
    // The system's own reason, not a made-up one.
    QVERIFY2(m.explanation.contains("Not a directory"), qPrintable(m.explanation));
    QCOMPARE(m.icon, Dialogs::Icon::Stop);
    QVERIFY(w->script()->isModified());
    // The title already came from setFilePath above, so it still reads script.tsc even though
    // nothing was written.
    QCOMPARE(w->Title(), QString("script.tsc"));
}

void TestScriptFiles::refusedSaveKeepsTheWindowsName_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("saveas");
    QTest::addColumn<bool>("untitled");
    QTest::addColumn<QString>("message");
    const QString create = "Error: Failed to save script. Could not create file.";
    const QString notafile = "Error: Failed to save script. Not a regular file.";
    // Every Save As target is tried twice: once from an untitled window and once from a window
    // that already has saved.tsc.
    for (const bool untitled : {true, false}) {
        const char *from = untitled ? "untitled" : "saved";
        QTest::addRow("save as below a file, %s", from)
            << "a-file/script.tsc" << true << untitled << create;
        QTest::addRow("save as a pipe, %s", from) << "pipe.tsc" << true << untitled << notafile;
        QTest::addRow("save as a folder, %s", from) << "folder.tsc" << true << untitled << notafile;
        // "a-file/script" gains .tsc and still sits below the regular file, so it fails at
        // creation like the row above.
        QTest::addRow("save as a name without extension, %s", from)
            << "a-file/script" << true << untitled << create;
    }
    // A file without the extension is saved beside it with the extension.
    QTest::newRow("save of a file without extension") << "a-file/notes" << false << false << create;
}

// A file that cannot be written never becomes the window's: the title, the
// file that Save writes to and the unsaved changes stay as they were.
void TestScriptFiles::refusedSaveKeepsTheWindowsName()
{
    QFETCH(QString, target);
    QFETCH(bool, saveas);
    QFETCH(bool, untitled);
    QFETCH(QString, message);
    TestFiles::write(m_dir.filePath("a-file"), "x");
    const QString pipe = m_dir.filePath("pipe.tsc");
    // The fifo is made only if it is missing, because an earlier row of this test may already have
    // made it in the same folder.
    if (!QFileInfo::exists(pipe) && ::mkfifo(QFile::encodeName(pipe).constData(), 0600) != 0)
        QSKIP("this system cannot make a pipe");
    // mkpath also succeeds when folder.tsc is already there from an earlier row.
    QVERIFY(QDir(m_dir.path()).mkpath("folder.tsc"));
    const QString saved = m_dir.filePath("saved.tsc");
    TestFiles::write(saved, "old script");

    docwin *w = newwindow();
    build(w, {"t:unsaved words"});
    if (untitled)
        w->setTitle("Untitled 9");
    else
        w->script()->setFilePath(saveas ? saved : m_dir.filePath(target));
    w->script()->setModified(true);
    const QString title = w->Title();
    const QString file = w->filepath();
    // Only Save As, or Save on an untitled window, takes this answer. In the last row it is never
    // asked for and stays queued.
    m_dialogs->fileAnswers.enqueue(m_dir.filePath(target));

    QVERIFY(!(saveas ? scriptglobals::savefileas(w) : scriptglobals::savefile(w)));
    QCOMPARE(m_dialogs->messages.size(), 1);
    QCOMPARE(m_dialogs->messages.first().message, message);
    QCOMPARE(w->Title(), title);
    QCOMPARE(w->filepath(), file);
    QVERIFY(w->script()->isModified());
    QVERIFY(w->isWindowModified());
    QCOMPARE(TestFiles::read(saved), QByteArray("old script"));
    // The failed attempt must neither replace nor remove the pipe.
    QVERIFY(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile());
    // Save then asks again where to save the untitled window, and writes the
    // saved window's own file.
    m_dialogs->fileAnswers.enqueue(m_dir.filePath("elsewhere.tsc"));
    // After the refused Save As, plain Save on an untitled window asks again, so there are two
    // file dialogs in all. A saved window writes saved.tsc without asking, so there is still only
    // the first.
    if (saveas) {
        QVERIFY(scriptglobals::savefile(w));
        QCOMPARE(m_dialogs->fileTitles.size(), untitled ? 2 : 1);
        QVERIFY(TestFiles::read(untitled ? m_dir.filePath("elsewhere.tsc") : saved)
                    .contains("unsaved words"));
        QVERIFY(!w->script()->isModified());
    }
}

// Save As onto a pipe (here behind a link) says so and writes nothing: the
// pipe stays a pipe, and the window keeps its unsaved changes.
void TestScriptFiles::saveOntoAPipeLeavesThePipe()
{
    const QString pipe = m_dir.filePath("pipe.tsc");
    if (::mkfifo(QFile::encodeName(pipe).constData(), 0600) != 0)
        QSKIP("this system cannot make a pipe");
    const QString link = m_dir.filePath("link.tsc");
    // The link points at the pipe, so the save must look at what the link leads to, not at the
    // link itself.
    QVERIFY(QFile::link(pipe, link));
    docwin *w = newwindow();
    w->setTitle("Untitled 4");
    w->script()->setModified(true);
    w->script()->setFilePath(link);
    QVERIFY(!scriptglobals::savefile(w));
    QCOMPARE(m_dialogs->messages.size(), 1);
    const Dialogs::Message &m = m_dialogs->messages.first();
    QCOMPARE(m.message, QString("Error: Failed to save script. Not a regular file."));
    // The explanation names the pipe's own path, not the link's, so the link has been followed.
    QVERIFY2(
        m.explanation.startsWith("Your file was NOT written: " + pipe + " is not a regular file"),
        qPrintable(m.explanation));
    QVERIFY(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile());
    // The link is still a link afterwards; the pipe was not put in its place.
    QVERIFY(QFileInfo(link).isSymLink());
    QVERIFY(w->script()->isModified());
}

void TestScriptFiles::unreadableScriptIsNotWritten_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("written");
    // A record that parses by itself: an SOT tag with nothing but its type.
    const QString good = "<tarvoobj><tarvoobj><type>SOT</type></tarvoobj></tarvoobj>";
    QTest::newRow("good record") << good << "words" << true;
    QTest::newRow("record never closed") << "<tarvoobj><tarvoobj><type>SOT</type>"
                                         << "words" << false;
    // nbsp is not one of XML's predefined entities, so a record using it cannot be parsed.
    QTest::newRow("undeclared entity") << "<tarvoobj>&nbsp;</tarvoobj>"
                                       << "words" << false;
    QTest::newRow("declaration before the record")
        << "<?xml version=\"1.0\"?>" + good << "words" << false;
    // Not one element, yet nothing out of place inside the file.
    QTest::newRow("comment before the record") << "<!-- note -->" + good << "words" << true;
    // Two elements side by side are still well formed inside the enclosing script element, so they
    // are written.
    QTest::newRow("two elements") << good + good << "words" << true;
    // A document may end in one; the file's content may not.
    QTest::newRow("document type after the record") << good + "<!DOCTYPE x>"
                                                    << "words" << false;
    // Written without the characters XML cannot hold, as typed text is.
    QTest::newRow("character XML cannot hold in the text")
        << good << QString(QChar(0xffff)) << true;
    QTest::newRow("character XML cannot hold in the record")
        << "<tarvoobj><tarvotext><text>a" + QString(QChar(0xfffe)) +
               "b</text></tarvotext></tarvoobj>"
        << "words" << true;
    // A character outside the BMP is held as a surrogate pair and must be written as one
    // character, not refused.
    QTest::newRow("surrogate pair") << good << QString::fromUtf16(u"\U0001F600") << true;
    // Written without the control character, as typed text is.
    QTest::newRow("control character in the record")
        << "<tarvoobj><tarvotext><text>a\x01b</text></tarvotext></tarvoobj>"
        << "words" << true;
}

// A script that would not read back never replaces the file: the record's
// or text's fault is found before anything is written; anything that reads
// back is written.
void TestScriptFiles::unreadableScriptIsNotWritten()
{
    QFETCH(QString, record);
    QFETCH(QString, text);
    QFETCH(bool, written);
    const QString path = m_dir.filePath("kept.tsc");
    TestFiles::write(path, "precious");
    docwin *w = newwindow();
    // The column holds the row's text followed by one SOT tag.
    build(w, {"t:" + text, "e:SOT"});
    // The SOT tag is the only object in the column, and its stored record is replaced with the
    // row's raw XML.
    w->WGMain->FindNextObject(-1).setAttribute(record);
    w->script()->setFilePath(path);
    // writefile returns whether the file was written, and the row says which result is expected.
    QCOMPARE(scriptglobals::writefile(w), written);
    if (written) {
        QVERIFY(m_dialogs->messages.isEmpty());
        // The file must hold the record as striplowascii leaves it, which is how the
        // control-character row passes.
        QVERIFY(TestFiles::read(path).contains(scriptglobals::striplowascii(record).toUtf8()));
        return;
    }
    // On refusal the old file keeps its bytes, and exactly one validation message is shown.
    QCOMPARE(TestFiles::read(path), QByteArray("precious"));
    QCOMPARE(m_dialogs->messages.size(), 1);
    QCOMPARE(m_dialogs->messages.first().message,
             QString("Error: Could not validate file contents XML error: "));
}

void TestScriptFiles::writeFailureNamesTheSystemsReason()
{
    const QString path = m_dir.filePath("big.tsc");
    TestFiles::write(path, "old script");
    docwin *w = newwindow();
    // 4000 typed characters make the file far larger than the 1024-byte limit set below, so the
    // write has to fail partway.
    build(w, {"t:" + QString(4000, 'w')});
    w->script()->setFilePath(path);
    w->script()->setModified(true);
    // A file-size limit makes the write itself fail, as a full disk does.
    const auto oldhandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit is lowered; the hard limit is kept so that the next call can raise it
    // back.
    const rlimit small{1024, limit.rlim_max};
    setrlimit(RLIMIT_FSIZE, &small);
    const bool saved = scriptglobals::savefile(w);
    // The old limit and signal handler are restored straight after the save, so later writes in
    // this run are not cut short.
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, oldhandler);

    QVERIFY(!saved);
    QCOMPARE(m_dialogs->messages.size(), 1);
    const Dialogs::Message &m = m_dialogs->messages.first();
    QCOMPARE(m.title, QString("Error Writing Script"));
    QCOMPARE(m.message, QString("Error: Failed to save script. Could not write file."));
    // "File too large" is the system's text for EFBIG, so the explanation carries the real error
    // rather than a generic one.
    QVERIFY2(m.explanation.contains("File too large"), qPrintable(m.explanation));
    QVERIFY(!m.explanation.contains("Unknown error"));
    QCOMPARE(TestFiles::read(path), QByteArray("old script"));
    // Visible and hidden names starting with big.tsc are listed. Only big.tsc itself may remain,
    // so the failed save left no partly written file beside it.
    QCOMPARE(QDir(m_dir.path()).entryList({"big.tsc*", ".big.tsc*"}, QDir::Files | QDir::Hidden),
             QStringList("big.tsc"));
    QVERIFY(w->script()->isModified());
}

void TestScriptFiles::openAndImportDialogs_data()
{
    QTest::addColumn<bool>("import");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("firstfilter");
    QTest::newRow("open") << false << "Script Open"
                          << "Select a Tarvo script file to open."
                          << "Tarvo scripts (*.tsc)";
    // The import filter is a prefix only, because the full list of readable types goes on after
    // *.asc.
    QTest::newRow("import") << true << "File Import"
                            << "Select a file to import."
                            << "All readable files (*.tsc *.asc";
}

void TestScriptFiles::openAndImportDialogs()
{
    QFETCH(bool, import);
    QFETCH(QString, title);
    QFETCH(QString, prompt);
    QFETCH(QString, firstfilter);
    // The same checks run against both Open and Import. Each call shows one file dialog, and the
    // fake records its title, prompt, filters and starting folder.
    const auto ask = [&] { import ? scriptglobals::openimport() : scriptglobals::openscript(); };
    // They start in the Documents folder, never in the program's own.
    scriptglobals::lastdirectory = m_dir.filePath("gone");
    ask();
    QCOMPARE(m_dialogs->fileTitles, QStringList(title));
    QCOMPARE(m_dialogs->openPrompts, QStringList(prompt));
    QVERIFY(!m_dialogs->openFilters.first().isEmpty());
    QVERIFY2(m_dialogs->openFilters.first().first().startsWith(firstfilter),
             qPrintable(m_dialogs->openFilters.first().join('|')));
    QCOMPARE(m_dialogs->openFolders.last(), Folders::documentsFolder());
    QVERIFY(Folders::documentsFolder() != Folders::applicationFolder());

    // Then where the last script was taken from.
    QDir(m_dir.path()).mkpath("scripts");
    const QString chosen = m_dir.filePath("scripts/taken.tsc");
    TestFiles::write(chosen, (scriptformat::head + scriptformat::tail).toUtf8());
    // The first ask takes this file. The second ask has no answer queued, and only the folder it
    // starts in is checked.
    m_dialogs->fileAnswers.enqueue(chosen);
    ask();
    ask();
    QCOMPARE(m_dialogs->openFolders.last(), m_dir.filePath("scripts"));

    // The folder of the frontmost script comes before the last one used.
    QDir(m_dir.path()).mkpath("front");
    TestFiles::write(m_dir.filePath("front/shown.tsc"),
                     (scriptformat::head + scriptformat::tail).toUtf8());
    // A script opened directly, with no dialog, becomes the frontmost window.
    scriptglobals::loadscript(m_dir.filePath("front/shown.tsc"));
    ask();
    QCOMPARE(m_dialogs->openFolders.last(), m_dir.filePath("front"));
    // Opening directly does not change the remembered folder; only a file chosen in the dialog
    // does.
    QCOMPARE(scriptglobals::lastdirectory, m_dir.filePath("scripts"));
}

void TestScriptFiles::openingTwiceShowsTheSameWindow()
{
    const QString path = m_dir.filePath("twice.tsc");
    TestFiles::write(path, (scriptformat::head + scriptformat::tail).toUtf8());
    scriptglobals::loadscript(path);
    // The same file spelled with "/./" is recognised once the path is cleaned, so no second window
    // opens.
    scriptglobals::loadscript(m_dir.path() + "/./twice.tsc");
    QCOMPARE(documentwindows().size(), 1);
    // Linux file names differ by letter case: another spelling is another file.
    scriptglobals::loadscript(m_dir.filePath("TWICE.tsc"));
    QCOMPARE(documentwindows().size(), 1);
    // TWICE.tsc does not exist here, so trying it yields the single "Failed to open" message and
    // no window.
    QCOMPARE(m_dialogs->messages.size(), 1);
    QCOMPARE(m_dialogs->messages.first().message,
             QString("Error: Failed to open script file \"TWICE.tsc\"."));
}

void TestScriptFiles::badFilesOpenNoWindow_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("explanation");
    QTest::newRow("empty") << QByteArray() << "";
    QTest::newRow("not xml") << QByteArray("Just some words") << "";
    QTest::newRow("truncated") << QByteArray("<?xml version=\"1.0\"?><tarvoscript><tarvotext><te")
                               << "";
    // A lone 0xE9 byte is not valid UTF-8.
    QTest::newRow("invalid utf-8")
        << QByteArray("<tarvoscript><tarvotext><text>caf\xe9</text></tarvotext></tarvoscript>")
        << "";
    // Two root elements make the document ill-formed.
    QTest::newRow("two roots") << QByteArray("<tarvoscript/><tarvoscript/>") << "";
    // The reader would leave "&e;" in the text.
    QTest::newRow("declared entity")
        << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE tarvoncsscript [<!ENTITY e \"welcome\">]>"
                      "<tarvoscript><tarvotext><text>Good evening and &e;.</text></tarvotext>"
                      "</tarvoscript>")
        << "";
}

void TestScriptFiles::badFilesOpenNoWindow()
{
    QFETCH(QByteArray, content);
    const QString path = m_dir.filePath(QString("bad-%1.tsc").arg(QTest::currentDataTag()));
    TestFiles::write(path, content);
    // Each bad file must end in one "Error Reading Script" message and no window.
    scriptglobals::loadscript(path);
    QCOMPARE(documentwindows().size(), 0);
    QCOMPARE(m_dialogs->messages.size(), 1);
    QCOMPARE(m_dialogs->messages.first().title, QString("Error Reading Script"));
    QCOMPARE(m_dialogs->messages.first().message,
             QString("Error: Could not read file contents... XML error: "));
    // Which file, by its whole path, as the other reading errors say it.
    const QString explanation = m_dialogs->messages.first().explanation;
    QVERIFY2(explanation.startsWith('"' + QFileInfo(path).absoluteFilePath() + "\": "),
             qPrintable(explanation));
    QVERIFY(explanation.contains(" Node: "));
    // A failed open must leave the file's bytes exactly as they were.
    QCOMPARE(TestFiles::read(path), content);
}

// Opening takes the video time from the parsed file; it is the time the
// window finds in its own tags afterwards.
void TestScriptFiles::videoTimeAfterOpen_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("seconds");
    // clip makes one tag of the given type whose clip lasts the given number of seconds.
    const auto clip = [](const QString &type, int seconds) {
        return QStringLiteral("<tarvoobj><type>%1</type><clip><seconds>%2</seconds></clip>"
                              "</tarvoobj>")
            .arg(type)
            .arg(seconds);
    };
    const auto tag = [](const QString &events) { return "<tarvoobj>" + events + "</tarvoobj>"; };
    const QString run = "<tarvotext><text>words</text></tarvotext>";
    QTest::newRow("no clips") << run << 0;
    QTest::newRow("pkg and sot count, voice-over does not")
        << run + tag(clip("PKG", 90)) + run + tag(clip("SOT", 15)) + tag(clip("V/O", 40)) << 105;
    // One tag holding two events counts both, 5 plus 7. "pkg" in lower case still counts, so the
    // type is matched without regard to case.
    QTest::newRow("two events in one tag") << tag(clip("SOT", 5) + clip("pkg", 7)) << 12;
    QTest::newRow("event of an unknown kind beside a pkg")
        << tag(clip("WIPE", 3) + clip("PKG", 20)) << 20;
    QTest::newRow("unknown element naming an unknown kind is left out")
        << "<note><type>WIPE</type>" + clip("PKG", 8) + "</note>" + tag(clip("SOT", 1)) << 1;
    QTest::newRow("unknown element naming a known kind")
        << "<note>" + clip("PKG", 8) + "</note>" << 8;
}

void TestScriptFiles::videoTimeAfterOpen()
{
    QFETCH(QString, body);
    QFETCH(int, seconds);
    const QString path = m_dir.filePath(QString("clips-%1.tsc").arg(QTest::currentDataTag()));
    TestFiles::write(path, (scriptformat::head + body + scriptformat::tail).toUtf8());
    scriptglobals::loadscript(path);
    docwin *w = qobject_cast<docwin *>(WindowList::instance().front());
    QVERIFY(w);
    // videosecs holds the seconds worked out while the file was parsed.
    QCOMPARE(w->videosecs, seconds);
    const QString shown = w->timing_dis->text();
    QVERIFY2(shown.contains("Video Duration:" + timing::timetext(seconds)), qPrintable(shown));
    // getvideotime recomputes from the window's own tags. An unchanged display shows that both
    // ways give the same total.
    w->getvideotime();
    QCOMPARE(w->timing_dis->text(), shown);
}

void TestScriptFiles::untitledNumbers()
{
    // The counter is reset to 0, so the next two new documents are numbered 1 and 2.
    scriptglobals::utcounter = 0;
    scriptglobals::newdoc();
    scriptglobals::newdoc();
    QStringList titles;
    for (docwin *w : documentwindows())
        titles << w->Title();
    // Sorted before comparing, because documentwindows lists windows in top-level widget order,
    // which is not fixed.
    titles.sort();
    QCOMPARE(titles, QStringList({"Untitled 1", "Untitled 2"}));
}

void TestScriptFiles::importKeepsOnlyText()
{
    const QString rtf = m_dir.filePath("story.rtf");
    // An RTF file with a font table, a colour table, bold and colour. Import keeps only the words
    // and the paragraph break.
    TestFiles::write(rtf,
                     "{\\rtf1\\ansi{\\fonttbl{\\f0 Times;}}{\\colortbl;\\red255\\green0\\blue0;}"
                     "\\f0\\b Bold\\b0  and \\cf1 red\\par second line}");
    scriptglobals::importscript(rtf);
    QCOMPARE(documentwindows().size(), 1);
    docwin *w = documentwindows().first();
    QCOMPARE(w->WGMain->Text(), QString("Bold and red\nsecond line"));
    // An imported window takes the file's name as its title but owns no file path, so Save will
    // have to ask where to write.
    QCOMPARE(w->Title(), QString("story.rtf"));
    QVERIFY(w->filepath().isEmpty());
    QVERIFY(!w->script()->isModified());
    // No bold survives the import at the first character, where the RTF made the text bold.
    QCOMPARE(w->WGMain->Style().Style(0, 1, "bold").toBool(), false);
    // The first save asks for a name; the imported file is never written.
    m_dialogs->fileAnswers.enqueue(m_dir.filePath("story"));
    QVERIFY(scriptglobals::savefile(w));
    // The suggestion names a script, never the imported file.
    QCOMPARE(m_dialogs->saveSuggestions, QStringList("story.tsc"));
    QVERIFY(TestFiles::read(rtf).startsWith("{\\rtf1"));
}

void TestScriptFiles::openAndImportStartAtTheTopWithNoHistory()
{
    QString body;
    // 40 text runs each followed by an SOT tag, and 2000 plain lines for import, so both windows
    // are taller than their views and could start scrolled.
    for (int i = 0; i < 40; ++i)
        body += QStringLiteral("<tarvotext><text>Paragraph %1</text></tarvotext>"
                               "<tarvoobj><tarvoobj><type>SOT</type></tarvoobj></tarvoobj>")
                    .arg(i);
    const QString script = m_dir.filePath("long.tsc");
    TestFiles::write(script, (scriptformat::head + body + scriptformat::tail).toUtf8());
    const QString text = m_dir.filePath("long.txt");
    TestFiles::write(text, QByteArray("A line of the story.\n").repeated(2000));

    for (const QString &path : {script, text}) {
        if (path == script)
            scriptglobals::loadscript(path);
        else
            scriptglobals::importscript(path);
        auto *w = qobject_cast<docwin *>(WindowList::instance().front());
        QVERIFY(w);
        QCOMPARE(w->WGMain->SelStart(), 0);
        QCOMPARE(w->WGMain->verticalScrollBar()->value(), 0);
        // Filling the window at open or import must leave nothing on the undo stack.
        QVERIFY(!w->WGMain->CanUndo());
        const QString filled = w->WGMain->Text();
        w->_EditUndo_Action(); // nothing to undo: the text stays whole
        QCOMPARE(w->WGMain->Text(), filled);
        QVERIFY(!w->script()->isModified());
    }
}

namespace {

// Answers progress as a user who cancels after the given number of steps
// (-1: never); records every step.
class ProgressDialogs : public FakeDialogs
{
public:
    // One Steps object per progress shown. It keeps a reference to its ProgressDialogs, so it must
    // not outlive it.
    class Steps : public Progress
    {
    public:
        Steps(ProgressDialogs &owner) : m_owner(owner) {}
        // The step is recorded first and the user's choice decided after. With cancelafter at 2,
        // the first step leaves one recorded and continues, and the second leaves two and returns
        // false, which cancels.
        bool step(qint64 done) override
        {
            m_owner.steps << done;
            return m_owner.cancelafter < 0 || m_owner.steps.size() < m_owner.cancelafter;
        }

    private:
        ProgressDialogs &m_owner;
    };
    // Every progress the code opens records its text and total, and the Steps handed back decides
    // whether to go on.
    std::unique_ptr<Progress> progress(const QString &text, qint64 total) override
    {
        texts << text;
        totals << total;
        return std::make_unique<Steps>(*this);
    }
    int cancelafter = -1;
    QStringList texts;
    QList<qint64> totals;
    QList<qint64> steps;
};

} // namespace

void TestScriptFiles::longImportShowsProgressAndCancels()
{
    // The usual fake is dropped first, so the ProgressDialogs made on the next line is the only
    // fake while this test runs.
    m_dialogs.reset();
    ProgressDialogs dialogs;
    const QString path = m_dir.filePath("long story.txt");
    // Lines of different lengths, with characters outside the BMP, so the
    // pieces meet at awkward places.
    QByteArray text;
    // The loop runs until the text reaches at least 3 MiB. Line i repeats " xyz" i % 97 times, and
    // every fifth line, where i % 5 == 0, ends with one four-byte UTF-8 character.
    for (int i = 0; text.size() < 3 * 1024 * 1024; ++i)
        text += QByteArray("line ") + QByteArray::number(i) + QByteArray(" xyz").repeated(i % 97) +
                (i % 5 ? "" : "\xF0\x9F\x98\x80") + "\n";
    TestFiles::write(path, text);

    scriptglobals::importscript(path);
    QCOMPARE(documentwindows().size(), 1);
    docwin *w = documentwindows().first();
    QCOMPARE(w->WGMain->Text(), QString::fromUtf8(text));
    QCOMPARE(dialogs.texts, QStringList("Importing the file..."));
    // The total is counted in QString units, so each character outside the BMP counts as two, not
    // as its four UTF-8 bytes.
    QCOMPARE(dialogs.totals, QList<qint64>{QString::fromUtf8(text).size()});
    // Three or more steps show the import reported progress several times. The last step reaching
    // the total shows it ran to the end.
    QVERIFY(dialogs.steps.size() >= 3);
    QCOMPARE(dialogs.steps.last(), dialogs.totals.first());
    QVERIFY(!w->script()->isModified());
    QVERIFY(!w->WGMain->CanUndo());
    w->close();

    dialogs.steps.clear();
    dialogs.cancelafter = 2;
    // With cancel answered at the second step, exactly two steps are recorded and no window is
    // left open.
    scriptglobals::importscript(path);
    QCOMPARE(dialogs.steps.size(), 2);
    QCOMPARE(documentwindows().size(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Even once deferred deletions have run, no docwin remains among the top-level widgets, hidden
    // or not.
    for (QWidget *window : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<docwin *>(window));
}

void TestScriptFiles::importOfOpenScriptOrUnreadableFile()
{
    const QString path = m_dir.filePath("open.tsc");
    TestFiles::write(path, (scriptformat::head + scriptformat::tail).toUtf8());
    scriptglobals::loadscript(path);
    // Importing a file that is already open as a script is refused with a box, and no second
    // window opens.
    scriptglobals::importscript(path);
    QCOMPARE(documentwindows().size(), 1);
    QCOMPARE(m_dialogs->boxes, QStringList("Error: Failed to open script file."));
    scriptglobals::importscript(m_dir.filePath("missing.txt"));
    QCOMPARE(documentwindows().size(), 1);
    QCOMPARE(m_dialogs->boxes.size(), 2);
    // A file that cannot be read is named in its box.
    QVERIFY(m_dialogs->boxes.last().contains("missing.txt"));
}

// A pipe, a device or a file far larger than any script opens no window and
// never holds the program: the user is told why.
void TestScriptFiles::specialFilesOpenNoWindow()
{
    QFETCH(QString, kind);
    const QString path = m_dir.path() + "/special.tsc";
    // An earlier row's special file is removed first, so the new kind can be made at the same
    // path.
    QFile::remove(path);
    if (!SpecialFiles::make(kind, path))
        QSKIP("this system cannot make such a file");
    const PipeWaker waker(path);
    scriptglobals::loadscript(path);
    // Both routes are tried. Open reports through a message, Import through a box, and each must
    // carry the reason SpecialFiles gives for this kind.
    scriptglobals::importscript(path);
    QVERIFY(!waker.woke());
    QCOMPARE(documentwindows().size(), 0);
    QCOMPARE(m_dialogs->messages.size(), 1);
    QCOMPARE(m_dialogs->messages.first().message,
             QString("Error: Failed to open script file \"special.tsc\"."));
    QVERIFY2(m_dialogs->messages.first().explanation.contains(SpecialFiles::reason(kind)),
             qPrintable(m_dialogs->messages.first().explanation));
    QCOMPARE(m_dialogs->boxes.size(), 1); // the import's
    QVERIFY2(m_dialogs->boxes.first().contains(SpecialFiles::reason(kind)),
             qPrintable(m_dialogs->boxes.first()));
}

void TestScriptFiles::unopenedScriptIsNamedWithTheReason_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("error");
    QTest::newRow("missing") << "gone.tsc" << ENOENT;
    QTest::newRow("in a missing folder") << "nowhere/gone.tsc" << ENOENT;
    QTest::newRow("below a file") << "plain.txt/gone.tsc" << ENOTDIR;
    // The file exists but its owner may only write it, so reading it fails with EACCES.
    QTest::newRow("not readable") << "locked.tsc" << EACCES;
}

// A script named on the command line, handed over by a later launch or
// chosen that cannot be opened used to say only "Failed to open script
// file.": the message names the file, the explanation its path and why.
void TestScriptFiles::unopenedScriptIsNamedWithTheReason()
{
    QFETCH(QString, name);
    QFETCH(int, error);
    TestFiles::write(m_dir.filePath("plain.txt"), "words");
    const QString path = m_dir.filePath(name);
    if (error == EACCES) {
        TestFiles::write(path, (scriptformat::head + scriptformat::tail).toUtf8());
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        // The check comes after the file is made because root can read it whatever its
        // permissions, and then there would be nothing to test.
        if (::geteuid() == 0)
            QSKIP("root reads every file");
    }
    scriptglobals::loadscript(path);
    QCOMPARE(documentwindows().size(), 0);
    // Opening reports through one message, never through a box.
    QVERIFY(m_dialogs->boxes.isEmpty());
    QCOMPARE(m_dialogs->messages.size(), 1);
    const Dialogs::Message &m = m_dialogs->messages.first();
    QCOMPARE(m.icon, Dialogs::Icon::Stop);
    QCOMPARE(m.title, QString("Error Reading Script"));
    QCOMPARE(m.message,
             "Error: Failed to open script file \"" + QFileInfo(path).fileName() + "\".");
    // The whole expected explanation is built from the same strerror text, so it matches however
    // the system words the reason.
    QCOMPARE(m.explanation,
             "\"" + path + "\": " + QString::fromLocal8Bit(std::strerror(error)) + ".");
}

void TestScriptFiles::textAroundMarkupIsKept_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("comment") << "Good evening<!--x--> and welcome.";
    QTest::newRow("processing instruction") << "Good evening<?note x?> and welcome.";
    // The CDATA section holds " and ", which is kept as text, so every row reads as "Good evening
    // and welcome.".
    QTest::newRow("CDATA") << "Good evening<![CDATA[ and ]]>welcome.";
}

// Markup inside a run splits its text; all of the text is read, and the next
// save writes all of it.
void TestScriptFiles::textAroundMarkupIsKept()
{
    QFETCH(QString, text);
    const QString path = m_dir.filePath("markup.tsc");
    TestFiles::write(path, (scriptformat::head + "<tarvotext><text>" + text +
                            "</text></tarvotext>" + scriptformat::tail)
                               .toUtf8());
    scriptglobals::loadscript(path);
    QCOMPARE(documentwindows().size(), 1);
    docwin *w = documentwindows().first();
    QCOMPARE(w->WGMain->Text(), QString("Good evening and welcome."));
    // Written back, the split pieces become one text run.
    QVERIFY(scriptglobals::writefile(w));
    QVERIFY(TestFiles::read(path).contains("<text>Good evening and welcome.</text>"));
}

// One window per file: Save As onto the file of another window would let
// that window overwrite it at its next save.
void TestScriptFiles::saveAsOntoAnotherWindowsFileIsRefused()
{
    const QString path = m_dir.filePath("shared.tsc");
    TestFiles::write(path, (scriptformat::head + scriptformat::tail).toUtf8());
    scriptglobals::loadscript(path);
    const QByteArray before = TestFiles::read(path);
    docwin *other = newwindow();
    build(other, {"t:other words"});
    // The full name and the name without the extension are both refused, since "shared" becomes
    // shared.tsc. takeFirst empties the message list, so each round sees exactly one.
    for (const QString &answer : {path, m_dir.filePath("shared")}) {
        m_dialogs->fileAnswers.enqueue(answer);
        QVERIFY(!scriptglobals::savefileas(other));
        // The refused window is left with no file path, and the other window's file is untouched.
        QVERIFY(other->filepath().isEmpty());
        QCOMPARE(TestFiles::read(path), before);
        QCOMPARE(m_dialogs->messages.size(), 1);
        QCOMPARE(m_dialogs->messages.takeFirst().message,
                 QString("The file \"shared.tsc\" is open in another window."));
    }
    // A name no other window owns is accepted.
    m_dialogs->fileAnswers.enqueue(m_dir.filePath("own.tsc"));
    QVERIFY(scriptglobals::savefileas(other));
}

// Another program's changes to the file are never overwritten unasked.
void TestScriptFiles::fileChangedOnDiskAsksBeforeSaving()
{
    const QString path = m_dir.filePath("changed.tsc");
    TestFiles::write(path, (scriptformat::head + scriptformat::tail).toUtf8());
    scriptglobals::loadscript(path);
    docwin *w = documentwindows().first();
    w->WGMain->puttext("mine");
    QVERIFY(scriptglobals::savefile(w)); // unchanged on disk: no question
    QVERIFY(m_dialogs->messages.isEmpty());

    const QByteArray theirs = "their own edit of the script";
    TestFiles::write(path, theirs);
    w->WGMain->puttext(" again");
    // In this question button 0 is Cancel, the reverse of the replace question in
    // appendingExtensionAsksBeforeReplacing.
    m_dialogs->buttonAnswers.enqueue(0); // Cancel
    QVERIFY(!scriptglobals::savefile(w));
    QCOMPARE(m_dialogs->messages.size(), 1);
    QCOMPARE(m_dialogs->messages.first().buttons, QStringList({"Cancel", "Replace"}));
    QCOMPARE(TestFiles::read(path), theirs);
    QVERIFY(w->script()->isModified());

    m_dialogs->buttonAnswers.enqueue(1); // Replace
    QVERIFY(scriptglobals::savefile(w));
    QVERIFY(TestFiles::read(path).contains("mine again"));
    QVERIFY(!w->script()->isModified());
    // The second message count stays at two: saving again after its own write asks nothing.
    QVERIFY(scriptglobals::savefile(w)); // its own write is no change
    QCOMPARE(m_dialogs->messages.size(), 2);
}

void TestScriptFiles::fileChangedOnDiskFollowsTheWindowsFile_data()
{
    QTest::addColumn<bool>("reopen");    // else saved as new.tsc
    QTest::addColumn<QString>("theirs"); // the file another program then changes
    QTest::addColumn<bool>("asks");
    // Once saved as new.tsc, the window no longer cares about old.tsc, so a change to old.tsc
    // brings no question.
    QTest::newRow("saved as another file, old one changed") << false << "old.tsc" << false;
    // A change to new.tsc, the window's current file, made after the window wrote it, must be
    // asked about.
    QTest::newRow("saved as another file, that one changed") << false << "new.tsc" << true;
    // A window opened after the change reads the changed file, so its next save has nothing to ask
    // about.
    QTest::newRow("closed, changed and reopened") << true << "old.tsc" << false;
}

// The question is about the file the window has now, as it last read or
// wrote it: not a file it had before, nor what an earlier window saw.
void TestScriptFiles::fileChangedOnDiskFollowsTheWindowsFile()
{
    QFETCH(bool, reopen);
    QFETCH(QString, theirs);
    QFETCH(bool, asks);
    const QString old = m_dir.filePath("old.tsc");
    TestFiles::write(old, (scriptformat::head + scriptformat::tail).toUtf8());
    // Save As replaces a file that is there: the user said so in the dialog.
    TestFiles::write(m_dir.filePath("new.tsc"), "some other script");
    scriptglobals::loadscript(old);
    docwin *w = documentwindows().first();
    if (reopen) {
        w->close();
        // Deferred deletions are delivered so the closed window is gone before the file is opened
        // again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } else {
        m_dialogs->fileAnswers.enqueue(m_dir.filePath("new.tsc"));
        QVERIFY(scriptglobals::savefileas(w));
    }
    TestFiles::write(
        m_dir.filePath(theirs),
        (scriptformat::head + "<tarvotext><text>their edit</text></tarvotext>" + scriptformat::tail)
            .toUtf8());
    if (reopen) {
        scriptglobals::loadscript(old);
        w = documentwindows().first();
    }
    w->WGMain->puttext("mine");
    // Cancel is queued in case the question comes. When it does, the save fails and the file keeps
    // the other program's edit.
    m_dialogs->buttonAnswers.enqueue(0); // Cancel, if asked
    QCOMPARE(scriptglobals::savefile(w), !asks);
    QCOMPARE(m_dialogs->messages.size(), asks ? 1 : 0);
    QCOMPARE(TestFiles::read(w->filepath()).contains("mine"), !asks);
}

// A window with far more text than any script would lay it out for minutes
// before it took a key: such a file is refused by its size, unread.
void TestScriptFiles::importLargerThanAnyScriptIsRefused()
{
    const QString path = m_dir.filePath("huge.txt");
    {
        QFile file(path);
        // resize gives the file its size without writing data into it: 21 × 1024 × 1024 bytes.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(21 * 1024 * 1024));
    }
    scriptglobals::importscript(path);
    QCOMPARE(documentwindows().size(), 0);
    // The box reports that size as 21.0 MB, so one MB here is 1,048,576 bytes, and the limit given
    // is 20.0 MB.
    QCOMPARE(m_dialogs->boxes,
             QStringList("The file \"huge.txt\" could not be read. It is 21.0 MB, larger than "
                         "the 20.0 MB it may be."));
}

// A text a window could not lay out while it takes keys is refused before
// any window is made, with the limit it is beyond.
void TestScriptFiles::textBeyondTheLimitsOpensNoWindow_data()
{
    QTest::addColumn<bool>("script");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");
    // 25,000 copies of "a\n" followed by one more "a" make 25,001 lines, one past the limit.
    const QString lines = QStringLiteral("a\n").repeated(25000) + QLatin1Char('a');
    const QString linesreason =
        QStringLiteral("It has 25,001 lines, more than the 25,000 it may have");
    // 4,000,001 characters is one more than the 4,000,000 allowed.
    const QString characters = QString(4000001, QLatin1Char('a'));
    const QString charactersreason =
        QStringLiteral("It has 4,000,001 characters of text, more than the 4,000,000 it may have");
    QTest::newRow("script, lines") << true << lines << linesreason;
    QTest::newRow("script, characters") << true << characters << charactersreason;
    QTest::newRow("import, lines") << false << lines << linesreason;
    QTest::newRow("import, characters") << false << characters << charactersreason;
}

void TestScriptFiles::textBeyondTheLimitsOpensNoWindow()
{
    QFETCH(bool, script);
    QFETCH(QString, text);
    QFETCH(QString, reason);
    const QString path = m_dir.filePath(script ? "big.tsc" : "big.txt");
    if (script) {
        // textrun wraps the text as one run, so a script and an import test the same text.
        TestFiles::write(
            path, (scriptformat::head + scriptformat::textrun(text) + scriptformat::tail).toUtf8());
        scriptglobals::loadscript(path);
        QCOMPARE(m_dialogs->messages.size(), 1);
        QCOMPARE(m_dialogs->messages.first().message,
                 QString("Error: Failed to open script file \"big.tsc\"."));
        // The script's explanation begins with the absolute path in quotes; the import's box names
        // only the file.
        QCOMPARE(m_dialogs->messages.first().explanation,
                 "\"" + QFileInfo(path).absoluteFilePath() + "\": " + reason + '.');
    } else {
        TestFiles::write(path, text.toUtf8());
        scriptglobals::importscript(path);
        QCOMPARE(m_dialogs->boxes,
                 QStringList("The file \"big.txt\" could not be read. " + reason + '.'));
    }
    QCOMPARE(documentwindows().size(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget *window : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<docwin *>(window));
}

// The most text a window takes opens whole: every character in its order,
// paragraphs and words too long broken with line ends.
void TestScriptFiles::textAtTheLimitsOpensWhole_data()
{
    QTest::addColumn<bool>("script");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("breaks"); // line ends put in
    // 25,000 newlines, as in the refused row, but nothing follows the last one, and this text
    // opens.
    const QString lines = QStringLiteral("A line of the story.\n").repeated(25000);
    // Sentences of 40 characters: each paragraph broken after 250 of them.
    const QString paragraph =
        QStringLiteral("The council voted to reopen the bridge. ").repeated(100000);
    // 4,000,000 x's form one word. Broken every 500, that gives 8,000 pieces and 7,999 line ends.
    const QString word(4000000, QLatin1Char('x'));
    QTest::newRow("script, lines") << true << lines << 0;
    QTest::newRow("script, one paragraph") << true << paragraph << 399;
    QTest::newRow("script, one word") << true << word << 7999;
    QTest::newRow("import, lines") << false << lines << 0;
    QTest::newRow("import, one paragraph") << false << paragraph << 399;
}

void TestScriptFiles::textAtTheLimitsOpensWhole()
{
    QFETCH(bool, script);
    QFETCH(QString, text);
    QFETCH(int, breaks);
    const QString path = m_dir.filePath(script ? "most.tsc" : "most.txt");
    if (script) {
        TestFiles::write(
            path, (scriptformat::head + scriptformat::textrun(text) + scriptformat::tail).toUtf8());
        scriptglobals::loadscript(path);
    } else {
        TestFiles::write(path, text.toUtf8());
        scriptglobals::importscript(path);
    }
    // An opened script says it was broken (brokenParagraphsAreTold).
    const bool told = script && breaks > 0;
    QCOMPARE(m_dialogs->messages.size() + m_dialogs->boxes.size(), told ? 1 : 0);
    QCOMPARE(documentwindows().size(), 1);
    docwin *w = documentwindows().first();
    const QString shown = w->WGMain->Text();
    // Every line end in the shown text is either one from the file or one of the breaks put in.
    QCOMPARE(shown.count(QLatin1Char('\n')), text.count(QLatin1Char('\n')) + breaks);
    QString unbroken = shown;
    QString read = text;
    // With line ends removed, the shown text and the file's text are equal, so no character was
    // lost or moved.
    QCOMPARE(unbroken.remove(QLatin1Char('\n')), read.remove(QLatin1Char('\n')));
    // No piece is longer than the 10,000-character paragraph limit.
    for (const QStringView line : QStringView(shown).split(QLatin1Char('\n')))
        QVERIFY(line.size() <= 10000);
    QCOMPARE(w->script()->isModified(), told);
    QVERIFY(!w->WGMain->CanUndo());
}

// Opening that breaks paragraphs too long says so in one message, and the
// window shows the change, so that the next save writes no line ends into
// the file unseen.
void TestScriptFiles::brokenParagraphsAreTold_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("told"); // the message; none when nothing was broken
    // 2,000 copies of "word " make 10,000 characters; adding "end" takes each paragraph to 10,003,
    // past the limit.
    const QString words = QStringLiteral("word ").repeated(2000); // 10,000
    const QString word(501, QLatin1Char('x'));
    QTest::newRow("two long paragraphs")
        << words + QStringLiteral("end\nshort\n") + words + QStringLiteral("end")
        << QStringLiteral("2 paragraphs of \"told.tsc\" were too long and have been broken.");
    // "a " followed by 501 x's breaks only the single 501-character word, so one paragraph is
    // reported.
    QTest::newRow("one long word")
        << QStringLiteral("a ") + word
        << QStringLiteral("1 paragraph of \"told.tsc\" was too long and has been broken.");
    QTest::newRow("paragraphs at the limits")
        << words + QStringLiteral("\n") + word.left(500) << QString();
}

void TestScriptFiles::brokenParagraphsAreTold()
{
    QFETCH(QString, text);
    QFETCH(QString, told);
    const QString path = m_dir.filePath("told.tsc");
    TestFiles::write(
        path, (scriptformat::head + scriptformat::textrun(text) + scriptformat::tail).toUtf8());
    scriptglobals::loadscript(path);
    QCOMPARE(documentwindows().size(), 1);
    docwin *w = documentwindows().first();
    QVERIFY(m_dialogs->boxes.isEmpty());
    if (told.isEmpty()) {
        QVERIFY(m_dialogs->messages.isEmpty());
        QVERIFY(!w->script()->isModified());
        // isWindowModified is checked as well as the script's flag, so the window's title mark
        // must match the script's state.
        QVERIFY(!w->isWindowModified());
        return;
    }
    QCOMPARE(m_dialogs->messages.size(), 1);
    QCOMPARE(m_dialogs->messages.first().message, told);
    QCOMPARE(m_dialogs->messages.first().explanation,
             QStringLiteral("A paragraph may have 10,000 characters and a word 500: line ends now "
                            "break the longer ones, and no character is lost. The script shows as "
                            "changed; saving it writes the line ends into the file."));
    // A broken script shows as changed, so closing or saving it deals with the line ends put in.
    QVERIFY(w->script()->isModified());
    QVERIFY(w->isWindowModified());
}

// Creates the QApplication the widgets need and runs every slot, with each data row in turn.
QTEST_MAIN(TestScriptFiles)
#include "tst_scriptfiles.moc"
