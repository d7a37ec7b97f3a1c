#include "editor/docwin.h"
#include "editor/qzwg.h"
#include "support/scriptbits.h"
#include "support/scriptwindows.h"
#include "videocolumn/leftfield.h"
#include "videocolumn/picklists.h"
#include "windowing/dwtb.h"
#include "windowing/qztb.h"

#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QWheelEvent>

namespace {

const QString sot =
    QStringLiteral("<tarvoobj><type>SOT</type><clip><name>harbour.mov</name>"
                   "<duration>0:12</duration><seconds>12</seconds></clip></tarvoobj>");

// Stories of a few lines, each with a tag whose field sits beside it: a
// script many times taller than the window.
QString stories(int count)
{
    QString body;
    for (int i = 0; i < count; ++i) {
        body += run(QStringLiteral("Story %1 begins.\nIts words go on.\n").arg(i));
        body += tag(run("note one ") + sot);
        body += run(QStringLiteral("\nIt ends here.\n"));
    }
    return body + run(QStringLiteral("The last line"));
}

enum class Way { Toolbar, ContextMenu, PickList };

enum class Where { Middle, Bottom };

// The viewport's rectangle in the control's coordinates, where CharPosToXY
// and CharPosToY measure.
QRect shown(const VovuRudir *text)
{
    return text->viewport()->geometry();
}

} // namespace

// An event put in where the user clicked leaves the view where the user had
// scrolled it, unless what went in would be out of view.
class TestInsertAndView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void insertInTheRightColumnKeepsTheView_data();
    void insertInTheRightColumnKeepsTheView();
    void insertInALeftFieldKeepsTheView_data();
    void insertInALeftFieldKeepsTheView();
    void caretPutByTheProgramIsShown_data();
    void caretPutByTheProgramIsShown();

private:
    docwin *openscrolled();
    ScriptWindows m_windows;
};

void TestInsertAndView::initTestCase()
{
    m_windows.setUp();
}

void TestInsertAndView::init()
{
    m_windows.begin();
}

void TestInsertAndView::cleanup()
{
    rightpopwin::instance().hide();
    m_windows.end();
}

// A window on a long script, the caret at the top and the view turned down
// with the wheel, far from it.
docwin *TestInsertAndView::openscrolled()
{
    docwin *w = m_windows.open(stories(30));
    if (!w || !QTest::qWaitForWindowActive(w))
        return nullptr;
    qzwg *text = w->WGMain;
    QWidget *view = text->viewport();
    text->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(text, Qt::Key_Home, Qt::ControlModifier);
    const QPoint at = view->rect().center();
    for (int step = 0; step < 10; ++step) {
        QWheelEvent turn(at, view->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view, &turn);
    }
    QCoreApplication::processEvents();
    return w;
}

void TestInsertAndView::insertInTheRightColumnKeepsTheView_data()
{
    QTest::addColumn<Way>("way");
    QTest::addColumn<Where>("where");
    const struct {
        const char *name;
        Way way;
    } ways[] = {
        {"toolbar button", Way::Toolbar},
        {"contextual menu", Way::ContextMenu},
        {"pick list", Way::PickList},
    };
    for (const auto &way : ways) {
        QTest::addRow("%s, a line in the middle of the view", way.name) << way.way << Where::Middle;
        QTest::addRow("%s, the last line in view", way.name) << way.way << Where::Bottom;
    }
}

// A click on a line in view after a turn of the wheel, then a V/O tag put in
// there: the view stays where it was when the tag and the caret after it are
// in view, and scrolls just enough to show them when the tag pushed them
// past the bottom edge.
void TestInsertAndView::insertInTheRightColumnKeepsTheView()
{
    QFETCH(Way, way);
    QFETCH(Where, where);
    docwin *w = openscrolled();
    QVERIFY(w);
    qzwg *text = w->WGMain;
    QScrollBar *bar = text->verticalScrollBar();
    QVERIFY(bar->value() > 0);
    const QRect view = shown(text);
    QVERIFY(text->CharPosToY(0) < view.top()); // the caret is out of view

    // The start of a line of words: a third of the way down the view, or the
    // last one whole in view.
    const int lineheight = text->fontMetrics().height();
    int at = -1;
    for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next()) {
        if (block.length() < 4 || block.text().contains(QChar::ObjectReplacementCharacter))
            continue;
        const int y = text->CharPosToY(block.position());
        if (where == Where::Middle && y >= view.top() + view.height() / 3) {
            at = block.position();
            break;
        }
        if (where == Where::Bottom && y >= view.top() && y + lineheight <= view.bottom())
            at = block.position();
    }
    QVERIFY(at > 0);
    if (where == Where::Bottom) // the line's foot on the view's bottom edge
        bar->setValue(bar->value() + text->CharPosToY(at) + lineheight - view.bottom() - 1);
    const int clicked = at + 2; // after "It"
    const QPoint onword = text->CharPosToXY(clicked) - view.topLeft() + QPoint(0, 4);
    const int scrolled = bar->value();
    QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, onword);
    QCOMPARE(text->SelStart(), clicked);
    QCOMPARE(bar->value(), scrolled);
    const int tags = text->GetObjectCount();

    switch (way) {
    case Way::Toolbar: {
        QAction *vo = nullptr;
        for (QZTB *button : std::as_const(w->tbactitems)) {
            if (button->text() == QLatin1String("V/O"))
                vo = button;
        }
        QVERIFY(vo && vo->isEnabled());
        QTest::mouseClick(w->mydwtb->widgetForAction(vo), Qt::LeftButton);
        break;
    }
    case Way::ContextMenu: {
        QMenu menu;
        QVERIFY(w->WGMain_ConstructContextualMenu(&menu, onword.x() + view.left(),
                                                  onword.y() + view.top()));
        QAction *vo = nullptr;
        for (QAction *item : menu.actions()) {
            if (item->text() == QLatin1String("V/O"))
                vo = item;
        }
        QVERIFY(vo);
        w->WGMain_ContextualMenuAction(vo);
        break;
    }
    case Way::PickList: {
        QTest::keyClick(text, Qt::Key_Enter, Qt::KeypadModifier);
        QListWidget *list = rightpopwin::instance().popmenu();
        QVERIFY(list->isVisible());
        const QList<QListWidgetItem *> vo =
            list->findItems(QStringLiteral("V/O"), Qt::MatchExactly);
        QVERIFY(!vo.isEmpty());
        list->setCurrentItem(vo.first());
        QTest::keyClick(list, Qt::Key_Return);
        break;
    }
    }
    QCoreApplication::processEvents();

    QCOMPARE(text->GetObjectCount(), tags + 1);
    const VovuRudirObject inserted = text->FindNextObject(clicked - 1);
    QVERIFY(!inserted.isNull());
    QVERIFY(inserted.Attribute().contains(QLatin1String("<type>V/O</type>")));
    const int tagtop = text->CharPosToY(inserted.Offset());
    QVERIFY2(tagtop >= view.top() && tagtop + inserted.Picture().height() <= view.bottom() + 1,
             qPrintable(QString::number(tagtop)));
    const QRect caret = text->cursorRect();
    QVERIFY2(text->viewport()->rect().contains(caret),
             qPrintable(QStringLiteral("caret at %1").arg(caret.top())));
    if (where == Where::Middle) {
        QCOMPARE(bar->value(), scrolled);
    } else {
        // Just enough: the tag and a line, not a page.
        QVERIFY2(bar->value() > scrolled && bar->value() <= scrolled + 4 * lineheight,
                 qPrintable(QStringLiteral("%1 from %2").arg(bar->value()).arg(scrolled)));
    }
    // The next key goes where the caret is shown, and the view stays.
    const int settled = bar->value();
    QTest::keyClicks(text, "QQ");
    QCOMPARE(bar->value(), settled);
    QCOMPARE(text->Text().mid(inserted.Offset() + 1, 3), QStringLiteral("\nQQ"));
}

void TestInsertAndView::insertInALeftFieldKeepsTheView_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("type");
    QTest::newRow("FONT") << QStringLiteral("FONT") << QStringLiteral("FONT");
    QTest::newRow("Graphic") << QStringLiteral("Graphic") << QStringLiteral("BOX");
}

// A click in a left field in view after a turn of the wheel, then the FONT
// or Graphic button: the event goes into the field and the view stays.
void TestInsertAndView::insertInALeftFieldKeepsTheView()
{
    QFETCH(QString, caption);
    QFETCH(QString, type);
    docwin *w = openscrolled();
    QVERIFY(w);
    qzwg *text = w->WGMain;
    QScrollBar *bar = text->verticalScrollBar();
    const int scrolled = bar->value();
    QVERIFY(scrolled > 0);
    const QRect view(text->viewport()->mapTo(w, QPoint()), text->viewport()->size());

    leftfield *field = nullptr;
    for (leftfield *candidate : w->mylfields()) {
        const QRect placed(candidate->mapTo(w, QPoint()), candidate->size());
        if (candidate->isVisible() && placed.top() >= view.top() + view.height() / 4 &&
            placed.bottom() <= view.bottom()) {
            field = candidate;
            break;
        }
    }
    QVERIFY(field);
    const int events = field->GetObjectCount();
    const QPoint onnote = field->CharPosToXY(2) - field->viewport()->pos() + QPoint(0, 4);
    QTest::mouseClick(field->viewport(), Qt::LeftButton, {}, onnote);
    QTRY_VERIFY(field->hasFocus());
    QCOMPARE(bar->value(), scrolled);

    QAction *button = nullptr;
    for (QZTB *item : std::as_const(w->tbactitems)) {
        if (item->text() == caption)
            button = item;
    }
    QVERIFY(button && button->isEnabled());
    QTest::mouseClick(w->mydwtb->widgetForAction(button), Qt::LeftButton);
    QCoreApplication::processEvents();

    QCOMPARE(field->GetObjectCount(), events + 1);
    QVERIFY(attributes(*field).last().contains(QStringLiteral("<type>%1</type>").arg(type)));
    QCOMPARE(bar->value(), scrolled);
}

void TestInsertAndView::caretPutByTheProgramIsShown_data()
{
    QTest::addColumn<bool>("afteredit");
    QTest::newRow("just opened") << false;
    QTest::newRow("after an event put in") << true;
}

// Where the program puts the caret (as Find and the spelling check do), the
// view follows at once: only a caret put inside an open undo step waits.
void TestInsertAndView::caretPutByTheProgramIsShown()
{
    QFETCH(bool, afteredit);
    docwin *w = openscrolled();
    QVERIFY(w);
    qzwg *text = w->WGMain;
    QScrollBar *bar = text->verticalScrollBar();
    QVERIFY(bar->value() > 0);
    if (afteredit) {
        QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, text->viewport()->rect().center());
        for (QZTB *button : std::as_const(w->tbactitems)) {
            if (button->text() == QLatin1String("SOT"))
                QTest::mouseClick(w->mydwtb->widgetForAction(button), Qt::LeftButton);
        }
        QVERIFY(bar->value() > 0);
    }
    for (const int position : {0, text->Length()}) {
        text->setSelStart(position);
        QVERIFY2(
            text->viewport()->rect().contains(text->cursorRect()),
            qPrintable(
                QStringLiteral("%1: caret at %2").arg(position).arg(text->cursorRect().top())));
    }
}

QTEST_MAIN(TestInsertAndView)
#include "tst_insertandview.moc"
