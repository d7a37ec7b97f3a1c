#include "editor/docwin.h"
#include "editor/qzwg.h"
#include "support/scriptbits.h"
#include "support/scriptwindows.h"
#include "videocolumn/leftfield.h"

#include <QApplication>
#include <QScrollBar>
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

QTEST_MAIN(TestCaretAndView)
#include "tst_caretandview.moc"
