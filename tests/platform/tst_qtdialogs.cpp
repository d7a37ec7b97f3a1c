/*
 * Drives the QtDialogs wrappers through real Qt file dialogs and message boxes, answering them
 * with simulated keys. Each test first queues an action with whenShown and then makes the blocking
 * call. The dialog's own event loop lets the timer fire, and the action runs on the first active
 * modal widget of the wanted type. The tests cover the save dialog's filters and added extension,
 * which button Return, Escape or closing chooses, the message box's parent window, the folder
 * dialog's result, and that focus returns to the field in the window below after each kind of
 * dialog closes.
 */
#include "platform/dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

// The real dialogs, answered with keys as a user answers them.
class TestQtDialogs : public QObject
{
    Q_OBJECT
private slots:
    void saveOffersScriptsAndAddsTheExtension_data();
    void saveOffersScriptsAndAddsTheExtension();
    void returnChoosesTheDefaultButton_data();
    void returnChoosesTheDefaultButton();
    void boxWithoutAClick_data();
    void boxWithoutAClick();
    void boxStandsOverItsWindow();
    void folderDialogGivesTheChosenFolder();
    void closingGivesTheWindowBelowTheKeyboardBack_data();
    void closingGivesTheWindowBelowTheKeyboardBack();

private:
    // Runs the action on the modal dialog of the type once it shows.
    template <class T> void whenShown(std::function<void(T *)> action)
    {
        // Parented to the test object, so the timer is freed with it even if no dialog of the type
        // ever shows.
        auto *timer = new QTimer(this);
        timer->setInterval(20);
        connect(timer, &QTimer::timeout, this, [timer, action] {
            // qobject_cast gives null for a modal widget of another type, so the timer keeps
            // polling until one of the wanted type is active.
            if (auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget())) {
                timer->stop();
                timer->deleteLater();
                // The timer is stopped before the action runs, so an event loop that the action
                // spins, such as qWaitFor's, cannot fire the timer again; each whenShown call
                // therefore acts on one dialog only.
                action(dialog);
            }
        });
        timer->start();
    }
    // Shared by every test; each test makes its own blocking call on it.
    QtDialogs m_dialogs;
};

void TestQtDialogs::saveOffersScriptsAndAddsTheExtension_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::newRow("bare name") << "story"
                               << "story.tsc";
    QTest::newRow("with the extension") << "story.tsc"
                                        << "story.tsc";
}

void TestQtDialogs::saveOffersScriptsAndAddsTheExtension()
{
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    QTemporaryDir dir;
    QStringList filters;
    whenShown<QFileDialog>([&](QFileDialog *dialog) {
        filters = dialog->nameFilters();
        // The name field is found by its object name; clearing it first makes the typed text
        // replace whatever name the dialog suggested.
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->clear();
        QTest::keyClicks(name, typed);
        QTest::keyClick(name, Qt::Key_Return);
    });
    // This call blocks until the queued action presses Return; the filters were read while the
    // dialog was open.
    const QString chosen = m_dialogs.saveFile("Save your script...", dir.path(), "Untitled 1",
                                              {"Tarvo scripts (*.tsc)"});
    // An all-files filter is expected after the one passed in.
    QCOMPARE(filters, QStringList({"Tarvo scripts (*.tsc)", "All files (*)"}));
    // The "bare name" row expects .tsc to be added, and the other row expects it not to be added
    // twice.
    QCOMPARE(chosen, QDir(dir.path()).filePath(saved));
}

void TestQtDialogs::returnChoosesTheDefaultButton_data()
{
    QTest::addColumn<int>("defaultButton");
    QTest::newRow("the first") << 0;
    QTest::newRow("the second") << 1;
}

void TestQtDialogs::returnChoosesTheDefaultButton()
{
    QFETCH(int, defaultButton);
    whenShown<QMessageBox>([](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Return); });
    Dialogs::Message ask;
    ask.message = "A file named \"story.tsc\" already exists. Do you want to replace it?";
    ask.buttons = {"Replace", "Cancel"};
    ask.defaultButton = defaultButton;
    // messageDialog returns the index of the chosen button, so Return must give whichever index
    // defaultButton named.
    QCOMPARE(m_dialogs.messageDialog(ask), defaultButton);
}

void TestQtDialogs::boxWithoutAClick_data()
{
    QTest::addColumn<QStringList>("buttons");
    // An escapeButton of -1 marks no button for Escape; chosen is the index messageDialog must
    // return.
    QTest::addColumn<int>("escapeButton");
    QTest::addColumn<bool>("byEscape"); // else the box goes without any key
    QTest::addColumn<int>("chosen");
    const QStringList three{"Save", "Don't Save", "Cancel"};
    const QStringList two{"Cancel", "Replace"};
    QTest::newRow("Escape: its button") << three << 2 << true << 2;
    QTest::newRow("Escape: the first") << two << 0 << true << 0;
    QTest::newRow("gone: the Escape button") << two << 0 << false << 0;
    // With two buttons and none for Escape, closing the box must give the default button, index 0,
    // not the last button.
    QTest::newRow("gone, none for Escape: the default, not the last") << two << -1 << false << 0;
    // A lone button answers Escape even though escapeButton is -1.
    QTest::newRow("one button") << QStringList{"OK"} << -1 << true << 0;
}

// Escape and a box closed under the user choose the button that does the
// least; a box of several buttons without one for Escape waits for a click.
void TestQtDialogs::boxWithoutAClick()
{
    QFETCH(QStringList, buttons);
    QFETCH(int, escapeButton);
    QFETCH(bool, byEscape);
    QFETCH(int, chosen);
    bool ignored = false;
    whenShown<QMessageBox>([byEscape, &ignored](QMessageBox *box) {
        if (byEscape)
            QTest::keyClick(box, Qt::Key_Escape);
        // A box that ignored Escape goes now, or the test would wait on it.
        ignored = byEscape && box->isVisible();
        // done(0) ends the box's modal loop without any button being clicked; the row checks what
        // messageDialog returns for that.
        if (box->isVisible())
            box->done(0);
    });
    Dialogs::Message ask;
    ask.message = "Which one?";
    ask.buttons = buttons;
    ask.escapeButton = escapeButton;
    QCOMPARE(m_dialogs.messageDialog(ask), chosen);
    // ignored is set only when the box stayed open after Escape, which must not happen for any
    // row.
    QVERIFY(!ignored);
}

void TestQtDialogs::boxStandsOverItsWindow()
{
    QWidget front;
    QWidget asked;
    asked.show();
    front.show();
    // Another window is made active, so the parent can only come from ask.window and not from
    // whichever window has focus.
    front.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&front));
    QWidget *parent = nullptr;
    whenShown<QMessageBox>([&parent](QMessageBox *box) {
        parent = box->parentWidget();
        QTest::keyClick(box, Qt::Key_Return);
    });
    Dialogs::Message ask;
    ask.message = "Save it?";
    ask.window = &asked;
    m_dialogs.messageDialog(ask);
    QCOMPARE(parent, &asked);
}

void TestQtDialogs::folderDialogGivesTheChosenFolder()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("clips"));
    whenShown<QFileDialog>([](QFileDialog *dialog) {
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->clear();
        QTest::keyClicks(name, "clips");
        QTest::keyClick(name, Qt::Key_Return);
    });
    // Typing the subfolder's name and pressing Return must yield that subfolder's full path.
    QCOMPARE(m_dialogs.selectFolder("Choose", dir.path()), QDir(dir.path()).filePath("clips"));
}

void TestQtDialogs::closingGivesTheWindowBelowTheKeyboardBack_data()
{
    QTest::addColumn<QString>("dialog");
    // One row for each QtDialogs entry point; each dialog is answered and closed in the test
    // below.
    for (const char *dialog : {"message box", "message dialog", "open", "save", "folder"})
        QTest::newRow(dialog) << dialog;
}

// The window the user goes back to has the keyboard where it was, as a
// window manager would hand it back.
void TestQtDialogs::closingGivesTheWindowBelowTheKeyboardBack()
{
    QFETCH(QString, dialog);
    QWidget window;
    auto *field = new QLineEdit(&window);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    field->setFocus();

    bool shownactive = false;
    whenShown<QDialog>([&](QDialog *shown) {
        // qWaitFor spins events until the dialog is active and the field has lost focus, or until
        // it times out and returns false.
        shownactive =
            QTest::qWaitFor([&] { return shown->isActiveWindow() && !field->hasFocus(); });
        // Message boxes are accepted with Return; file and folder dialogs are cancelled with
        // Escape.
        QTest::keyClick(shown, dialog.startsWith("message") ? Qt::Key_Return : Qt::Key_Escape);
    });
    QTemporaryDir dir;
    if (dialog == "message box")
        m_dialogs.msgBox("Cannot init prefs file");
    else if (dialog == "message dialog")
        m_dialogs.messageDialog({});
    else if (dialog == "open")
        m_dialogs.openFile("Open", dir.path(), {"Tarvo scripts (*.tsc)"});
    else if (dialog == "save")
        m_dialogs.saveFile("Save your script...", dir.path(), "Untitled 1", {});
    else
        m_dialogs.selectFolder("Choose", dir.path());

    QVERIFY(shownactive);
    // QTRY_VERIFY polls, because the window system hands activation back asynchronously.
    QTRY_VERIFY(window.isActiveWindow());
    // Focus must come back to the same field, not merely to its window.
    QCOMPARE(QApplication::focusWidget(), field);
}

QTEST_MAIN(TestQtDialogs)
#include "tst_qtdialogs.moc"
