/*
 * Tests WindowList, which keeps visible top-level windows ordered front to back by activation.
 * Each case shows plain QWidgets through shown(), which waits for activation so the order is
 * settled before it is read. The cases check that closed, hidden and deleted windows drop out,
 * minimised ones stay, windows shown without activation go to the back, and popup menus are never
 * listed.
 */
#include "windowing/windowlist.h"

#include <QMenu>
#include <QTest>

#include <memory>

class TestWindowList : public QObject
{
    Q_OBJECT

private slots:
    // Creates the singleton before any window is shown, so it sees every later show and
    // activation.
    void initTestCase() { WindowList::instance(); }
    void followsActivation();
    void hiddenAndDeletedWindowsLeave();
    void minimisedWindowStays();
    void windowShownWithoutActivationGoesBehind();
    void popupsAreNotWindows();

private:
    static QStringList titles();
    static std::unique_ptr<QWidget> shown(const QString &title);
};

QStringList TestWindowList::titles()
{
    QStringList list;
    for (const QWidget *window : WindowList::instance().windows())
        list << window->windowTitle();
    return list;
}

std::unique_ptr<QWidget> TestWindowList::shown(const QString &title)
{
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(title);
    window->show();
    // Only warns on a timeout; the order checks that follow then report the failure.
    if (!QTest::qWaitForWindowActive(window.get()))
        qWarning("window %s not active", qPrintable(title));
    return window;
}

void TestWindowList::followsActivation()
{
    auto a = shown("A");
    auto b = shown("B");
    auto c = shown("C");
    QCOMPARE(titles(), (QStringList{"C", "B", "A"}));

    a->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(a.get()));
    QCOMPARE(titles(), (QStringList{"A", "C", "B"}));

    WindowList::show(b.get());
    QCOMPARE(titles(), (QStringList{"B", "A", "C"}));
    QCOMPARE(WindowList::instance().front(), b.get());
    QCOMPARE(WindowList::instance().count(), 3);
}

void TestWindowList::hiddenAndDeletedWindowsLeave()
{
    auto a = shown("A");
    auto b = shown("B");
    auto c = shown("C");
    b->close();
    QCOMPARE(titles(), (QStringList{"C", "A"}));
    c.reset();
    QCOMPARE(titles(), QStringList{"A"});
    a->hide();
    QCOMPARE(WindowList::instance().count(), 0);
    // With no window left, front() returns nullptr.
    QCOMPARE(WindowList::instance().front(), nullptr);

    // Shown again, it is back in front.
    b->show();
    QCOMPARE(titles(), QStringList{"B"});
}

void TestWindowList::minimisedWindowStays()
{
    auto a = shown("A");
    auto b = shown("B");
    b->showMinimized();
    QTRY_VERIFY(b->isMinimized());
    QCOMPARE(WindowList::instance().count(), 2);

    // WindowList::show restores a minimised window as well as moving it to the front.
    WindowList::show(b.get());
    QVERIFY(!b->isMinimized());
    QCOMPARE(titles(), (QStringList{"B", "A"}));
}

void TestWindowList::windowShownWithoutActivationGoesBehind()
{
    auto a = shown("A");
    QWidget b;
    b.setWindowTitle("B");
    b.setAttribute(Qt::WA_ShowWithoutActivating);
    b.show();
    QCOMPARE(titles(), (QStringList{"A", "B"}));
}

void TestWindowList::popupsAreNotWindows()
{
    auto a = shown("A");
    QMenu menu;
    menu.addAction("item");
    menu.popup(QPoint(0, 0));
    QCOMPARE(titles(), QStringList{"A"});
    menu.hide();
}

QTEST_MAIN(TestWindowList)
#include "tst_windowlist.moc"
