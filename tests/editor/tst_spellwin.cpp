/*
 * Drives the spell-check drawer through real docwin windows and mouse clicks, with
 * FakeSpellChecker in place of the checker and FakeDialogs catching message boxes. init gives each
 * test a fresh checker setting in which Teh, wrold and recieve are misspelled, with guesses for
 * the first two. open calls Spellwin::spellcheck and keeps the shared instance in m_drawer, so
 * cleanup can close and delete it along with every window that openwindow made. The tests read
 * back each window's WGMain text and selection, the drawer's guess list and field, and what the
 * fake checker records in m_settings (checked, ignored, created).
 */
#include "editor/docwin.h"
#include "editor/qzwg.h"
#include "editor/spellwin.h"
#include "foundation/scriptglobals.h"
#include "platform/folders.h"
#include "platform/fontsubstitutes.h"
#include "script/tagpictures.h"
#include "support/fakedialogs.h"
#include "support/fakespellchecker.h"
#include "textcontrol/vovurudirinsert.h"
#include "windowing/windowlist.h"

#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

// The spell-check drawer driven as a user drives it, against a checker that
// knows only the misspellings each test gives it.
class TestSpellwin : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void form();
    void tabOrder();
    void openingMovesTheCaretToTheStart();
    void stepsThroughTheMisspelledWords();
    void eventTagsAreSkipped();
    void ignoreLastsForThisDrawerOnly();
    void guessListFillsTheField();
    void doubleClickReplaces();
    void doubleClickWithNoRowDoesNothing();
    void replacementNeedsTheCheckedWord_data();
    void replacementNeedsTheCheckedWord();
    void emptyFieldDeletesTheWord();
    void restartReadsTheDictionaryAgain();
    void twoWindows();
    void followsItsWindow();
    void staysOnTheScreen();
    void closesWithItsWindow();
    void buttonsWithoutAWindowDoNothing();
    void doneMakesTheNextDrawerNew();
    void doneGivesTheWindowTheKeyboardBack();
    void unavailableChecker();
    void missingDictionaryIsNamed();

private:
    docwin *openwindow(const QString &text);
    Spellwin *open(docwin *w);
    QStringList guesses() const;
    QString selected(docwin *w) const;
    void click(QPushButton *button) const;
    void doubleclickrow(int row) const;

    // Lives for the whole run, because initTestCase points XDG_CONFIG_HOME at its path.
    QTemporaryDir m_dir;
    std::unique_ptr<FakeDialogs> m_dialogs;
    // Shared with the installed fake checkers through the pointer given in init: tests write
    // misspellings, guesses, languages and tag here, and read back checked, ignored and created.
    FakeSpellChecker::Settings m_settings;
    // Kept until cleanup, so the fake checker stays installed while any drawer can still use it.
    std::unique_ptr<FakeSpellChecker::Install> m_checkers;
    // Guarded pointers, because a window closed during a test may already be deleted by cleanup
    // time; a null entry is skipped, and deleting null does nothing.
    QList<QPointer<docwin>> m_windows;
    // The drawer a test last opened; it turns null once that drawer is deleted, which
    // closesWithItsWindow and doneMakesTheNextDrawerNew check.
    QPointer<Spellwin> m_drawer;
};

namespace {
// The character an inserted event tag takes in the editor's text; tests use it to find the tag's
// position and to check that it never reaches the checker.
const QString tagchar = QString(QChar(0xFFFC));
}

void TestSpellwin::initTestCase()
{
    // Set before loadprefs, so any preferences found through XDG_CONFIG_HOME come from this run's
    // temporary folder.
    qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
    FontSubstitutes::install();
    Folders::setResourcesFolder(TARVO_RESOURCES_DIR);
    scriptglobals::loadprefs();
    scriptglobals::buildtagpics();
}

void TestSpellwin::init()
{
    m_dialogs = std::make_unique<FakeDialogs>();
    // Reset first, so counters such as created and lists such as checked start empty in each test.
    m_settings = {};
    m_settings.misspelled = {"Teh", "wrold", "recieve"};
    m_settings.guesses = {{"Teh", {"The", "Ten"}}, {"wrold", {"world", "wold"}}};
    m_checkers = std::make_unique<FakeSpellChecker::Install>(&m_settings);
    // The dictionary language the drawer asks for; restartReadsTheDictionaryAgain and
    // missingDictionaryIsNamed change it.
    scriptglobals::spprefdict = "en";
}

void TestSpellwin::cleanup()
{
    // The drawer goes before the windows it is parented to.
    if (m_drawer)
        m_drawer->close();
    delete m_drawer;
    for (const QPointer<docwin> &w : std::as_const(m_windows)) {
        if (w) {
            // Cleared before closing, as every test that closes a window does, so an edited script
            // does not hold up the close.
            w->script()->setModified(false);
            w->close();
        }
        delete w;
    }
    m_windows.clear();
    // Runs pending deleteLater deletions now, so nothing from this test outlives the checker that
    // is uninstalled next.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Checker and dialogs go last, once no drawer or window that could call them is left.
    m_checkers.reset();
    m_dialogs.reset();
}

docwin *TestSpellwin::openwindow(const QString &text)
{
    auto *w = new docwin;
    // Registered before anything else, so cleanup closes the window even if the test fails.
    m_windows << w;
    // Numbered by count, so the first window is Untitled 1.
    w->setTitle(QStringLiteral("Untitled %1").arg(m_windows.size()));
    w->show();
    w->activateWindow();
    // Typed like a user, which leaves the caret at the end of the text.
    QTest::keyClicks(w->WGMain, text);
    return w;
}

Spellwin *TestSpellwin::open(docwin *w)
{
    // spellcheck makes or reuses the shared drawer for w; reading the instance back afterwards
    // covers both cases with one pointer.
    Spellwin::spellcheck(w);
    m_drawer = Spellwin::instance();
    return m_drawer;
}

QStringList TestSpellwin::guesses() const
{
    QStringList rows;
    for (int i = 0; i < m_drawer->List->topLevelItemCount(); ++i)
        rows << m_drawer->List->topLevelItem(i)->text(0);
    return rows;
}

QString TestSpellwin::selected(docwin *w) const
{
    return w->WGMain->SelText();
}

void TestSpellwin::click(QPushButton *button) const
{
    QTest::mouseClick(button, Qt::LeftButton);
}

void TestSpellwin::doubleclickrow(int row) const
{
    QTreeWidget *list = m_drawer->List;
    // Centre of the row's rectangle in viewport coordinates, where the mouse events are sent.
    const QPoint at = list->visualItemRect(list->topLevelItem(row)).center();
    // A double-click comes after the press that selected the row.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

void TestSpellwin::form()
{
    Spellwin *s = open(openwindow("fine"));
    QCOMPARE(s->windowTitle(), QString("Spellchecking"));
    // Size, minimum and maximum are all equal, so the drawer cannot be resized.
    QCOMPARE(s->size(), QSize(292, 287));
    QCOMPARE(s->minimumSize(), QSize(292, 287));
    QCOMPARE(s->maximumSize(), QSize(292, 287));
    QCOMPARE(s->windowType(), Qt::Drawer);
    QVERIFY(!s->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!s->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // Parented to the window it checks rather than standing as a top-level window.
    QCOMPARE(s->parentWidget(), m_windows.first().data());
    // Part of its window, not a window of the Windows menu or of Close.
    QVERIFY(!WindowList::instance().windows().contains(s));

    // One row per control: its expected geometry inside the drawer, its caption if it is a button,
    // and whether it shows.
    struct Control {
        QWidget *widget;
        QRect geometry;
        QString caption;
        bool visible;
    };
    // Show Ignore List is expected hidden, and its y of 304 lies below the drawer's 287-pixel
    // height.
    const QList<Control> controls = {
        {s->CheckButton, {9, 10, 101, 20}, "SpellCheck", true},
        {s->IgnoreButton, {122, 10, 156, 20}, "Ignore this word", true},
        {s->List, {9, 42, 269, 168}, QString(), true},
        {s->ReplaceButton, {9, 256, 181, 20}, "Use this word", true},
        {s->PushButton1, {15, 304, 133, 20}, "Show Ignore List", false},
        {s->Separator1, {9, 288, 269, 4}, QString(), true},
        {s->PushButton2, {202, 257, 76, 20}, "Done", true},
        {s->replaceword, {10, 220, 268, 25}, QString(), true},
    };
    for (const Control &c : controls) {
        QCOMPARE(c.widget->geometry(), c.geometry);
        // Visibility relative to the drawer, so the answer does not depend on the drawer itself
        // being shown.
        QCOMPARE(c.widget->isVisibleTo(s), c.visible);
        if (auto *button = qobject_cast<QPushButton *>(c.widget)) {
            QCOMPARE(button->text(), c.caption);
            QVERIFY(!button->isDefault());
        }
    }
    QCOMPARE(s->List->headerItem()->text(0), QString("Guesses"));
    QCOMPARE(s->List->columnCount(), 1);
    QCOMPARE(s->List->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(s->List->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(s->PushButton2->font().pointSize(), 12);
    QCOMPARE(s->replaceword->text(), QString());
}

void TestSpellwin::tabOrder()
{
    Spellwin *s = open(openwindow("fine"));
    QStringList chain;
    QWidget *w = s->CheckButton;
    // Walks the focus chain once around, from CheckButton back to it, keeping only widgets that
    // take Tab focus; the separator is therefore absent from the expected list.
    do {
        if (w->focusPolicy() & Qt::TabFocus)
            chain << w->objectName();
        w = w->nextInFocusChain();
    } while (w != s->CheckButton);
    QCOMPARE(chain, (QStringList{"CheckButton", "IgnoreButton", "List", "ReplaceButton",
                                 "PushButton1", "PushButton2", "replaceword"}));
}

void TestSpellwin::openingMovesTheCaretToTheStart()
{
    docwin *w = openwindow("all words fine here");
    // Caret and selection are placed mid-text, so the test can see that opening resets them.
    w->WGMain->setSelStart(4);
    w->WGMain->setSelLength(5);
    Spellwin *s = open(w);
    QCOMPARE(w->WGMain->SelStart(), 0);
    QCOMPARE(w->WGMain->SelLength(), 0);
    // offset equal to Length means the check walked the whole text and found nothing.
    QCOMPARE(s->offset, w->WGMain->Length());
    // Nothing left to correct, and the drawer says so.
    QCOMPARE(guesses(), QStringList{"No misspelled words left."});
    QVERIFY(!s->List->isEnabled());
    QVERIFY(!s->IgnoreButton->isEnabled());
    QVERIFY(!s->ReplaceButton->isEnabled());
    QCOMPARE(s->replaceword->text(), QString());
    // Each of the four words reached the checker once, in text order.
    QCOMPARE(m_settings.checked, (QStringList{"all", "words", "fine", "here"}));
}

void TestSpellwin::stepsThroughTheMisspelledWords()
{
    docwin *w = openwindow("Teh cat saw the wrold");
    Spellwin *s = open(w);
    QCOMPARE(selected(w), QString("Teh"));
    QCOMPARE(s->currentword, QString("Teh"));
    // Location and Length give the found word's place in the text: Teh at 0, three characters
    // long.
    QCOMPARE(s->spell->Location, 0);
    QCOMPARE(s->spell->Length, 3);
    QCOMPARE(s->spell->language(), QString("en"));
    QCOMPARE(guesses(), (QStringList{"The", "Ten"}));
    // The field starts with the first guess.
    QCOMPARE(s->replaceword->text(), QString("The"));
    QVERIFY(s->IgnoreButton->isEnabled());
    QVERIFY(s->List->isEnabled());

    // The replacement The keeps the text's length, so wrold stays at 16 (The 0-2, cat 4-6, saw
    // 8-10, the 12-14, wrold from 16).
    click(s->ReplaceButton);
    QCOMPARE(w->WGMain->Text(), QString("The cat saw the wrold"));
    QCOMPARE(selected(w), QString("wrold"));
    QCOMPARE(s->spell->Location, 16);
    QCOMPARE(guesses(), (QStringList{"world", "wold"}));

    click(s->ReplaceButton);
    QCOMPARE(w->WGMain->Text(), QString("The cat saw the world"));
    QCOMPARE(guesses(), QStringList{"No misspelled words left."});
    QVERIFY(!s->IgnoreButton->isEnabled());
    // Once the end is reached, Use this word changes nothing.
    click(s->ReplaceButton);
    QCOMPARE(w->WGMain->Text(), QString("The cat saw the world"));
    // The replacements marked the script modified; cleanup clears this before it closes the
    // window.
    QVERIFY(w->script()->isModified());
}

void TestSpellwin::eventTagsAreSkipped()
{
    docwin *w = openwindow("Teh");
    // Inserts an SOT tag at the caret right after Teh, so the tag's character sits directly before
    // wrold with no space between.
    scriptglobals::doinsertr(w, "SOT", w->WGMain, QString());
    QTest::keyClicks(w->WGMain, "wrold");
    const QString before = w->WGMain->Text();
    QVERIFY(before.contains(tagchar));
    Spellwin *s = open(w);
    QCOMPARE(selected(w), QString("Teh"));
    // Ignore moves past the tag to the next word.
    click(s->IgnoreButton);
    QCOMPARE(selected(w), QString("wrold"));
    // Location is a position in the full text, with the tag's character counted.
    QCOMPARE(s->spell->Location, int(before.indexOf("wrold")));
    click(s->ReplaceButton);
    // The tag survives the replacement: the editor still holds one object.
    QCOMPARE(w->WGMain->GetObjectCount(), 1);
    QCOMPARE(w->WGMain->Text(), QString(before).replace("wrold", "world"));
    // No word sent to the checker contained the tag's character.
    QVERIFY(!m_settings.checked.join(' ').contains(tagchar));
}

void TestSpellwin::ignoreLastsForThisDrawerOnly()
{
    docwin *w = openwindow("Teh one, Teh two");
    Spellwin *s = open(w);
    // Ignore reaches the checker's ignore list and covers the second Teh too, so the check ends at
    // once.
    click(s->IgnoreButton);
    QCOMPARE(m_settings.ignored, QStringList{"Teh"});
    QCOMPARE(guesses(), QStringList{"No misspelled words left."});
    QCOMPARE(w->WGMain->Text(), QString("Teh one, Teh two"));
    // A restart in the same drawer keeps ignoring it.
    click(s->CheckButton);
    QCOMPARE(guesses(), QStringList{"No misspelled words left."});
    // A new drawer has a new checker that knows nothing of it.
    click(s->PushButton2);
    open(w);
    QCOMPARE(m_settings.created, 2);
    QCOMPARE(selected(w), QString("Teh"));
}

void TestSpellwin::guessListFillsTheField()
{
    Spellwin *s = open(openwindow("Teh"));
    // Picking row 1 puts its guess, Ten, into the field, and clearing the selection empties the
    // field again.
    s->List->setCurrentItem(s->List->topLevelItem(1));
    QCOMPARE(s->replaceword->text(), QString("Ten"));
    s->List->clearSelection();
    QCOMPARE(s->replaceword->text(), QString());
    // While the list is being refilled its changes clear the field.
    s->refreshingguesslist = true;
    s->replaceword->setText("typed");
    s->List->setCurrentItem(s->List->topLevelItem(0));
    QCOMPARE(s->replaceword->text(), QString());
    s->refreshingguesslist = false;
}

void TestSpellwin::doubleClickReplaces()
{
    docwin *w = openwindow("Teh end");
    Spellwin *s = open(w);
    // Row 1 is Ten, so Teh becomes Ten without the field being used.
    doubleclickrow(1);
    QCOMPARE(w->WGMain->Text(), QString("Ten end"));
    QCOMPARE(guesses(), QStringList{"No misspelled words left."});
    QCOMPARE(s->spell->Length, 0); // the selection's length after the replacement
}

void TestSpellwin::doubleClickWithNoRowDoesNothing()
{
    docwin *w = openwindow("Teh end");
    Spellwin *s = open(w);
    s->List->clearSelection();
    // Called directly, since a real double-click on the viewport would first select a row.
    s->List_DoubleClick();
    QCOMPARE(w->WGMain->Text(), QString("Teh end"));
    QCOMPARE(selected(w), QString("Teh"));
}

void TestSpellwin::replacementNeedsTheCheckedWord_data()
{
    // Where the selection is moved to, in the text "ab wrold", an event tag, " cd".
    QTest::addColumn<QString>("selection");
    QTest::addColumn<bool>("doubleclick");
    // caret puts the caret at 1, inside ab; the other rows select ab, wrold together with the tag
    // after it, or the tag alone.
    QTest::newRow("caret elsewhere") << "caret" << false;
    QTest::newRow("another word selected") << "ab" << false;
    QTest::newRow("word and tag selected") << "word+tag" << false;
    QTest::newRow("tag alone selected") << "tag" << false;
    // The double-click rows go through the guess list instead of ReplaceButton.
    QTest::newRow("double-click, word and tag selected") << "word+tag" << true;
    QTest::newRow("double-click, caret elsewhere") << "caret" << true;
}

void TestSpellwin::replacementNeedsTheCheckedWord()
{
    QFETCH(QString, selection);
    QFETCH(bool, doubleclick);
    docwin *w = openwindow("ab wrold");
    // ANCHOR is inserted right after wrold and cd is typed after it, giving ab wrold, tag, space,
    // cd.
    scriptglobals::doinsertr(w, "ANCHOR", w->WGMain, QString());
    QTest::keyClicks(w->WGMain, " cd");
    const QString before = w->WGMain->Text();
    // In that text wrold starts at 3 and the tag is at 8, so word+tag selects 8 + 1 - 3 = 6
    // characters.
    const int word = before.indexOf("wrold");
    const int tag = before.indexOf(tagchar);
    Spellwin *s = open(w);
    // The check stops on wrold first; the test then moves the selection away from it.
    QCOMPARE(selected(w), QString("wrold"));
    if (selection == "caret") {
        w->WGMain->setSelStart(1);
    } else if (selection == "ab") {
        w->WGMain->setSelStart(0);
        w->WGMain->setSelLength(2);
    } else if (selection == "word+tag") {
        w->WGMain->setSelStart(word);
        w->WGMain->setSelLength(tag + 1 - word);
    } else {
        w->WGMain->setSelStart(tag);
        w->WGMain->setSelLength(1);
    }
    // Row 0 is world, the guess that would have been used.
    if (doubleclick)
        doubleclickrow(0);
    else
        click(s->ReplaceButton);
    // Nothing replaced, no tag lost: the check ran again and found the word.
    QCOMPARE(w->WGMain->Text(), before);
    QCOMPARE(w->WGMain->GetObjectCount(), 1);
    QCOMPARE(selected(w), QString("wrold"));
    QCOMPARE(guesses(), (QStringList{"world", "wold"}));
}

void TestSpellwin::emptyFieldDeletesTheWord()
{
    docwin *w = openwindow("a Teh b");
    Spellwin *s = open(w);
    // With an empty field, Teh is replaced by nothing, leaving the spaces on both sides of it.
    s->replaceword->clear();
    click(s->ReplaceButton);
    QCOMPARE(w->WGMain->Text(), QString("a  b"));
    QCOMPARE(guesses(), QStringList{"No misspelled words left."});
}

void TestSpellwin::restartReadsTheDictionaryAgain()
{
    // Adds fr to the languages the fake checker offers, besides en.
    m_settings.languages << "fr";
    docwin *w = openwindow("ok Teh wrold");
    Spellwin *s = open(w);
    click(s->IgnoreButton);
    QCOMPARE(selected(w), QString("wrold"));
    // The new preference is read when CheckButton restarts the check.
    scriptglobals::spprefdict = "fr";
    click(s->CheckButton);
    QCOMPARE(s->spell->language(), QString("fr"));
    QCOMPARE(s->spell->Location, 7); // found again from the start: Teh stays ignored
    QCOMPARE(selected(w), QString("wrold"));
    // A second SpellCheck from the window restarts too.
    w->WGMain->setSelStart(1);
    open(w);
    QCOMPARE(m_drawer.data(), s);
    QCOMPARE(selected(w), QString("wrold"));
    // The checker is still the first one, because the drawer was never closed.
    QCOMPARE(m_settings.created, 1);
}

void TestSpellwin::twoWindows()
{
    docwin *a = openwindow("Teh first");
    docwin *b = openwindow("second Teh");
    Spellwin *s = open(a);
    // myparent tracks the window being checked.
    QCOMPARE(s->myparent.data(), a);
    // Opening for b moves the same drawer over to b instead of making a second one.
    open(b);
    QCOMPARE(m_drawer.data(), s);
    QCOMPARE(s->myparent.data(), b);
    QCOMPARE(s->parentWidget(), b);
    QVERIFY(s->isVisible());
    QCOMPARE(selected(b), QString("Teh"));
    // Replace acts on b's Teh, at the end of b's text.
    click(s->ReplaceButton);
    QCOMPARE(b->WGMain->Text(), QString("second The"));
    QCOMPARE(a->WGMain->Text(), QString("Teh first"));
    // Closing the window the drawer left does not close the drawer.
    a->script()->setModified(false);
    a->close();
    // Runs any deferred deletion that a's close scheduled before the drawer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(m_drawer);
    QVERIFY(s->isVisible());
}

void TestSpellwin::followsItsWindow()
{
    docwin *w = openwindow("fine");
    const QRect screen = w->screen()->availableGeometry();
    w->setGeometry(screen.left() + 10, screen.top() + 30, 300, 400); // room on its right
    Spellwin *s = open(w);
    // The expected spot: just right of the window's frame, level with the top of its geometry.
    const auto beside = [w] { return QPoint(w->frameGeometry().right() + 1, w->geometry().top()); };
    QCOMPARE(s->pos(), beside());
    // Moving and then narrowing the window each move the drawer at once; the position is compared
    // without waiting for any events.
    w->move(w->pos() + QPoint(40, 30));
    QCOMPARE(s->pos(), beside());
    w->resize(w->width() - 100, w->height());
    QCOMPARE(s->pos(), beside());
}

void TestSpellwin::staysOnTheScreen()
{
    docwin *w = openwindow("Teh");
    const QRect screen = w->screen()->availableGeometry();
    // No room on either side: the drawer stands over the window.
    w->setGeometry(screen.left(), screen.top() + 20, screen.width(), screen.height() / 2);
    Spellwin *s = open(w);
    QVERIFY(s->isVisible());
    // Message for a failed check, giving both frames and the screen size.
    const auto where = [&] {
        return QStringLiteral("drawer %1,%2 %3x%4 window %5,%6 %7x%8 on %9x%10")
            .arg(s->frameGeometry().x())
            .arg(s->frameGeometry().y())
            .arg(s->frameGeometry().width())
            .arg(s->frameGeometry().height())
            .arg(w->frameGeometry().x())
            .arg(w->frameGeometry().y())
            .arg(w->frameGeometry().width())
            .arg(w->frameGeometry().height())
            .arg(screen.width())
            .arg(screen.height());
    };
    QVERIFY2(screen.contains(s->frameGeometry()), qPrintable(where()));
    // Moved toward the foot, it comes up with the window's top rather than
    // hang below the screen.
    w->move(screen.left(), screen.bottom() - 100);
    QVERIFY2(screen.contains(s->frameGeometry()), qPrintable(where()));
}

void TestSpellwin::closesWithItsWindow()
{
    docwin *w = openwindow("Teh");
    open(w);
    QVERIFY(m_drawer->isVisible());
    w->script()->setModified(false);
    w->close();
    // Right after the close, the drawer is hidden or already gone.
    QVERIFY(!m_drawer || !m_drawer->isVisible());
    QVERIFY(Spellwin::instance() != m_drawer.data()); // the next SpellCheck makes a new one
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Deleted once the deferred deletions run.
    QVERIFY(!m_drawer);
    // instance() may make a fresh drawer here; keeping it in m_drawer lets cleanup delete it.
    m_drawer = Spellwin::instance();
}

void TestSpellwin::buttonsWithoutAWindowDoNothing()
{
    // A drawer obtained without spellcheck has no window to work on.
    m_drawer = Spellwin::instance();
    Spellwin *s = m_drawer;
    // The drawer is never shown here, so its buttons are pressed through click().
    for (QPushButton *button : {s->CheckButton, s->IgnoreButton, s->ReplaceButton})
        button->click();
    s->List_DoubleClick();
    QVERIFY(!s->myparent);
    QVERIFY(m_settings.checked.isEmpty());
    QVERIFY(m_settings.ignored.isEmpty());
}

void TestSpellwin::doneMakesTheNextDrawerNew()
{
    docwin *w = openwindow("Teh");
    Spellwin *s = open(w);
    // Text typed into the field must not carry over to the next drawer.
    s->replaceword->setText("typed");
    QPointer<Spellwin> first = s;
    click(s->PushButton2);
    // Done deletes the drawer later; running deferred deletions lets the guarded pointer see that
    // it is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
    w->WGMain->setSelStart(0);
    // Caret back at the start and no misspellings left, so the new drawer finishes at once.
    m_settings.misspelled.clear();
    s = open(w);
    QCOMPARE(m_settings.created, 2);
    QCOMPARE(s->replaceword->text(), QString());
    QCOMPARE(guesses(), QStringList{"No misspelled words left."});
}

// The drawer took the keyboard when the user worked in it; "Done" hands it
// back to the right column, whose toolbar is then usable again.
void TestSpellwin::doneGivesTheWindowTheKeyboardBack()
{
    docwin *w = openwindow("Teh");
    // Waits until the window is active, so the keyboard has somewhere to return to.
    QVERIFY(QTest::qWaitForWindowActive(w));
    Spellwin *s = open(w);
    s->activateWindow();
    QTRY_VERIFY(s->isActiveWindow());
    // curcolumn is 0 while the drawer holds the keyboard.
    QCOMPARE(w->curcolumn, 0);
    click(s->PushButton2);
    QVERIFY(!s->isVisible());

    // QTRY_ is needed because activation arrives through the window system rather than at once.
    QTRY_VERIFY(w->isActiveWindow());
    QVERIFY(w->WGMain->hasFocus());
    QCOMPARE(w->curcolumn, 2);
}

void TestSpellwin::unavailableChecker()
{
    // With tag set to 0, the test expects the checker to fail to load.
    m_settings.tag = 0;
    docwin *w = openwindow("Teh");
    Spellwin *s = open(w);
    QCOMPARE(m_dialogs->boxes, QStringList{"Can't load or find SpellCheck.bundle."});
    // The drawer still opens, to show its message.
    QVERIFY(s->isVisible());
    QCOMPARE(guesses(), QStringList{"No dictionary for \"en\"."});
    click(s->PushButton2);
    open(w);
    // A new drawer tries again and shows the box a second time.
    QCOMPARE(m_dialogs->boxes.size(), 2);
}

void TestSpellwin::missingDictionaryIsNamed()
{
    // A language for which the test expects no dictionary.
    scriptglobals::spprefdict = "xx";
    docwin *w = openwindow("Teh");
    Spellwin *s = open(w);
    QCOMPARE(m_dialogs->boxes,
             QStringList{"Can't load or find SpellCheck.bundle.\n"
                         "There is no spelling dictionary for the language \"xx\"."});
    QCOMPARE(guesses(), QStringList{"No dictionary for \"xx\"."});
    QVERIFY(!s->IgnoreButton->isEnabled());
    QCOMPARE(w->WGMain->Text(), QString("Teh"));
    // Without a dictionary, no word reaches the checker.
    QVERIFY(m_settings.checked.isEmpty());
}

QTEST_MAIN(TestSpellwin)
#include "tst_spellwin.moc"
