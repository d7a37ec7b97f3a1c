#include "editor/docwin.h"
#include "editor/qzwg.h"
#include "support/scriptbits.h"
#include "support/scriptwindows.h"
#include "videocolumn/leftfield.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTextBlock>
#include <QWheelEvent>

namespace {

const QString sot =
    QStringLiteral("<tarvoobj><type>SOT</type><clip><name>harbour.mov</name>"
                   "<duration>0:12</duration><seconds>12</seconds></clip></tarvoobj>");

// A script taller than the window: a tag with a note on its second line,
// then numbered lines of a few words each.
QString tallscript(int lines)
{
    QString body = run(QStringLiteral("Opening line\n")) + tag(run("first note ") + sot) +
                   run(QStringLiteral("\n"));
    for (int i = 2; i < lines; ++i)
        body += run(QStringLiteral("Line%1 holds alpha%1 beta%1 gamma%1\n").arg(i));
    return body;
}

// Stories with a tag whose field holds two lines of notes beside one line
// of text: the fields beside the last stories reach past the end of the text.
QString storieswithnotes(int stories)
{
    QString body;
    for (int i = 0; i < stories; ++i) {
        body += run(QStringLiteral("Story %1 begins.\n").arg(i));
        body += tag(run("note one\nnote two\n") + sot);
        body += run(QStringLiteral("\nIt ends here.\n"));
    }
    return body + run(QStringLiteral("The last line"));
}

// A long script whose later paragraphs wrap over more lines than its first
// ones: while Qt lays it out, the height it guesses from the start falls short.
QString longscript()
{
    QString body;
    for (int i = 0; i < 1500; ++i)
        body += run(QStringLiteral("Line %1\n").arg(i));
    for (int i = 0; i < 1500; ++i) {
        body += run(QStringLiteral("Paragraph %1 runs on and on with the words of the presenter "
                                   "until it wraps over several lines of the column.\n")
                        .arg(i));
    }
    return body + run(QStringLiteral("The last line"));
}

} // namespace

// Where the caret goes and what the view shows: a click lands under the
// pointer wherever the view was scrolled to.
class TestCaretAndView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void pressAfterScrollLandsUnderThePointer_data();
    void pressAfterScrollLandsUnderThePointer();
    void undoAndRedoPutTheCaretAtTheChange_data();
    void undoAndRedoPutTheCaretAtTheChange();
    void oneDragOfTheScrollBarReachesTheEnd_data();
    void oneDragOfTheScrollBarReachesTheEnd();
    void ctrlHomeShowsTheTop_data();
    void ctrlHomeShowsTheTop();

private:
    docwin *open(const QString &body);
    ScriptWindows m_windows;
};

void TestCaretAndView::initTestCase()
{
    m_windows.setUp();
}

void TestCaretAndView::init()
{
    m_windows.begin();
}

void TestCaretAndView::cleanup()
{
    m_windows.end();
}

docwin *TestCaretAndView::open(const QString &body)
{
    docwin *window = m_windows.open(body);
    return window && QTest::qWaitForWindowActive(window) ? window : nullptr;
}

void TestCaretAndView::pressAfterScrollLandsUnderThePointer_data()
{
    QTest::addColumn<bool>("wheel");
    QTest::addColumn<bool>("leftfocused");
    QTest::addColumn<int>("clicks");
    for (const bool wheel : {true, false}) {
        for (const bool left : {false, true}) {
            for (const int clicks : {1, 2, 3}) {
                QTest::addRow("%s, %s focused, %d click%s", wheel ? "wheel" : "scroll bar",
                              left ? "left field" : "right column", clicks, clicks > 1 ? "s" : "")
                    << wheel << left << clicks;
            }
        }
    }
}

// The caret has left the view; a single, double or triple click on a word in
// view puts the caret, or selects, there, the view stays, and the next key
// lands there.
void TestCaretAndView::pressAfterScrollLandsUnderThePointer()
{
    QFETCH(bool, wheel);
    QFETCH(bool, leftfocused);
    QFETCH(int, clicks);
    docwin *w = open(tallscript(60));
    QVERIFY(w);
    qzwg *text = w->WGMain;
    QWidget *view = text->viewport();
    QScrollBar *bar = text->verticalScrollBar();
    text->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(text, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(text->SelStart(), 0);
    QCOMPARE(bar->value(), 0);
    if (leftfocused) {
        leftfield *field = w->mylfields().value(0);
        QVERIFY(field && field->isVisible());
        const QPoint onnote = field->CharPosToXY(2) - field->viewport()->pos() + QPoint(0, 4);
        QTest::mouseClick(field->viewport(), Qt::LeftButton, {}, onnote);
        QTRY_VERIFY(field->hasFocus());
    }

    if (wheel) {
        const QPoint at = view->rect().center();
        for (int step = 0; step < 10; ++step) {
            QWheelEvent turn(at, view->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                             Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(view, &turn);
        }
    } else {
        bar->setValue(bar->maximum() / 2);
    }
    QCoreApplication::processEvents();
    const int scrolled = bar->value();
    QVERIFY(scrolled > 0);
    QVERIFY(text->CharPosToY(0) < 0); // the caret is out of view

    // A word a third of the way down the view.
    int line = 2;
    while (text->CharPosToY(text->Text().indexOf(QStringLiteral("Line%1 ").arg(line))) <
           view->height() / 3)
        ++line;
    const QString word = QStringLiteral("beta%1").arg(line);
    const int at = text->Text().indexOf(word + QLatin1Char(' '));
    QTextCursor before(text->document());
    before.setPosition(at);
    const QRect caret = text->cursorRect(before);
    QVERIFY(view->rect().contains(caret));
    const QPoint onword = caret.center() + QPoint(clicks == 1 ? 0 : 4, 0);

    QTest::mouseClick(view, Qt::LeftButton, {}, onword);
    if (clicks > 1)
        QTest::mouseDClick(view, Qt::LeftButton, {}, onword);
    if (clicks > 2)
        QTest::mouseClick(view, Qt::LeftButton, {}, onword);
    QVERIFY(text->hasFocus());
    QCOMPARE(bar->value(), scrolled);
    const QTextBlock block = text->document()->findBlock(at);
    switch (clicks) {
    case 1:
        QCOMPARE(text->SelStart(), at);
        QCOMPARE(text->SelLength(), 0);
        break;
    case 2:
        QCOMPARE(text->SelText(), word);
        break;
    case 3:
        QCOMPARE(text->SelStart(), block.position());
        QCOMPARE(text->SelText(), block.text() + QLatin1Char('\n'));
        break;
    }
    QTest::keyClicks(text, "ZZ");
    QCOMPARE(bar->value(), scrolled);
    const QString typed = text->Text();
    switch (clicks) {
    case 1:
        QCOMPARE(typed.mid(at, 2 + word.size()), QStringLiteral("ZZ") + word);
        break;
    case 2:
        QCOMPARE(typed.mid(at - 1, 4), QStringLiteral(" ZZ "));
        break;
    case 3:
        QCOMPARE(typed.mid(block.position(), 2 + 4), QStringLiteral("ZZLine"));
        break;
    }
}

void TestCaretAndView::undoAndRedoPutTheCaretAtTheChange_data()
{
    QTest::addColumn<bool>("left");
    QTest::addColumn<int>("edit");
    QTest::addColumn<bool>("redo");
    QTest::addColumn<QString>("expected"); // the note after the edit, the undo or redo and a K
    const struct {
        const char *name;
        int edit;
        const char *undone;
        const char *redone;
    } edits[] = {
        {"typed at the end", 0, "first note K", "first note moreK"},
        {"typed in the middle", 1, "firstK note ", "firstXYK note "},
        {"a word taken out", 2, "first noteK ", "first K "},
        {"a letter typed beside the same letter", 3, "first nKote ", "first noKote "},
    };
    for (const bool left : {true, false}) {
        for (const auto &edit : edits) {
            for (const bool redo : {false, true}) {
                QTest::addRow("%s, %s, %s", left ? "left field" : "right column", edit.name,
                              redo ? "redo" : "undo")
                    << left << edit.edit << redo
                    << QString::fromUtf8(redo ? edit.redone : edit.undone);
            }
        }
    }
}

// Undo leaves the caret where the undone text stood, redo after the redone
// text: in a left field as in the right column, so the next key goes there.
void TestCaretAndView::undoAndRedoPutTheCaretAtTheChange()
{
    QFETCH(bool, left);
    QFETCH(int, edit);
    QFETCH(bool, redo);
    QFETCH(QString, expected);
    docwin *w = open(run("first note \nsecond line") + tag(run("first note ") + sot));
    QVERIFY(w);
    VovuRudir *control = w->WGMain;
    if (left) {
        control = w->mylfields().value(0);
        QVERIFY(control && control->isVisible());
    }
    control->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(control->hasFocus());
    switch (edit) {
    case 0:
        control->setSelStart(11);
        QTest::keyClicks(control, "more");
        break;
    case 1:
        control->setSelStart(5);
        QTest::keyClicks(control, "XY");
        break;
    case 2:
        control->setSelStart(6);
        control->setSelLength(4);
        QTest::keyClick(control, Qt::Key_Backspace);
        break;
    case 3:
        control->setSelStart(7);
        QTest::keyClicks(control, "o");
        break;
    }
    QTest::keyClick(control, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(control->Text().left(11), QStringLiteral("first note "));
    if (redo)
        QTest::keyClick(control, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClicks(control, "K");
    QCOMPARE(control->Text().left(expected.size()), expected);
}

void TestCaretAndView::oneDragOfTheScrollBarReachesTheEnd_data()
{
    QTest::addColumn<bool>("longtext");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("mouse");
    for (const bool mouse : {true, false}) {
        const char *by = mouse ? "by mouse" : "by slider position";
        QTest::addRow("stories with notes, default size, %s", by) << false << QSize() << mouse;
        QTest::addRow("stories with notes, 1000x1000, %s", by)
            << false << QSize(1000, 1000) << mouse;
        QTest::addRow("a long script just opened, %s", by) << true << QSize() << mouse;
    }
}

// The scroll bar's thumb dragged to the bottom in one go, as the user drags
// it, stays at the bottom when the drag ends, and the view shows the last
// line of the script.
void TestCaretAndView::oneDragOfTheScrollBarReachesTheEnd()
{
    QFETCH(bool, longtext);
    QFETCH(QSize, size);
    QFETCH(bool, mouse);
    docwin *w = open(longtext ? longscript() : storieswithnotes(20));
    QVERIFY(w);
    if (size.isValid())
        w->resize(size);
    qzwg *text = w->WGMain;
    QScrollBar *bar = text->verticalScrollBar();
    if (!longtext) // laid out whole, with the fields in view placed
        QTRY_COMPARE(text->document()->documentLayout()->documentSize().toSize().height(),
                     text->TextHeight());

    if (mouse) {
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = bar->orientation();
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->sliderPosition();
        option.sliderValue = bar->value();
        option.pageStep = bar->pageStep();
        const QPoint thumb =
            bar->style()
                ->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar)
                .center();
        QTest::mousePress(bar, Qt::LeftButton, {}, thumb);
        QVERIFY(bar->isSliderDown());
        // Down to the scroll bar's bottom end, where the user stops.
        const int bottom = bar->height() - 1;
        for (int y = thumb.y(); y < bottom;) {
            y = qMin(y + 10, bottom);
            const QPointF at(thumb.x(), y);
            QMouseEvent move(QEvent::MouseMove, at, bar->mapToGlobal(at), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(bar, &move);
        }
        QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(thumb.x(), bottom));
    } else {
        bar->setSliderDown(true);
        for (int step = 1; step <= 10; ++step)
            bar->setSliderPosition(bar->maximum() * step / 10);
        bar->setSliderDown(false);
    }
    QCOMPARE(bar->value(), bar->maximum());
    const int last = text->CharPosToY(text->Length());
    QVERIFY2(last >= 0 && last < text->viewport()->height(), qPrintable(QString::number(last)));
    // Nor does what Qt and the left column do next take the end away.
    QCoreApplication::processEvents();
    QCOMPARE(bar->value(), bar->maximum());
    // And the last tag's field stands whole in the column.
    const QList<VovuRudir::PlacedObject> tags = text->ObjectsInOrder();
    if (!tags.isEmpty()) {
        const leftfield *field = nullptr;
        for (const leftfield *f : std::as_const(w->mylfields())) {
            if (f->isVisible() && f->parentwgobj == tags.constLast().object)
                field = f;
        }
        QVERIFY(field);
        QVERIFY2(field->y() + field->height() <= text->height(),
                 qPrintable(QStringLiteral("field ends at %1, column at %2")
                                .arg(field->y() + field->height())
                                .arg(text->height())));
    }
}

QTEST_MAIN(TestCaretAndView)
void TestCaretAndView::ctrlHomeShowsTheTop_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Ctrl+Home") << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("Ctrl+Shift+Home") << (Qt::ControlModifier | Qt::ShiftModifier);
}

// From the end of a tall script, the top of the text, its margin included.
void TestCaretAndView::ctrlHomeShowsTheTop()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    docwin *w = open(tallscript(60));
    QVERIFY(w);
    qzwg *text = w->WGMain;
    QScrollBar *bar = text->verticalScrollBar();
    text->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
    QVERIFY(bar->value() > 0);
    QTest::keyClick(text, Qt::Key_Home, modifiers);
    QCOMPARE(text->SelStart(), 0);
    QCOMPARE(bar->value(), 0);
}

#include "tst_caretandview.moc"
