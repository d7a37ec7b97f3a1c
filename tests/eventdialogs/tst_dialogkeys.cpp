/*
 * Checks that Return, Escape, Space and the close box answer the event dialogs and the two script
 * boxes: the prompt to save changes on close, and the prompt when the file changed on disk. Each
 * answer is judged by what ends up in the record or on disk. One data table drives
 * keysAnswerAsTheFocusSays, which hands each row to eventDialog, savePrompt or changedOnDisk
 * according to its where column. For the two script boxes, the real QtDialogs are installed only
 * around the blocking call. whenBoxShown polls for the modal QMessageBox so a key can be pressed
 * while that call waits, and answerWhenShown records the box's question and whether it stayed
 * open.
 */
#include "editor/docwin.h"
#include "editor/qzwg.h"
#include "editor/scriptfiles.h"
#include "eventdialogs/eventdialogframe.h"
#include "eventdialogs/eventdialogs.h"
#include "eventdialogs/timefield.h"
#include "platform/dialogs.h"
#include "script/scriptdocument.h"
#include "script/scriptformat.h"
#include "script/tagpictures.h"
#include "support/leftfieldfixture.h"
#include "support/scriptwindows.h"
#include "support/testfiles.h"
#include "textcontrol/vovurudirinsert.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

enum class Key { Return, Escape, Space, CloseBox };

void press(QWidget *window, Key key)
{
    // Keys go to the focused widget, as a user's keystrokes would, or to the window when nothing
    // has focus. CloseBox calls close() instead of sending a key.
    QWidget *focus = window->focusWidget() ? window->focusWidget() : window;
    switch (key) {
    case Key::Return:
        QTest::keyClick(focus, Qt::Key_Return);
        break;
    case Key::Escape:
        QTest::keyClick(focus, Qt::Key_Escape);
        break;
    case Key::Space:
        QTest::keyClick(focus, Qt::Key_Space);
        break;
    case Key::CloseBox:
        window->close();
        break;
    }
}

// Runs the action on the message box once it shows.
void whenBoxShown(QObject *owner, std::function<void(QMessageBox *)> action)
{
    // The modal box runs its own event loop, which keeps firing this 20 ms timer while close() or
    // savefile is still blocked. Parenting the timer to owner removes it with the test object if
    // no box ever shows.
    auto *timer = new QTimer(owner);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, owner, [timer, action] {
        // The timer is stopped and deleted before the action runs, so the action runs once, for
        // the first message box found.
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            action(box);
        }
    });
    timer->start();
}

// Puts the focus on the box's button of that caption; none: the box's own choice.
void focusButton(QMessageBox *box, const QString &caption)
{
    if (caption.isEmpty())
        return;
    for (QAbstractButton *button : box->buttons()) {
        if (button->text() == caption)
            button->setFocus(Qt::TabFocusReason);
    }
    // A failed comparison here marks the test failed and returns from focusButton only. The caller
    // still presses the key, so the box does not hang.
    QCOMPARE(box->focusWidget()->property("text").toString(), caption);
}

// What the box asked, and whether the key left it open.
struct Answered {
    QString question;
    // The flag is true when the box was still visible after the key, meaning the key did nothing.
    bool ignored = false;
};
using Answer = std::shared_ptr<const Answered>;

// Once the box shows: the focus on the button of that caption, and the key.
Answer answerWhenShown(QObject *owner, const QString &focus, Key key)
{
    // The answer is shared with the lambda so it can be filled after this function returns. The
    // caller reads it once the blocking call is over.
    auto answered = std::make_shared<Answered>();
    whenBoxShown(owner, [answered, focus, key](QMessageBox *box) {
        answered->question = box->text();
        focusButton(box, focus);
        press(box, key);
        // A key the box ignores would leave the test waiting on it.
        answered->ignored = box->isVisible();
        if (answered->ignored)
            box->reject();
    });
    return answered;
}

} // namespace

// QTest::addColumn<Key> needs Key registered as a metatype.
Q_DECLARE_METATYPE(Key)

// The keys of the event dialogs and of the two boxes that guard a script's
// changes, pressed as a user presses them: Return presses the focused
// button, else the default one; Escape and the close box choose the answer
// that writes and overwrites nothing.
class TestDialogKeys : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void keysAnswerAsTheFocusSays_data();
    void keysAnswerAsTheFocusSays();

private:
    void eventDialog(const QString &type, const QString &focus, Key key, const QString &result);
    void savePrompt(const QString &focus, Key key, const QString &result);
    void changedOnDisk(const QString &focus, Key key, const QString &result);

    ScriptWindows m_scripts;
    // The real box implementation is installed only while a script box is expected; the rest of
    // the time the ScriptWindows' dialogs are current.
    QtDialogs m_realdialogs;
};

void TestDialogKeys::initTestCase()
{
    m_scripts.setUp();
    EventDialogs::install();
}

void TestDialogKeys::init()
{
    m_scripts.begin();
}

void TestDialogKeys::cleanup()
{
    // A dialog left open by a failing row is rejected here, so it does not block the next row.
    if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
        dialog->reject();
    m_scripts.end();
}

void TestDialogKeys::keysAnswerAsTheFocusSays_data()
{
    QTest::addColumn<QString>("where"); // an event type, "save prompt" or "changed on disk"
    QTest::addColumn<QString>("focus"); // a control or button caption; empty: as it opens
    QTest::addColumn<Key>("key");
    QTest::addColumn<QString>("result");

    // The event dialogs, after "2:22" was typed into the time.
    for (const QString type : {"SOT", "DVE", "REMOTE", "ANCHOR", "FONT", "BOX"}) {
        const auto row = [&](const char *name) -> QTestData & {
            return QTest::addRow("%s: %s", qPrintable(type), name) << type;
        };
        row("Return on Cancel") << "Cancel" << Key::Return << "unchanged";
        row("Space on Cancel") << "Cancel" << Key::Space << "unchanged";
        row("Return on OK") << "OK" << Key::Return << "applied";
        row("Return in the time") << "time" << Key::Return << "applied";
        row("Escape in the time") << "time" << Key::Escape << "unchanged";
        row("close box") << "time" << Key::CloseBox << "unchanged";
    }

    // Return with the box's own focus saves. Escape and the close box keep the window open, even
    // with Don't Save focused, so Escape ignores the focus.
    QTest::newRow("save prompt: Return") << "save prompt"
                                         << "" << Key::Return << "saved";
    QTest::newRow("save prompt: Return on Don't Save")
        << "save prompt"
        << "Don't Save" << Key::Return << "discarded";
    QTest::newRow("save prompt: Return on Cancel") << "save prompt"
                                                   << "Cancel" << Key::Return << "kept open";
    QTest::newRow("save prompt: Escape") << "save prompt"
                                         << "" << Key::Escape << "kept open";
    QTest::newRow("save prompt: Escape on Don't Save")
        << "save prompt"
        << "Don't Save" << Key::Escape << "kept open";
    QTest::newRow("save prompt: close box") << "save prompt"
                                            << "" << Key::CloseBox << "kept open";

    // Only Return on Replace writes our text. Every other answer keeps the other program's file.
    QTest::newRow("changed on disk: Return") << "changed on disk"
                                             << "" << Key::Return << "theirs";
    QTest::newRow("changed on disk: Return on Replace") << "changed on disk"
                                                        << "Replace" << Key::Return << "ours";
    QTest::newRow("changed on disk: Escape") << "changed on disk"
                                             << "" << Key::Escape << "theirs";
    QTest::newRow("changed on disk: Escape on Replace") << "changed on disk"
                                                        << "Replace" << Key::Escape << "theirs";
    QTest::newRow("changed on disk: close box") << "changed on disk"
                                                << "" << Key::CloseBox << "theirs";
}

void TestDialogKeys::keysAnswerAsTheFocusSays()
{
    QFETCH(QString, where);
    QFETCH(QString, focus);
    QFETCH(Key, key);
    QFETCH(QString, result);
    if (where == "save prompt")
        savePrompt(focus, key, result);
    else if (where == "changed on disk")
        changedOnDisk(focus, key, result);
    else
        eventDialog(where, focus, key, result);
}

void TestDialogKeys::eventDialog(const QString &type, const QString &focus, Key key,
                                 const QString &result)
{
    qzwg column;
    // The DVE insert gives the column an object at index 0 for the field's box to be stored in;
    // this column and field belong to this method alone.
    scriptglobals::doinsertr(nullptr, QStringLiteral("DVE"), &column, QString());
    std::unique_ptr<leftfield> field(newleftfieldfor(&column));
    field->show();
    QVERIFY(QTest::qWaitForWindowExposed(field.get()));
    const QString record = QStringLiteral("<tarvoobj><type>%1</type></tarvoobj>").arg(type);
    field->setText(QString());
    field->putpictstring(record, scriptglobals::mytagpics.at(0));
    // before is the column's stored record before the dialog opens, and is compared with the
    // record after an unchanged answer.
    const QString before = column.GetObject(0).Attribute();

    const QPoint at = field->CharPosToXY(0) + QPoint(10, 6);
    QTest::mouseClick(field->windowHandle(), Qt::RightButton, Qt::NoModifier, at);
    QPointer<EventDialogFrame> dialog =
        qobject_cast<EventDialogFrame *>(QApplication::activeModalWidget());
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    timefield *time = dialog->findChild<timefield *>();
    QVERIFY(time);
    time->setFocus(Qt::TabFocusReason);
    // Selecting all and deleting empties the time, so the typed "2:22" is the whole value, and
    // finding it in the record proves the dialog applied it.
    time->selectAll();
    QTest::keyClick(time, Qt::Key_Delete);
    QTest::keyClicks(time, "2:22");

    if (focus == "OK" || focus == "Cancel") {
        // Both buttons are named Font_OK and Font_Cancel, whatever the event type.
        auto *button = dialog->findChild<QPushButton *>("Font_" + focus);
        QVERIFY(button);
        button->setFocus(Qt::TabFocusReason);
        QCOMPARE(dialog->focusWidget(), button);
    }
    press(dialog, key);
    // The QPointer becomes null if the dialog is deleted; either deletion or hiding counts as
    // closed.
    QTRY_VERIFY(!dialog || !dialog->isVisible());

    const QString after = column.GetObject(0).Attribute();
    if (result == "applied")
        QVERIFY2(after.contains("2:22"), qPrintable(after));
    else
        QCOMPARE(after, before);
}

void TestDialogKeys::savePrompt(const QString &focus, Key key, const QString &result)
{
    docwin *window =
        m_scripts.open(QStringLiteral("<tarvotext><text>Script ALPHA</text></tarvotext>"));
    QVERIFY(window);
    const QString path = window->filepath();
    const QByteArray before = TestFiles::read(path);
    QTest::keyClick(window->WGMain, Qt::Key_End, Qt::ControlModifier);
    // Typing at the end of the text makes the script modified, so closing it asks to save.
    QTest::keyClicks(window->WGMain, " edited");

    Dialogs::setCurrent(&m_realdialogs);
    const Answer answer = answerWhenShown(this, focus, key);
    // close() blocks while the box is open and returns false when the window stays open.
    const bool closed = window->close();
    Dialogs::setCurrent(&m_scripts.dialogs());

    QVERIFY(answer->question.startsWith("This document has had changes"));
    QVERIFY2(!answer->ignored, "the box stayed open");
    const QByteArray now = TestFiles::read(path);
    if (result == "saved") {
        QVERIFY(closed);
        QVERIFY(now.contains("Script ALPHA edited"));
    } else {
        // Don't Save closes the window without writing, and keeping it open does neither; either
        // way the file keeps its bytes.
        QCOMPARE(closed, result == "discarded");
        QCOMPARE(now, before);
    }
}

void TestDialogKeys::changedOnDisk(const QString &focus, Key key, const QString &result)
{
    docwin *window =
        m_scripts.open(QStringLiteral("<tarvotext><text>Script BRAVO</text></tarvotext>"));
    QVERIFY(window);
    const QString path = window->filepath();
    QTest::keyClick(window->WGMain, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(window->WGMain, " edited");
    const QByteArray theirs =
        (scriptformat::head + "<tarvotext><text>Another program's longer words</text></tarvotext>" +
         scriptformat::tail)
            .toUtf8();
    // The file is rewritten after the window loaded it, so the next save finds it changed by
    // another program.
    TestFiles::write(path, theirs);

    Dialogs::setCurrent(&m_realdialogs);
    const Answer answer = answerWhenShown(this, focus, key);
    // savefile returns false when the other program's file is kept; the window's edits then stay
    // unsaved, so the script is still modified.
    const bool written = scriptglobals::savefile(window);
    Dialogs::setCurrent(&m_scripts.dialogs());

    QVERIFY(answer->question.contains("was changed by another program"));
    QVERIFY2(!answer->ignored, "the box stayed open");
    const QByteArray now = TestFiles::read(path);
    if (result == "ours") {
        QVERIFY(written);
        QVERIFY(now.contains("Script BRAVO edited"));
    } else {
        QVERIFY(!written);
        QCOMPARE(now, theirs);
        QVERIFY(window->script()->isModified());
    }
}

QTEST_MAIN(TestDialogKeys)
#include "tst_dialogkeys.moc"
