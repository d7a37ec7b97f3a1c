#include "editor/docwin.h"
#include "editor/scriptfiles.h"
#include "foundation/filetypes.h"
#include "foundation/realeasyprefs.h"
#include "foundation/scriptglobals.h"
#include "platform/folders.h"
#include "platform/keyboard.h"
#include "platform/mediaservices.h"
#include "script/scriptformat.h"
#include "script/tagpictures.h"
#include "shell/app.h"
#include "shell/prefswin.h"
#include "support/fakedialogs.h"
#include "support/logcapture.h"
#include "support/testfiles.h"
#include "windowing/windowlist.h"

#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

// The launch of the application and its activation, with the real App.
class TestApp : public QObject
{
    Q_OBJECT
public:
    explicit TestApp(App &app) : m_app(app) {}

private slots:
    void init();
    void cleanup();
    void launchWithoutDocument();
    void launchWithScript();
    void activationNumbersOnFromNew();
    void activationWithOnlyOtherWindowsOpensNothing();
    void failingHandlerEndsNothing();
    void laterLaunchesOpenTheirScriptsHere();
    void errorsOfHandedOverFilesNeverNest();
    void failedOpensShareOneBox_data();
    void failedOpensShareOneBox();
    void handOversWaitForTheStartupMessage();
    void missingScriptsAreNamedWithTheReason();

private:
    QStringList documenttitles() const;
    App &m_app;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeDialogs> m_dialogs;
};

void TestApp::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CONFIG_HOME", m_dir->path().toUtf8());
    REALEasyPrefs::reset();
    scriptglobals::mytagpics.clear();
    scriptglobals::utcounter = 0;
    m_dialogs = std::make_unique<FakeDialogs>();
    Keyboard::setSource([] { return Qt::KeyboardModifiers(); });
}

void TestApp::cleanup()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *d = qobject_cast<docwin *>(w))
            d->script()->setModified(false);
        w->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    MediaServices::setPresenceCheck({});
    m_dialogs.reset();
}

QStringList TestApp::documenttitles() const
{
    QStringList titles;
    for (QWidget *w : WindowList::instance().windows()) {
        if (auto *d = qobject_cast<docwin *>(w))
            titles << d->Title();
    }
    return titles;
}

void TestApp::launchWithoutDocument()
{
    MediaServices::setPresenceCheck([this] {
        // The warning comes before the preferences are loaded (and written).
        return QFile::exists(m_dir->filePath("TarvoScript.ini"));
    });
    m_app.launch({});
    QCOMPARE(m_dialogs->boxes,
             QStringList("QuickTime is not installed on this computer and is required for Tarvo "
                         "to perform some functions. Please install and relaunch Tarvo."));
    QCOMPARE(scriptglobals::deffont, QString("Geneva"));
    QCOMPARE(scriptglobals::deffontsize, 16);
    QCOMPARE(scriptglobals::wpm, 200);
    // The tag pictures wait for the first tag.
    QVERIFY(scriptglobals::mytagpics.isEmpty());
    QCOMPARE(scriptglobals::lastdirectory, Folders::documentsFolder());
    QCOMPARE(documenttitles(), QStringList("Untitled 1"));
    QVERIFY(QFile::exists(m_dir->filePath("TarvoScript.ini")));
}

void TestApp::launchWithScript()
{
    const QString path = m_dir->filePath("news.tsc");
    TestFiles::write(
        path, (scriptformat::head + scriptformat::textrun("Hi") + scriptformat::tail).toUtf8());
    m_app.launch({path});
    QCOMPARE(documenttitles(), QStringList("news.tsc"));
    QVERIFY(m_dialogs->boxes.isEmpty());
}

void TestApp::activationNumbersOnFromNew()
{
    m_app.launch({});
    scriptglobals::newdoc();
    QCOMPARE(documenttitles(), QStringList({"Untitled 2", "Untitled 1"}));
    for (QWidget *w : WindowList::instance().windows())
        w->close();
    QCoreApplication::processEvents();
    m_app.Event_Activate();
    QCOMPARE(documenttitles(), QStringList("Untitled 3"));
    m_app.Event_NewDocument(); // a request from the system opens nothing
    QCOMPARE(documenttitles().size(), 1);
}

// What a later launch of the program hands over: its scripts open as new
// windows; the same script again, or no script, only brings a window forward.
void TestApp::laterLaunchesOpenTheirScriptsHere()
{
    m_app.launch({});
    const QString path = m_dir->filePath("later.tsc");
    TestFiles::write(path, (scriptformat::head + scriptformat::tail).toUtf8());
    m_app.Event_Reopen({path});
    QCOMPARE(documenttitles(), QStringList({"later.tsc", "Untitled 1"}));
    m_app.Event_Reopen({path});
    m_app.Event_Reopen({});
    QCOMPARE(documenttitles(), QStringList({"later.tsc", "Untitled 1"}));
    for (QWidget *w : WindowList::instance().windows())
        w->close();
    QCoreApplication::processEvents();
    m_app.Event_Reopen({});
    QCOMPARE(documenttitles(), QStringList("Untitled 2"));
    QVERIFY(m_dialogs->boxes.filter("Failed").isEmpty());
    QVERIFY(m_dialogs->messages.isEmpty());
}

void TestApp::activationWithOnlyOtherWindowsOpensNothing()
{
    m_app.launch({});
    PrefsWin::showwindow();
    for (QWidget *w : WindowList::instance().windows()) {
        if (qobject_cast<docwin *>(w))
            w->close();
    }
    QCoreApplication::processEvents();
    m_app.Event_Activate();
    QVERIFY(documenttitles().isEmpty());
}

namespace {

class Failing : public QObject
{
public:
    bool event(QEvent *) override { throw std::runtime_error("broken record"); }
};

} // namespace

void TestApp::failingHandlerEndsNothing()
{
    LogCapture log;
    Failing failing;
    QEvent event(QEvent::User);
    QVERIFY(!QCoreApplication::sendEvent(&failing, &event));
    QCoreApplication::postEvent(&failing, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    QCOMPARE(log.lines.filter("Event handler failed: broken record").size(), 2);
}

namespace {

QString missingfile(int n)
{
    return QStringLiteral("/nonexistent/%1.tsc").arg(n);
}

// A message box runs an event loop, in which the next launches' hand-overs
// arrive: each box here delivers a burst of launches, each naming a missing
// file, as a user who double-clicks many files at once makes them.
class LaunchingDialogs : public FakeDialogs
{
public:
    explicit LaunchingDialogs(App &app) : m_app(app) {}
    int messageDialog(const Message &message) override
    {
        const int answer = FakeDialogs::messageDialog(message);
        ++m_depth;
        deepest = qMax(deepest, m_depth);
        for (int i = 0; i < burst && launches < total; ++i) {
            ++launches;
            m_app.Event_Reopen({missingfile(launches)});
        }
        --m_depth;
        return answer;
    }
    static constexpr int burst = 30;
    static constexpr int total = 90;
    int deepest = 0;
    int launches = 0;

private:
    App &m_app;
    int m_depth = 0;
};

} // namespace

// Each box opens after the one before it has closed, and the launches that
// arrive while one is open share the next.
void TestApp::errorsOfHandedOverFilesNeverNest()
{
    m_dialogs.reset();
    auto dialogs = std::make_unique<LaunchingDialogs>(m_app);
    m_app.launch({missingfile(0)});
    QCOMPARE(dialogs->launches, LaunchingDialogs::total);
    QCOMPARE(dialogs->deepest, 1);
    QCOMPARE(dialogs->messages.size(), 1 + LaunchingDialogs::total / LaunchingDialogs::burst);
    QCOMPARE(dialogs->messages.at(0).message,
             QString("Error: Failed to open script file \"0.tsc\"."));
    for (int box = 1; box < dialogs->messages.size(); ++box) {
        const Dialogs::Message &message = dialogs->messages.at(box);
        QCOMPARE(message.message, QString("Error: Failed to open 30 script files."));
        const QStringList lines = message.details.split('\n');
        QCOMPARE(lines.size(), LaunchingDialogs::burst);
        QVERIFY2(lines.first().startsWith(
                     '"' + missingfile((box - 1) * LaunchingDialogs::burst + 1) + "\": "),
                 qPrintable(lines.first()));
    }
    QCOMPARE(documenttitles(), QStringList("Untitled 1"));
    m_dialogs = std::move(dialogs);
}

void TestApp::failedOpensShareOneBox_data()
{
    QTest::addColumn<bool>("handedover");
    QTest::addColumn<int>("missing");
    QTest::addColumn<bool>("malformed");
    QTest::newRow("launch naming 300 missing") << false << 300 << false;
    QTest::newRow("hand-over of 300 missing") << true << 300 << false;
    QTest::newRow("launch naming 2 missing and 1 malformed") << false << 2 << true;
    QTest::newRow("hand-over of 11 missing and 1 malformed") << true << 11 << true;
}

// Scripts that cannot be opened, named together at a launch or by a later
// one, are told in one box: how many, and each with its path and reason.
// The scripts that can be opened open all the same.
void TestApp::failedOpensShareOneBox()
{
    QFETCH(bool, handedover);
    QFETCH(int, missing);
    QFETCH(bool, malformed);
    const QString good = m_dir->filePath("good.tsc");
    TestFiles::write(good, (scriptformat::head + scriptformat::tail).toUtf8());
    const QString bad = m_dir->filePath("bad.tsc");
    TestFiles::write(bad, "<tarvoscript><tarvotext>");
    QStringList paths;
    for (int i = 0; i < missing; ++i) {
        paths.append(missingfile(i));
        if (i == 0)
            paths.append(good);
    }
    if (malformed)
        paths.append(bad);
    if (handedover) {
        m_app.launch({});
        m_app.Event_Reopen(paths);
    } else {
        m_app.launch(paths);
    }
    QCOMPARE(documenttitles(),
             handedover ? QStringList({"good.tsc", "Untitled 1"}) : QStringList("good.tsc"));
    QCOMPARE(m_dialogs->messages.size(), 1);
    const Dialogs::Message &box = m_dialogs->messages.first();
    const int failed = missing + (malformed ? 1 : 0);
    QCOMPARE(box.title, QString("Error Reading Script"));
    QCOMPARE(box.icon, Dialogs::Icon::Stop);
    QCOMPARE(box.message, QString("Error: Failed to open %1 script files.").arg(failed));
    const QString reason = QString::fromLocal8Bit(std::strerror(ENOENT));
    QStringList lines;
    for (int i = 0; i < missing; ++i)
        lines.append('"' + missingfile(i) + "\": " + reason + '.');
    if (malformed) {
        const QString every = box.details.isEmpty() ? box.explanation : box.details;
        QVERIFY2(every.split('\n').last().startsWith('"' + bad + "\": XML error: "),
                 qPrintable(every));
    }
    const QStringList shown = box.explanation.split('\n');
    if (failed <= 10) {
        QCOMPARE(shown.first(missing), lines);
        QVERIFY(box.details.isEmpty());
        return;
    }
    // The box lists the first ten; the details every one.
    QCOMPARE(shown.size(), 11);
    QCOMPARE(shown.first(10), lines.first(10));
    QCOMPARE(shown.last(), QString("... and %1 more, listed under Show Details.").arg(failed - 10));
    const QStringList all = box.details.split('\n');
    QCOMPARE(all.size(), failed);
    QCOMPARE(all.first(missing), lines);
}

namespace {

// The start-up's own message runs an event loop too, in which launches'
// hand-overs arrive.
class StartupDialogs : public FakeDialogs
{
public:
    explicit StartupDialogs(App &app) : m_app(app) {}
    void msgBox(const QString &text) override
    {
        FakeDialogs::msgBox(text);
        m_app.Event_Reopen({missingfile(1)});
        m_app.Event_Reopen({missingfile(2)});
        messagesduringbox = int(messages.size());
    }
    int messagesduringbox = -1;

private:
    App &m_app;
};

} // namespace

// Scripts handed over while the start-up shows its message wait until it is
// closed, then open with the launch's own: one box for all that cannot.
void TestApp::handOversWaitForTheStartupMessage()
{
    m_dialogs.reset();
    auto dialogs = std::make_unique<StartupDialogs>(m_app);
    MediaServices::setPresenceCheck([] { return false; });
    m_app.launch({missingfile(0)});
    QCOMPARE(dialogs->boxes.size(), 1);
    QCOMPARE(dialogs->messagesduringbox, 0);
    QCOMPARE(dialogs->messages.size(), 1);
    QCOMPARE(dialogs->messages.first().message, QString("Error: Failed to open 3 script files."));
    QCOMPARE(documenttitles(), QStringList("Untitled 1"));
    m_dialogs = std::move(dialogs);
}

// A script named at the launch, or handed over by a later launch, that is
// not there: each message names its file, its path and the reason.
void TestApp::missingScriptsAreNamedWithTheReason()
{
    const QString missing = m_dir->filePath("missing.tsc");
    const QString reason = QString::fromLocal8Bit(std::strerror(ENOENT));
    m_app.launch({missing});
    QCOMPARE(documenttitles(), QStringList("Untitled 1"));
    m_app.Event_Reopen({"/nonexistent/handed over.tsc"});
    QCOMPARE(documenttitles(), QStringList("Untitled 1"));
    QVERIFY(m_dialogs->boxes.isEmpty());
    QCOMPARE(m_dialogs->messages.size(), 2);
    QCOMPARE(m_dialogs->messages.at(0).message,
             QString("Error: Failed to open script file \"missing.tsc\"."));
    QCOMPARE(m_dialogs->messages.at(0).explanation, "\"" + missing + "\": " + reason + ".");
    QCOMPARE(m_dialogs->messages.at(1).message,
             QString("Error: Failed to open script file \"handed over.tsc\"."));
    QCOMPARE(m_dialogs->messages.at(1).explanation,
             "\"/nonexistent/handed over.tsc\": " + reason + ".");
}

int main(int argc, char *argv[])
{
    _InitFileTypes();
    App app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    Folders::setResourcesFolder(TARVO_RESOURCES_DIR);
    TestApp test(app);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_app.moc"
