/*
 * Checks that the program's style draws a document window's toolbar buttons and menu bar titles
 * pixel for pixel as a plain QProxyStyle draws them. The data functions build one row per
 * combination of display mode, size, enabled column, pointer state and scale. Each test opens a
 * fresh window and walks its buttons or titles, putting one at a time under the pointer or
 * pressing it. For each, it renders once with the plain style and then twice with the
 * application's own style. initTestCase loads preferences and tag pictures once, before any window
 * is built.
 */
#include "editor/docwin.h"
#include "foundation/scriptglobals.h"
#include "platform/folders.h"
#include "platform/fontsubstitutes.h"
#include "platform/pngiconstyle.h"
#include "script/tagpictures.h"
#include "windowing/dwtb.h"
#include "windowing/toolbarutilities.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProxyStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

// A window's toolbar buttons and menu bar titles drawn from the application
// style's kept looks show the very pixels the plain style draws, in every
// state a user sees.
class TestKeptLooks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void buttonsLookAsDrawnStraight_data();
    void buttonsLookAsDrawnStraight();
    void menuTitlesLookAsDrawnStraight_data();
    void menuTitlesLookAsDrawnStraight();

private:
    QTemporaryDir m_dir;
    QPointer<docwin> m_window;
};

void TestKeptLooks::initTestCase()
{
    // Points XDG_CONFIG_HOME at the temporary directory, so the preferences loaded below are read
    // from an empty folder rather than the user's own.
    qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
    QApplication::setStyle(new PngIconStyle); // as the program has it
    FontSubstitutes::install();
    Folders::setResourcesFolder(TARVO_RESOURCES_DIR);
    scriptglobals::loadprefs();
    scriptglobals::buildtagpics();
}

void TestKeptLooks::cleanup()
{
    // The script is marked unmodified before the window is closed.
    if (m_window) {
        m_window->script()->setModified(false);
        m_window->close();
    }
    // If the window was already destroyed, the QPointer is null and this delete does nothing.
    delete m_window;
}

namespace {

enum class Pointer { Away, Over, Pressed };

// The widget as it shows on its screen, or drawn larger by `scale`.
QImage rendered(QWidget *widget, qreal scale)
{
    // Example: a device pixel ratio of 1 and a scale of 2 give a ratio of 2, so a 100x30 toolbar
    // renders into a 200x60 image. It is still painted in widget coordinates because the image
    // carries that ratio.
    const qreal ratio = widget->devicePixelRatio() * scale;
    QImage image(widget->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // Both renders start from the same black fill, so pixels the style leaves transparent still
    // compare equal.
    image.fill(Qt::black);
    widget->render(&image);
    return image;
}

// The toolbar with its buttons drawn by `style` (the application's own
// when null).
QImage shown(QToolBar *toolbar, QStyle *style, qreal scale)
{
    // Only the buttons change style; the toolbar's own background comes from the application style
    // in both renders.
    for (QToolButton *button : toolbar->findChildren<QToolButton *>())
        button->setStyle(style);
    return rendered(toolbar, scale);
}

QImage shown(QMenuBar *bar, QStyle *style, qreal scale)
{
    bar->setStyle(style);
    return rendered(bar, scale);
}

} // namespace

void TestKeptLooks::buttonsLookAsDrawnStraight_data()
{
    QTest::addColumn<int>("mode"); // the Options menu's numbers
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("column"); // which buttons are enabled
    QTest::addColumn<Pointer>("pointer");
    QTest::addColumn<qreal>("scale"); // 1 as on the screen
    const struct {
        const char *name;
        int mode;
    } modes[] = {{"icon and label", 1}, {"icon", 2}, {"label", 3}};
    const struct {
        const char *name;
        int column;
    } columns[] = {{"right column", 2}, {"left field", 1}, {"no column", 0}};
    const struct {
        const char *name;
        Pointer pointer;
    } pointers[] = {
        {"away", Pointer::Away}, {"over", Pointer::Over}, {"pressed", Pointer::Pressed}};
    // 3 modes × 2 sizes × 3 columns × 3 pointer states × 2 scales give 108 rows.
    for (const auto &mode : modes) {
        for (const int size : {1, 2}) {
            for (const auto &column : columns) {
                for (const auto &pointer : pointers) {
                    for (const qreal scale : {1.0, 2.0})
                        QTest::addRow("%s, %s, %s, pointer %s, scale %g", mode.name,
                                      size == 1 ? "normal" : "small", column.name, pointer.name,
                                      scale)
                            << mode.mode << size << column.column << pointer.pointer << scale;
                }
            }
        }
    }
}

void TestKeptLooks::buttonsLookAsDrawnStraight()
{
    QFETCH(int, mode);
    QFETCH(int, size);
    QFETCH(int, column);
    QFETCH(Pointer, pointer);
    QFETCH(qreal, scale);
    m_window = new docwin;
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    ToolbarUtilities::DisplayMode(m_window->mydwtb, mode);
    ToolbarUtilities::DisplaySize(m_window->mydwtb, size);
    m_window->setcolumn(column);
    const QList<QToolButton *> buttons = m_window->mydwtb->findChildren<QToolButton *>();
    // Requiring at least ten buttons keeps the loop below from passing without comparing anything.
    QVERIFY(buttons.size() >= 10);
    // Every button in turn under the pointer: the others show as they rest.
    QProxyStyle plain;
    for (QToolButton *button : buttons) {
        // A hidden button is not painted by the toolbar's render, so there is nothing of it to
        // compare.
        if (!button->isVisible())
            continue;
        // The hover attribute is set directly, without moving the real mouse, so only this button
        // shows as under the pointer.
        button->setAttribute(Qt::WA_UnderMouse, pointer != Pointer::Away);
        button->setDown(pointer == Pointer::Pressed);
        const QImage straight = shown(m_window->mydwtb, &plain, scale);
        // Twice: the looks drawn for the purpose, then the looks kept.
        for (int time = 0; time < 2; ++time)
            QCOMPARE(shown(m_window->mydwtb, nullptr, scale), straight);
        // Resets the button, so the next button's rows see this one at rest.
        button->setAttribute(Qt::WA_UnderMouse, false);
        button->setDown(false);
    }
}

void TestKeptLooks::menuTitlesLookAsDrawnStraight_data()
{
    QTest::addColumn<Pointer>("pointer"); // pressed opens the title's menu
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<qreal>("scale");
    const struct {
        const char *name;
        Pointer pointer;
    } pointers[] = {
        {"away", Pointer::Away}, {"over", Pointer::Over}, {"pressed", Pointer::Pressed}};
    // 3 pointer states × 2 enabled states × 2 scales give 12 rows.
    for (const auto &pointer : pointers) {
        for (const bool enabled : {true, false}) {
            for (const qreal scale : {1.0, 2.0})
                QTest::addRow("pointer %s, %s, scale %g", pointer.name,
                              enabled ? "enabled" : "disabled", scale)
                    << pointer.pointer << enabled << scale;
        }
    }
}

void TestKeptLooks::menuTitlesLookAsDrawnStraight()
{
    QFETCH(Pointer, pointer);
    QFETCH(bool, enabled);
    QFETCH(qreal, scale);
    m_window = new docwin;
    m_window->show();
    // Waits for the window to be active, not only exposed, because the mouse moves and clicks
    // below go to its menu bar.
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    QMenuBar *bar = m_window->menuBar();
    bar->setEnabled(enabled);
    QProxyStyle plain;
    for (QAction *title : bar->actions()) {
        const QRect place = bar->actionGeometry(title);
        // Titles with no room on the bar are skipped.
        if (place.isEmpty())
            continue;
        if (pointer != Pointer::Away)
            QTest::mouseMove(bar, place.center());
        // A disabled bar takes no mouse input, so no menu would open and the wait for a popup
        // would fail.
        if (pointer == Pointer::Pressed && enabled) {
            QTest::mouseClick(bar, Qt::LeftButton, {}, place.center());
            QTRY_VERIFY(QApplication::activePopupWidget());
        }
        const QImage straight = shown(bar, &plain, scale);
        for (int time = 0; time < 2; ++time)
            QCOMPARE(shown(bar, nullptr, scale), straight);
        // Closing the open menu and moving the mouse to the window's centre lets the next title
        // start with nothing open and the pointer away.
        if (QWidget *menu = QApplication::activePopupWidget())
            menu->close();
        QTest::mouseMove(m_window.data(), m_window->rect().center());
    }
}

QTEST_MAIN(TestKeptLooks)
#include "tst_keptlooks.moc"
