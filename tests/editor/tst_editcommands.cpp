/*
 * Tests the Edit commands of a script window: copy, cut, paste, clear, select all, undo and redo,
 * in the right column and in a left field. Each test builds a shown, active window with newscript
 * or newwindow, then drives it with key clicks or direct menu choices. It then checks the texts,
 * the objects' attribute records, the clipboard, the menu items chosen and what the fake dialogs
 * were asked to show. The chosen items arrive through one connection made in initTestCase, so
 * newscript and the tests clear m_chosen before the step they check. init gives each test fresh
 * FakeDialogs and an empty clipboard, and cleanup closes every window opened and waits until each
 * is destroyed.
 */
#include "editor/docwin.h"
#include "editor/qzwg.h"
#include "foundation/scriptglobals.h"
#include "script/recordedits.h"
#include "script/textlimits.h"
#include "support/fakedialogs.h"
#include "support/logcapture.h"
#include "support/placeholdertags.h"
#include "support/scriptbits.h"
#include "textcontrol/vovurudirinsert.h"
#include "videocolumn/leftfield.h"
#include "videocolumn/leftinsertion.h"
#include "windowing/menubar1.h"
#include "windowing/menuhandlers.h"
#include "windowing/windowlist.h"

#include "editor/fieldclipboard.h"
#include "script/clipboard.h"
#include "windowing/qztb.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QtTest>

namespace {

// Each object in a text control shows as this one character, so expected texts put it at each
// tag's place.
const QChar obj = QChar::ObjectReplacementCharacter;

// A V/O event record; the right column holds it wrapped by tag(), while a left field's attributes
// hold it bare, as the comparisons below show.
const QString vo = QStringLiteral(
    "<tarvoobj><type>V/O</type><clip><name>a.mov</name><duration>0:10</duration></clip>"
    "</tarvoobj>");
// A FONT event record; its text carries an escaped ampersand, and records are compared as written,
// escape included.
const QString font = QStringLiteral(
    "<tarvoobj><type>FONT</type><time>0:05</time><template>0</template><field><number>0"
    "</number><text>Jo &amp; Al</text></field></tarvoobj>");

// The clipboard XML a paste would read.
QString clipboardtext()
{
    // Read again at each call, so it gives what the last copy or cut put there, or what a test
    // set.
    return scriptglobals::clipboardxml(QGuiApplication::clipboard()->mimeData());
}

// The start is set before the length, and the length counts from it: select(column, 3, 5) on
// "Hello\n", tag, "\nWorld" covers "lo", both line ends and the tag.
void select(VovuRudir *field, int start, int length)
{
    field->setSelStart(start);
    field->setSelLength(length);
}

} // namespace

// QtTest runs each private slot in turn, with init before and cleanup after each; every _data slot
// feeds rows to the slot of the same name.
class TestEditCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void keysChooseEditItems_data();
    void keysChooseEditItems();
    void disabledItemKeysDoNothing();
    void roundTripRightToRight();
    void roundTripLeftToLeft();
    void plainTextPastesPlainly_data();
    void plainTextPastesPlainly();
    void typedNoteIsInTheTagWhenCopied();
    void messages_data();
    void messages();
    void deleteAndSelectAllInRightColumnOnly();
    void noFocusedFieldNoCommand();
    void undoRedoKeepObjects();
    void copyOffersWordsAndScript();
    void pastePrefersTheScriptType();
    void onePasteIsOneUndoStep();
    void oneInsertionIsOneUndoStep();
    void pasteKeepsTheTextLimits_data();
    void pasteKeepsTheTextLimits();
    void dropsChangeNothing_data();
    void dropsChangeNothing();

private:
    // A shown, active window whose right column reads "Hello", a V/O event
    // tag, "World", and whose left field beside the tag holds the V/O event
    // box followed by the note "note".
    docwin *newscript();
    // Null unless the window became active and its right column took the focus, so callers QVERIFY
    // the result before use.
    docwin *newwindow();
    // QList::value gives null when the window has no left field, rather than reading out of range.
    leftfield *field(docwin *window) const { return window->mylfields().value(0); }
    // Data rows keep keys as int; this casts back to Qt::Key for the click.
    void key(QWidget *target, int key, Qt::KeyboardModifiers modifiers);

    // QPointer turns null when a window is destroyed, which lets cleanup skip windows already gone
    // and wait for the rest.
    QList<QPointer<docwin>> m_windows;
    // Made in init and deleted in cleanup: one per test.
    FakeDialogs *m_dialogs = nullptr;
    // Object names of the menu items chosen, in order; only the connection in initTestCase appends
    // to it.
    QStringList m_chosen;
    LogCapture m_log; // layout and focus lines
};

void TestEditCommands::initTestCase()
{
    // Set before any window is made, so every window lays out its text in the same font and size.
    scriptglobals::deffont = QStringLiteral("DejaVu Sans");
    scriptglobals::deffontsize = 16;
    fillplaceholdertags();
    // Made once for the whole run, so each MenuBar1 choice in any test lands in m_chosen.
    connect(&MenuBar1::instance(), &MenuBar1::chosen, this,
            [this](QAction *item) { m_chosen << item->objectName(); });
}

void TestEditCommands::init()
{
    m_dialogs = new FakeDialogs;
    // A paste test that sets nothing meets an empty clipboard; the paste row of messages relies on
    // this.
    QGuiApplication::clipboard()->clear();
}

void TestEditCommands::cleanup()
{
    // Closed as the user closes them: the columns lose the focus while the
    // window is still whole.
    for (const QPointer<docwin> &window : std::as_const(m_windows)) {
        // A window the test already closed or destroyed is null here and is skipped.
        if (window) {
            // What the test typed is no unsaved change that the close would
            // ask about.
            window->script()->setModified(false);
            // Without the line above, the close could stop to ask about unsaved changes.
            window->close();
        }
    }
    // Polls until each window is destroyed; one still alive after the timeout fails the test.
    for (const QPointer<docwin> &window : std::as_const(m_windows))
        QTRY_VERIFY(window.isNull());
    m_windows.clear();
    // Deleted only after every window is gone.
    delete m_dialogs;
}

docwin *TestEditCommands::newwindow()
{
    // Put in m_windows before any check can fail, so cleanup closes it whatever the test does.
    auto *window = new docwin;
    m_windows << window;
    window->resize(800, 600);
    WindowList::show(window);
    // Both are needed: the tests type into WGMain at once.
    if (!QTest::qWaitForWindowActive(window) || !window->WGMain->hasFocus())
        return nullptr;
    return window;
}

// Builds the text "Hello\n", tag, "\nWorld" in the right column and the left text of the box plus
// "note", checking each step and returning null at the first difference.
docwin *TestEditCommands::newscript()
{
    docwin *window = newwindow();
    if (!window)
        return nullptr;
    QTest::keyClicks(window->WGMain, QStringLiteral("Hello"));
    // The insertion puts the tag on a line of its own: the comparison below expects a line end on
    // each side of it.
    scriptglobals::doinsertr(window, QStringLiteral("V/O"), window->WGMain, tag(vo));
    QTest::keyClicks(window->WGMain, QStringLiteral("World"));
    leftfield *left = field(window);
    if (!left || window->WGMain->Text() != QStringLiteral("Hello\n%1\nWorld").arg(obj))
        return nullptr;
    left->setFocus();
    // End puts the caret after the V/O box, so the note follows it.
    QTest::keyClick(left, Qt::Key_End);
    QTest::keyClicks(left, QStringLiteral("note"));
    if (left->Text() != QString(obj) + QStringLiteral("note"))
        return nullptr;
    // Typed, the note is in the tag at once.
    if (window->WGMain->GetObject(0).Attribute() != tag(vo + run("note")))
        return nullptr;
    // The caller gets the right column focused, with no undo steps left over from building the
    // script and no menu items recorded.
    window->WGMain->setFocus();
    window->WGMain->document()->clearUndoRedoStacks();
    m_chosen.clear();
    return window;
}

void TestEditCommands::key(QWidget *target, int key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(target, Qt::Key(key), modifiers);
}

// Nine keys for each column give eighteen rows, named like "right Ctrl+C"; two keys each lead to
// Copy, Cut and Paste.
void TestEditCommands::keysChooseEditItems_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("item");

    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    for (const char *column : {"right", "left"}) {
        // Captures column by reference; it is called only inside this pass of the loop.
        const auto row = [&](const char *name, int key, Qt::KeyboardModifiers modifiers,
                             const char *item) {
            QTest::addRow("%s %s", column, name) << column << key << modifiers << item;
        };
        row("Ctrl+C", Qt::Key_C, ctrl, "EditCopy");
        row("Ctrl+Insert", Qt::Key_Insert, ctrl, "EditCopy");
        row("Ctrl+X", Qt::Key_X, ctrl, "EditCut");
        row("Shift+Delete", Qt::Key_Delete, shift, "EditCut");
        row("Ctrl+V", Qt::Key_V, ctrl, "EditPaste");
        row("Shift+Insert", Qt::Key_Insert, shift, "EditPaste");
        row("Ctrl+A", Qt::Key_A, ctrl, "EditSelectAll");
        row("Ctrl+Z", Qt::Key_Z, ctrl, "EditUndo");
        row("Ctrl+Shift+Z", Qt::Key_Z, ctrl | shift, "EditRedo");
    }
}

// Every key of an Edit command, in either column, runs the window's command
// and never the text control's own editing.
void TestEditCommands::keysChooseEditItems()
{
    QFETCH(QString, column);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, item);
    docwin *window = newscript();
    QVERIFY(window);
    const bool right = column == QLatin1String("right");
    // A field is a VovuRudir here, so one code path serves both columns.
    VovuRudir *target = right ? static_cast<VovuRudir *>(window->WGMain) : field(window);
    target->setFocus();
    // The window must take the focused field as the command's target before any key is sent.
    QCOMPARE(window->curselfield.data(), target);

    // Right: "o", its line end, the tag, the next line end and "W".
    // Left: the V/O box and the note.
    const int start = right ? 4 : 0;
    const int length = 5;
    // The right copy carries the whole tag with its note record; the left copy carries the bare
    // V/O record and the note run.
    const QString copied =
        right ? clip(run("o\n") + tag(vo + run("note")) + run("\nW")) : clip(vo + run("note"));
    const QString before = target->Text();
    const QStringList records = attributes(*target);
    // For Undo and Redo the caret goes to the end and a lone "x" becomes the only step; for Redo
    // that step is undone first, so Redo ends with before + "x".
    if (item == QLatin1String("EditUndo") || item == QLatin1String("EditRedo")) {
        target->setSelStart(target->Length());
        target->document()->clearUndoRedoStacks(); // "x" is a step of its own
        QTest::keyClicks(target, QStringLiteral("x"));
        if (item == QLatin1String("EditRedo"))
            target->Undo();
    } else if (item == QLatin1String("EditPaste")) {
        // The run holds an escaped "<p>", which the control shows as the three characters "<p>";
        // the FONT record after it is one more object.
        QGuiApplication::clipboard()->setText(clip(run("&lt;p&gt;") + font));
        target->setSelStart(target->Length());
    } else {
        select(target, start, length);
    }
    // Cleared just before the key, so only the item that key chose is counted.
    m_chosen.clear();

    this->key(target, key, modifiers);

    // Exactly one item: a key that reached the control's own editing, or chose two items, fails
    // here.
    QCOMPARE(m_chosen, QStringList{item});
    if (item == QLatin1String("EditCopy")) {
        QCOMPARE(clipboardtext(), copied);
        QCOMPARE(target->Text(), before);
    } else if (item == QLatin1String("EditCut")) {
        QCOMPARE(clipboardtext(), copied);
        // Cut takes out the same five characters that were copied.
        QCOMPARE(target->Text(), QString(before).remove(start, length));
    } else if (item == QLatin1String("EditPaste")) {
        const QStringList pasted = attributes(*target);
        QCOMPARE(pasted.size(), records.size() + 1);
        // Pasted into the right column the record is wrapped by tag(); pasted into a field it
        // stays bare.
        QCOMPARE(pasted.last(), right ? tag(font) : font);
        QVERIFY(target->Text().startsWith(before + QStringLiteral("<p>")));
    } else if (item == QLatin1String("EditSelectAll")) {
        // Only the right column selects all, and only while it is active.
        QCOMPARE(target->SelStart(), right ? 0 : start);
        // Select All leaves a field's selection at 0 and 5.
        QCOMPARE(target->SelLength(), right ? target->Length() : length);
    } else if (item == QLatin1String("EditUndo")) {
        QCOMPARE(target->Text(), before);
    } else {
        QCOMPARE(target->Text(), before + QStringLiteral("x"));
    }
    // A left field's tag holds what the field shows after every command.
    if (!right && item == QLatin1String("EditPaste"))
        QCOMPARE(window->WGMain->GetObject(0).Attribute(), tag(vo + run("note&lt;p&gt;") + font));
    else if (!right)
        QCOMPARE(window->WGMain->GetObject(0).Attribute(),
                 scriptformat::notesrecord(*target->scriptDocument()));
    else if (item != QLatin1String("EditCut"))
        QCOMPARE(window->WGMain->GetObject(0).Attribute(), tag(vo + run("note")));
    // No command here asks anything or shows any message.
    QVERIFY(m_dialogs->boxes.isEmpty());
    QVERIFY(m_dialogs->messages.isEmpty());
}

// With nothing to undo the Undo item is disabled: its keys do nothing at all,
// neither the command nor the control's own undo.
void TestEditCommands::disabledItemKeysDoNothing()
{
    docwin *window = newscript();
    QVERIFY(window);
    // newscript cleared the undo stacks, so there is nothing to undo.
    QVERIFY(!window->WGMain->CanUndo());
    key(window->WGMain, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(MenuBar1::instance().EditUndo()->isEnabled(), false);
    // The key chose no item at all.
    QVERIFY(m_chosen.isEmpty());
    QVERIFY(m_dialogs->boxes.isEmpty());
    // The control's own undo did not run either: the text is as newscript left it.
    QCOMPARE(window->WGMain->Text(), QStringLiteral("Hello\n%1\nWorld").arg(obj));
}

void TestEditCommands::roundTripRightToRight()
{
    docwin *a = newscript();
    QVERIFY(a);
    // Select All and then Copy put the whole script on the clipboard, the note inside the tag's
    // record.
    key(a->WGMain, Qt::Key_A, Qt::ControlModifier);
    key(a->WGMain, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboardtext(), clip(run("Hello\n") + tag(vo + run("note")) + run("\nWorld")));

    docwin *b = newwindow();
    QVERIFY(b);
    // Showing b takes the focus from a, so a has no focused field.
    QVERIFY(a->curselfield.isNull());
    key(b->WGMain, Qt::Key_V, Qt::ControlModifier);
    key(b->WGMain, Qt::Key_V, Qt::ControlModifier);

    // The line end after a centred tag is the insertion's own: it is not doubled.
    const QString once = QStringLiteral("Hello\n%1\nWorld").arg(obj);
    QCOMPARE(b->WGMain->Text(), once + once);
    // Each pasted tag keeps the note from a's field, and each gets a left field of its own.
    QCOMPARE(attributes(*b->WGMain), QStringList(2, tag(vo + run("note"))));
    QCOMPARE(b->mylfields().size(), 2);
    QCOMPARE(field(b)->Text(), QString(obj) + QStringLiteral("note"));
    // All four items come from keys, in the order pressed.
    QCOMPARE(m_chosen, (QStringList{"EditSelectAll", "EditCopy", "EditPaste", "EditPaste"}));

    // Each paste made objects of its own.
    b->WGMain->GetObject(0).setAttribute(tag(vo));
    QCOMPARE(b->WGMain->GetObject(1).Attribute(), tag(vo + run("note")));
    QCOMPARE(a->WGMain->GetObject(0).Attribute(), tag(vo + run("note")));
    QCOMPARE(a->WGMain->Text(), QStringLiteral("Hello\n%1\nWorld").arg(obj));
}

void TestEditCommands::roundTripLeftToLeft()
{
    docwin *a = newscript();
    QVERIFY(a);
    leftfield *from = field(a);
    from->setFocus();
    from->setSelStart(from->Length());
    // The caret is at the end, so the FONT box goes after "note": box, "note", box.
    scriptglobals::doinsertl(a, QStringLiteral("Font"), from, font);
    QCOMPARE(from->Text(), QStringLiteral("%1note%2").arg(obj, obj));
    // Characters 1 to 5 are "note" and the FONT box, so the copy holds that run and the FONT
    // record.
    select(from, 1, 5);
    key(from, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboardtext(), clip(run("note") + font));

    docwin *b = newscript();
    QVERIFY(b);
    leftfield *to = field(b);
    to->setFocus();
    to->setSelStart(to->Length());
    key(to, Qt::Key_V, Qt::ControlModifier);
    key(to, Qt::Key_V, Qt::ControlModifier);

    // b's field starts as box + "note"; each paste adds "note" and a FONT box at the end, giving
    // box, "notenote", box, "note", box.
    QCOMPARE(to->Text(), QStringLiteral("%1notenote%2note%3").arg(obj, obj, obj));
    QCOMPARE(attributes(*to), (QStringList{vo, font, font}));
    // Adjacent runs join in the tag's record, so the two notes read "notenote".
    QCOMPARE(b->WGMain->GetObject(0).Attribute(),
             tag(vo + run("notenote") + font + run("note") + font));

    // Each paste made objects of its own.
    to->GetObject(1).setAttribute(QStringLiteral("<tarvoobj><type>FONT</type></tarvoobj>"));
    QCOMPARE(to->GetObject(2).Attribute(), font);
    QCOMPARE(attributes(*from), (QStringList{vo, font}));
    QVERIFY(m_dialogs->boxes.isEmpty());
}

void TestEditCommands::plainTextPastesPlainly_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("clipboard");
    for (const char *column : {"right", "left"}) {
        // Three kinds of clipboard text, each for both columns: words with a line end, text that
        // starts like script XML but is not well formed, and well-formed XML whose root is
        // another.
        QTest::addRow("%s plain words", column) << column << "plain words\nline two";
        QTest::addRow("%s not XML", column) << column << "<tarvoscript>a < b";
        QTest::addRow("%s XML with another root", column)
            << column << "<html><tarvoobj><type>FONT</type></tarvoobj></html>";
    }
}

void TestEditCommands::plainTextPastesPlainly()
{
    QFETCH(QString, column);
    QFETCH(QString, clipboard);
    docwin *window = newscript();
    QVERIFY(window);
    VovuRudir *target =
        column == QLatin1String("right") ? static_cast<VovuRudir *>(window->WGMain) : field(window);
    target->setFocus();
    target->setSelStart(target->Length());
    const QString before = target->Text();
    const QStringList records = attributes(*target);
    QGuiApplication::clipboard()->setText(clipboard);

    key(target, Qt::Key_V, Qt::ControlModifier);

    // Each kind goes in as plain characters, added after the text, and no object is added.
    QCOMPARE(target->Text(), before + clipboard);
    QCOMPARE(attributes(*target), records);
    QVERIFY(m_dialogs->boxes.isEmpty());
    QVERIFY(m_dialogs->messages.isEmpty());
}

// A note typed in a left field is in its event tag as it is typed; a copy
// from the field takes what the field shows.
void TestEditCommands::typedNoteIsInTheTagWhenCopied()
{
    docwin *window = newscript();
    QVERIFY(window);
    leftfield *left = field(window);
    left->setFocus();
    left->setSelStart(left->Length());
    // Typed at the end, so the field reads box, "note more".
    QTest::keyClicks(left, QStringLiteral(" more"));
    select(left, 1, 4);
    key(left, Qt::Key_C, Qt::ControlModifier);
    // The copy takes "note", as the field shows, not the record's whole note.
    QCOMPARE(clipboardtext(), clip(run("note")));
    // The tag already holds the typed " more" with no command run.
    QCOMPARE(window->WGMain->GetObject(0).Attribute(), tag(vo + run("note more")));
}

void TestEditCommands::messages_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("box");
    for (const char *column : {"right", "left"}) {
        // Undo and redo expect their box; paste leaves the box empty and expects a message
        // instead.
        QTest::addRow("%s undo", column) << column << "undo"
                                         << "Nothing left to undo.";
        QTest::addRow("%s redo", column) << column << "redo"
                                         << "Nothing to redo in this field.";
        QTest::addRow("%s paste", column) << column << "paste" << QString();
    }
}

// The messages of commands that have nothing to act on; what the field holds
// stays as it was.
void TestEditCommands::messages()
{
    QFETCH(QString, column);
    QFETCH(QString, command);
    QFETCH(QString, box);
    docwin *window = newscript();
    QVERIFY(window);
    VovuRudir *target =
        column == QLatin1String("right") ? static_cast<VovuRudir *>(window->WGMain) : field(window);
    target->setFocus();
    // Both stacks empty, so Undo and Redo have nothing to act on.
    target->document()->clearUndoRedoStacks();
    const QString before = target->Text();

    // The handlers are called directly, without any key, and each must report that it did nothing.
    bool handled = true;
    if (command == QLatin1String("undo"))
        handled = window->_EditUndo_Action();
    else if (command == QLatin1String("redo"))
        handled = window->_EditRedo_Action();
    else
        handled = window->_EditPaste_Action(); // the clipboard is empty

    QCOMPARE(handled, false);
    QCOMPARE(target->Text(), before);
    // A box row expects exactly that one box and no message.
    if (!box.isEmpty()) {
        QCOMPARE(m_dialogs->boxes, QStringList{box});
        QVERIFY(m_dialogs->messages.isEmpty());
        return;
    }
    QVERIFY(m_dialogs->boxes.isEmpty());
    // The paste row expects one caution message with a lone OK button and no box.
    QCOMPARE(m_dialogs->messages.size(), 1);
    const Dialogs::Message &shown = m_dialogs->messages.first();
    QCOMPARE(shown.title, QStringLiteral("Nothing valid to paste."));
    QCOMPARE(shown.message, QStringLiteral("The contents of the clipboard are not of a type that "
                                           "can be pasted into this document."));
    QCOMPARE(shown.explanation, QString());
    QCOMPARE(shown.icon, Dialogs::Icon::Caution);
    QCOMPARE(shown.buttons, QStringList{"OK"});
}

void TestEditCommands::deleteAndSelectAllInRightColumnOnly()
{
    docwin *window = newscript();
    QVERIFY(window);
    qzwg *column = window->WGMain;
    leftfield *left = field(window);
    MenuBar1 &bar = MenuBar1::instance();

    // The right column gets a selection before the focus moves to the field, so a command that
    // wrongly used that column would change "Hello".
    select(column, 0, 2);
    left->setFocus();
    select(left, 1, 2);
    // Chosen through MenuHandlers, not keys: Clear and Select All in a left field change neither
    // its text nor its selection.
    MenuHandlers::instance().choose(bar.item(QStringLiteral("EditClear")));
    MenuHandlers::instance().choose(bar.item(QStringLiteral("EditSelectAll")));
    QCOMPARE(left->Text(), QString(obj) + QStringLiteral("note"));
    QCOMPARE(left->SelStart(), 1);
    QCOMPARE(left->SelLength(), 2);
    QCOMPARE(column->Text(), QStringLiteral("Hello\n%1\nWorld").arg(obj));

    column->setFocus();
    // With the right column focused, Clear takes the five characters, the tag among them, leaving
    // "HelWorld" with no object.
    select(column, 3, 5); // "lo", the tag's line ends and the tag
    MenuHandlers::instance().choose(bar.item(QStringLiteral("EditClear")));
    QCOMPARE(column->Text(), QStringLiteral("HelWorld"));
    QCOMPARE(column->GetObjectCount(), 0);
    MenuHandlers::instance().choose(bar.item(QStringLiteral("EditSelectAll")));
    // All of "HelWorld": eight characters.
    QCOMPARE(column->SelLength(), 8);
}

// With no field of the window focused, the commands have no target.
void TestEditCommands::noFocusedFieldNoCommand()
{
    docwin *window = newscript();
    QVERIFY(window);
    // With no field focused, the window's current field is null.
    window->WGMain->clearFocus();
    QVERIFY(window->curselfield.isNull());
    QGuiApplication::clipboard()->setText(clip(font));
    const QString text = window->WGMain->Text();
    MenuBar1 &bar = MenuBar1::instance();
    for (const char *name : {"EditCopy", "EditCut", "EditPaste", "EditUndo", "EditRedo"})
        MenuHandlers::instance().choose(bar.item(QLatin1String(name)));
    // Copy and Cut did not overwrite the clipboard, and Paste did not use it.
    QCOMPARE(clipboardtext(), clip(font));
    QCOMPARE(window->WGMain->Text(), text);
    QVERIFY(m_dialogs->boxes.isEmpty());
    QVERIFY(m_dialogs->messages.isEmpty());
}

// Cutting an event tag and undoing brings back the same tag with its record
// and its left field; redo takes it away again.
void TestEditCommands::undoRedoKeepObjects()
{
    docwin *window = newscript();
    QVERIFY(window);
    qzwg *column = window->WGMain;
    const QString whole = column->Text();
    // Characters 5 to 7 are the line end, the tag and the next line end, so the cut leaves
    // "HelloWorld".
    select(column, 5, 3);
    key(column, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(clipboardtext(), clip(run("\n") + tag(vo + run("note")) + run("\n")));
    QCOMPARE(column->Text(), QStringLiteral("HelloWorld"));
    // The tag's left field hides while its tag is out of the text.
    QVERIFY(field(window)->isHidden());

    // Two rounds show that an Undo after a Redo brings back the same tag, record and field again.
    for (int round = 0; round < 2; ++round) {
        key(column, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(column->Text(), whole);
        QCOMPARE(attributes(*column), QStringList{tag(vo + run("note"))});
        QVERIFY(field(window)->isVisible());
        QCOMPARE(field(window)->Text(), QString(obj) + QStringLiteral("note"));

        key(column, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(column->Text(), QStringLiteral("HelloWorld"));
        QCOMPARE(column->GetObjectCount(), 0);
    }
    // Every Undo and Redo went through the menu items.
    QCOMPARE(m_chosen, (QStringList{"EditCut", "EditUndo", "EditRedo", "EditUndo", "EditRedo"}));
}

// Another program gets the words; this one gets the script.
void TestEditCommands::copyOffersWordsAndScript()
{
    docwin *window = newscript();
    QVERIFY(window);
    select(window->WGMain, 0, window->WGMain->Length());
    key(window->WGMain, Qt::Key_C, Qt::ControlModifier);
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // Plain text for other programs drops the object character and keeps both line ends: "Hello"
    // and "World" with an empty line between.
    QCOMPARE(data->text(), QStringLiteral("Hello\n\nWorld"));
    QVERIFY(!data->text().contains(QStringLiteral("tarvo")));
    // The script itself travels under the program's own mime type, as UTF-8.
    QCOMPARE(QString::fromUtf8(data->data(QStringLiteral("application/x-tarvoscript"))),
             clip(run("Hello\n") + tag(vo + run("note")) + run("\nWorld")));
}

void TestEditCommands::pastePrefersTheScriptType()
{
    docwin *window = newwindow();
    QVERIFY(window);
    // Made with new, because QClipboard::setMimeData takes ownership of it.
    auto *data = new QMimeData;
    data->setText(QStringLiteral("words"));
    data->setData(QStringLiteral("application/x-tarvoscript"), clip(run("ours") + font).toUtf8());
    QGuiApplication::clipboard()->setMimeData(data);
    key(window->WGMain, Qt::Key_V, Qt::ControlModifier);
    // The words of the plain-text part are not used when the script type is there.
    QVERIFY(window->WGMain->Text().startsWith(QStringLiteral("ours")));
    QCOMPARE(attributes(*window->WGMain), QStringList{tag(font)});
}

// Undoing a paste of many events takes one Undo, with no half-pasted state
// in between; Redo puts all of it back.
void TestEditCommands::onePasteIsOneUndoStep()
{
    docwin *window = newscript();
    QVERIFY(window);
    qzwg *column = window->WGMain;
    column->setSelStart(column->Length());
    const QString before = column->Text();
    // One run, then nine tags each followed by a run.
    QString items = run("Nine events:");
    for (int i = 0; i < 9; ++i)
        items += tag(vo) + run("line");
    QGuiApplication::clipboard()->setText(clip(items));
    key(column, Qt::Key_V, Qt::ControlModifier);
    // The nine pasted tags plus the one newscript made: ten.
    QCOMPARE(column->GetObjectCount(), 10);

    // A single Ctrl+Z removes the whole paste, leaving only newscript's tag.
    key(column, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(column->Text(), before);
    QCOMPARE(attributes(*column), QStringList{tag(vo + run("note"))});
    key(column, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(column->GetObjectCount(), 10);
    // The fields come back with the tags, as many as can reach into view.
    QTRY_VERIFY(!window->mylfields().isEmpty() && window->mylfields().first()->isVisible());
    // The first field belongs to the first tag.
    QCOMPARE(window->mylfields().first()->parentwgobj, column->GetObject(0));
}

void TestEditCommands::oneInsertionIsOneUndoStep()
{
    docwin *window = newwindow();
    QVERIFY(window);
    QTest::keyClicks(window->WGMain, QStringLiteral("Hello"));
    const QString before = window->WGMain->Text();
    QZTB *vobutton = nullptr;
    // The loop does not stop at a match, so the last button with itemid 3 is used.
    for (QZTB *button : std::as_const(window->tbactitems)) {
        if (button && button->itemid == 3)
            vobutton = button;
    }
    QVERIFY(vobutton);
    // The button's action puts one event tag in and shows its left field.
    window->mydwtb_Action(vobutton);
    QCOMPARE(window->WGMain->GetObjectCount(), 1);
    QVERIFY(!window->mylfields().isEmpty() && window->mylfields().first()->isVisible());
    // One Ctrl+Z removes the tag together with its field's object; the typed "Hello" stays.
    key(window->WGMain, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(window->WGMain->Text(), before);
    QCOMPARE(window->WGMain->GetObjectCount(), 0);
}

// A paste, plain or as clipboard XML, breaks its long paragraphs as opening
// a script does, and one that would take the field's text past a limit is
// refused with the limit named, the text as it was.
void TestEditCommands::pasteKeepsTheTextLimits_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("xml");
    // Two columns, two formats and three shapes give twelve rows.
    QTest::addColumn<QString>("pasted"); // its number of lines or characters, as a shape
    for (const char *column : {"right", "left"}) {
        for (const bool xml : {false, true}) {
            const char *as = xml ? "clipboard XML" : "plain text";
            QTest::addRow("%s, %s, long paragraph", column, as) << column << xml << "paragraph";
            QTest::addRow("%s, %s, too many lines", column, as) << column << xml << "lines";
            QTest::addRow("%s, %s, too many characters", column, as)
                << column << xml << "characters";
        }
    }
}

void TestEditCommands::pasteKeepsTheTextLimits()
{
    QFETCH(QString, column);
    QFETCH(bool, xml);
    QFETCH(QString, pasted);
    docwin *window = newscript();
    QVERIFY(window);
    VovuRudir *target =
        column == QLatin1String("right") ? static_cast<VovuRudir *>(window->WGMain) : field(window);
    target->setFocus();
    target->setSelStart(target->Length());
    const QString before = target->Text();
    const QStringList records = attributes(*target);

    // Each text the smallest that crosses its limit.
    const QString words = QStringLiteral("word ").repeated(2000); // 10,000
    // Empty refusal marks the one shape that must go in.
    QString text;
    QString refusal;
    if (pasted == QLatin1String("paragraph")) {
        // Ten thousand characters of words on a line of their own, then "end": the paste goes in
        // with "end" broken onto a new line.
        text = QStringLiteral("\n") + words + QStringLiteral("end");
    } else if (pasted == QLatin1String("lines")) {
        // The field's own line ends plus the pasted ones come to maxLines + 1.
        text = QStringLiteral("a\n").repeated(TextLimits::maxLines + 1 - before.count('\n'));
        refusal = QStringLiteral("With it the text would have 25,001 lines, more than the 25,000 "
                                 "it may have.");
    } else {
        // The field's characters plus the pasted ones come to maxCharacters + 1.
        text = QString(TextLimits::maxCharacters + 1 - before.size(), QLatin1Char('x'));
        refusal = QStringLiteral("With it the text would have 4,000,001 characters of text, more "
                                 "than the 4,000,000 it may have.");
    }
    // The XML rows send the same text as one run in clipboard XML.
    QGuiApplication::clipboard()->setText(xml ? clip(run(text)) : text);

    key(target, Qt::Key_V, Qt::ControlModifier);

    // No shape adds or removes an object, whether pasted or refused.
    QCOMPARE(attributes(*target), records);
    if (refusal.isEmpty()) {
        QCOMPARE(target->Text(), before + QStringLiteral("\n") + words + QStringLiteral("\nend"));
        QVERIFY(m_dialogs->messages.isEmpty());
        return;
    }
    // A refused paste leaves the text as it was and shows one message naming the limit.
    QCOMPARE(target->Text(), before);
    QCOMPARE(m_dialogs->messages.size(), 1);
    QCOMPARE(m_dialogs->messages.first().title, QStringLiteral("Error Reading Clipboard"));
    QCOMPARE(m_dialogs->messages.first().message,
             QStringLiteral("Error: Nothing was pasted: the text is too long."));
    QCOMPARE(m_dialogs->messages.first().explanation, refusal);
}

// Neither column takes a drop, so no dropped text goes round the limits a
// paste keeps.
void TestEditCommands::dropsChangeNothing_data()
{
    QTest::addColumn<QString>("column");
    QTest::newRow("right") << "right";
    QTest::newRow("left") << "left";
}

// Each row sends a drag enter and then a drop, both carrying more lines than a paste may bring, to
// the viewport of one column.
void TestEditCommands::dropsChangeNothing()
{
    QFETCH(QString, column);
    docwin *window = newscript();
    QVERIFY(window);
    VovuRudir *target =
        column == QLatin1String("right") ? static_cast<VovuRudir *>(window->WGMain) : field(window);
    const QString before = target->Text();
    QMimeData data;
    data.setText(QStringLiteral("a\n").repeated(TextLimits::maxLines + 1));
    const QPoint at = target->viewport()->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target->viewport(), &enter);
    // Neither event is accepted, so the text stays as it was and no message is shown.
    QVERIFY(!enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target->viewport(), &drop);
    QVERIFY(!drop.isAccepted());
    QCOMPARE(target->Text(), before);
    QVERIFY(m_dialogs->messages.isEmpty());
}

// Makes the application and runs every slot; the moc include below is needed because the Q_OBJECT
// class is declared in this file.
QTEST_MAIN(TestEditCommands)
#include "tst_editcommands.moc"
