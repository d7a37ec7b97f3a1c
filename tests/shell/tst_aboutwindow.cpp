/*
 * Checks the about window (SplashWin) and the help window (helpwin) as the program opens them:
 * their texts, sizes and picture, a click that closes the about window, and that each is open at
 * most once. Both are reached through a static showwindow, which returns the window already open
 * if there is one. A closed window is deleted once deferred deletions run, which the tests force
 * with sendPostedEvents.
 */
#include "platform/folders.h"
#include "shell/helpwin.h"
#include "shell/splashwin.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

// The about and help windows, shown as the About and help commands show them.
class TestAboutWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void versionLines_data();
    void versionLines();
    void aboutShowsItsTexts();
    void aClickCloses_data();
    void aClickCloses();
    void oneInstance_data();
    void oneInstance();
    void aboutShowsItsEmblem();
    void helpIsReadOnlyAndWraps();

private:
    template <class Window> static int openCount();
};

template <class Window> int TestAboutWindow::openCount()
{
    // Only visible windows of the given class count, so a window that is closed but not yet
    // deleted is left out.
    int count = 0;
    for (QWidget *window : QApplication::topLevelWidgets())
        count += qobject_cast<Window *>(window) && window->isVisible() ? 1 : 0;
    return count;
}

void TestAboutWindow::initTestCase()
{
    // The windows load their images from this folder, set once before any test.
    Folders::setResourcesFolder(QStringLiteral(TARVO_RESOURCES_DIR));
}

void TestAboutWindow::cleanup()
{
    // Closing every top-level window and then running the pending deletions leaves no window open
    // for the next test.
    for (QWidget *window : QApplication::topLevelWidgets())
        window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestAboutWindow::versionLines_data()
{
    QTest::addColumn<int>("stage");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("DEV") << 0 << "V 1.0.3 DEV";
    QTest::newRow("Alpha") << 1 << "V 1.0.3 Alpha";
    QTest::newRow("Beta") << 2 << "V 1.0.3 Beta";
    QTest::newRow("Final") << 3 << "V 1.0.3 Final";
    // Stages 0 to 3 have names; any other value, negative ones included, leaves the version
    // without a suffix.
    QTest::newRow("unknown stage") << 4 << "V 1.0.3";
    QTest::newRow("negative stage") << -1 << "V 1.0.3";
}

void TestAboutWindow::versionLines()
{
    QFETCH(int, stage);
    QFETCH(QString, firstLine);
    const QDate built(2024, 3, 5);
    // The second line is the build date in the system locale's long format, so the expected text
    // is built the same way.
    QCOMPARE(SplashWin::versionlines(1, 0, 3, stage, built),
             firstLine + "\n" + QLocale::system().toString(built, QLocale::LongFormat));
}

void TestAboutWindow::aboutShowsItsTexts()
{
    SplashWin *about = SplashWin::showwindow();
    QCOMPARE(about->windowTitle(), QString("Tarvo Script"));
    QCOMPARE(about->size(), QSize(482, 316));
    QCOMPARE(about->windowModality(), Qt::ApplicationModal);

    auto text = [&](const char *name) {
        return about->findChild<QLabel *>(QLatin1String(name))->text();
    };
    QCOMPARE(text("StaticText1"), QString("Tarvo Script"));
    // Only the current year is checked, so the text passes in any year.
    QVERIFY(text("StaticText2").contains(QString::number(QDate::currentDate().year())));
    // The first line carries the build's version macro followed by the Alpha stage name.
    QCOMPARE(text("versioninfo").section('\n', 0, 0), QString("V " TARVO_VERSION " Alpha"));
    QCOMPARE(text("StaticText4"), QString("Linux is the registered trademark of Linus Torvalds "
                                          "in the U.S. and other countries."));
    QVERIFY(!about->findChild<QLabel *>("ImageWell1")->pixmap().isNull());
}

void TestAboutWindow::aClickCloses_data()
{
    QTest::addColumn<QString>("target"); // empty: the window's background
    QTest::newRow("background") << QString();
    QTest::newRow("product name") << "StaticText1";
    QTest::newRow("logo") << "Canvas1";
}

void TestAboutWindow::aClickCloses()
{
    QFETCH(QString, target);
    SplashWin *about = SplashWin::showwindow();
    QVERIFY(QTest::qWaitForWindowExposed(about));
    QPointer<SplashWin> shown(about);

    QWidget *widget = target.isEmpty() ? about : about->findChild<QWidget *>(target);
    QTest::mouseClick(widget, Qt::LeftButton, {},
                      target.isEmpty() ? QPoint(300, 300) : widget->rect().center());
    // The window hides at once and is gone after deferred deletion, as the QPointer turning null
    // shows.
    QVERIFY(about->isHidden());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!shown);
    QVERIFY(SplashWin::instance() != nullptr);
}

void TestAboutWindow::oneInstance_data()
{
    QTest::addColumn<bool>("help");
    QTest::newRow("about") << false;
    QTest::newRow("help") << true;
}

void TestAboutWindow::oneInstance()
{
    QFETCH(bool, help);
    // Both classes are cast to QWidget so that one code path can compare either.
    QWidget *first = help ? static_cast<QWidget *>(helpwin::showwindow())
                          : static_cast<QWidget *>(SplashWin::showwindow());
    QWidget *again = help ? static_cast<QWidget *>(helpwin::showwindow())
                          : static_cast<QWidget *>(SplashWin::showwindow());
    QCOMPARE(again, first);
    QCOMPARE(help ? openCount<helpwin>() : openCount<SplashWin>(), 1);

    QPointer<QWidget> closed(first);
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!closed);
    // Once the first window is deleted, showwindow must open a new visible one, and only one.
    QWidget *next = help ? static_cast<QWidget *>(helpwin::showwindow())
                         : static_cast<QWidget *>(SplashWin::showwindow());
    QVERIFY(next->isVisible());
    QCOMPARE(help ? openCount<helpwin>() : openCount<SplashWin>(), 1);
}

void TestAboutWindow::aboutShowsItsEmblem()
{
    SplashWin *about = SplashWin::showwindow();
    QVERIFY(QTest::qWaitForWindowExposed(about));
    const QImage shot = about->grab().toImage();
    // (5,5) lies on the black background. The two points near the emblem check that its mask hides
    // the area around it but not its own white.
    QCOMPARE(shot.pixel(5, 5), qRgb(0, 0, 0));
    QCOMPARE(shot.pixel(51, 237), qRgb(0, 0, 0));                 // beside the emblem, masked out
    QCOMPARE(shot.pixel(51 + 22, 237 + 37), qRgb(255, 255, 255)); // the emblem itself
}

void TestAboutWindow::helpIsReadOnlyAndWraps()
{
    helpwin *help = helpwin::showwindow();
    QVERIFY(QTest::qWaitForWindowExposed(help));
    QCOMPARE(help->windowTitle(), QString("Help"));
    QCOMPARE(help->size(), QSize(300, 300));
    auto *text = help->findChild<QPlainTextEdit *>("EditField1");
    const QString shown = text->toPlainText();
    // Splitting on newlines gives 30 parts, the text's closing blank line adding an empty last
    // part.
    QCOMPARE(shown.split('\n').size(), 30);
    QVERIFY(shown.startsWith("Tarvo Script Help (alpha, very quick and dirty)\n\n"));
    QVERIFY(shown.contains("\n\n\nSummary of commands:\n\n"));
    QVERIFY(shown.contains("Alt-click"));
    // How to reach the event lists without the toolbar.
    QVERIFY(shown.contains("\n\nEnter (on the keypad) or Ctrl+Return: opens the list of events at "
                           "the caret"));
    QVERIFY(shown.contains("Return or a double-click inserts the event"));
    // The gestures the left column's event boxes answer to.
    QVERIFY(shown.contains("\n\nRight-click or Alt-click on a left-column event: edits the event. "
                           "Shift-click edits it too, except on a video event that has a clip.\n"));
    QVERIFY(shown.contains("\n\nShift-click on a left-column video event (V/O, SOT, PKG) that has "
                           "a clip: opens the clip in a small preview window.\n"));
    QVERIFY(shown.endsWith("\n\n"));

    text->setFocus();
    // Typing and Delete must leave the text as it was, which shows the editor is read-only.
    QTest::keyClicks(text, "typed");
    QTest::keyClick(text, Qt::Key_Delete);
    QCOMPARE(text->toPlainText(), shown);

    // No horizontal range means long lines wrap; a vertical range shows the text is taller than
    // the window.
    QCOMPARE(text->horizontalScrollBar()->maximum(), 0);
    QVERIFY(text->verticalScrollBar()->maximum() > 0);
}

QTEST_MAIN(TestAboutWindow)
#include "tst_aboutwindow.moc"
