/*
 * Drives the document window as a user would, with simulated typing, toolbar clicks, the
 * contextual menu, splitter drags, view switching and closing, and checks the script, timing line,
 * left fields and close prompt that result. initTestCase prepares the preferences and tag pictures
 * once. Before each test, init installs fresh fake dialogs and a keyboard source that reports no
 * modifiers. After each test, cleanup clears the modified flag, closes and deletes whatever window
 * is left, and empties the services. Each test opens its window through openwindow, which records
 * it in a guarded pointer shared with cleanup. Answers for any dialog a step raises are queued on
 * the fake dialogs before that step runs.
 */
#include "editor/columnsplitter.h"
#include "editor/docwin.h"
#include "editor/editorservices.h"
#include "editor/qzwg.h"
#include "editor/scriptfiles.h"
#include "foundation/realeasyprefs.h"
#include "foundation/scriptglobals.h"
#include "platform/folders.h"
#include "platform/fontsubstitutes.h"
#include "platform/keyboard.h"
#include "platform/xmldom.h"
#include "script/scriptformat.h"
#include "script/tagpictures.h"
#include "script/textlimits.h"
#include "support/fakedialogs.h"
#include "support/testfiles.h"
#include "textcontrol/vovurudirinsert.h"
#include "videocolumn/leftfield.h"
#include "windowing/dwtb.h"
#include "windowing/menubar1.h"
#include "windowing/menuhandlers.h"
#include "windowing/qztb.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QSplitterHandle>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

// The document window driven as a user drives it: typing, the toolbar, the
// contextual menu, the splitter and closing.
class TestDocwin : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void newWindow();
    void toolbarItems_data();
    void toolbarItems();
    void toolbarEnabling();
    void toolbarInsertsEventTags_data();
    void toolbarInsertsEventTags();
    void promptAndSpellCheckReachTheirServices_data();
    void promptAndSpellCheckReachTheirServices();
    void typingUpdatesTimingLine();
    void titleMarksUnsavedChanges();
    void keys();
    void contextualMenuInsertsTags_data();
    void contextualMenuInsertsTags();
    void clickOnTagPlacesCaretAfterIt();
    void splitterGeometry();
    void narrowestColumnLaysOut_data();
    void narrowestColumnLaysOut();
    void formIsWhite();
    void leftFieldsFollowTags();
    void leftFieldNotesReachTheTag();
    void viewThumbsToggles_data();
    void viewThumbsToggles();
    void closePrompt_data();
    void closePrompt();
    void sampleTextWithOption();
    void deletingAWindowWithTheFocus_data();
    void deletingAWindowWithTheFocus();

private:
    // Opens, shows and activates a new window titled "Untitled 1", and keeps it in m_window so
    // cleanup can take it down.
    docwin *openwindow();
    QAction *button(docwin *w, const QString &caption);
    // Lives as long as the test object, so it serves as the configuration home for the whole run
    // and as the folder for every file the tests write.
    QTemporaryDir m_dir;
    // Recreated for each test, so queued answers and recorded messages never carry from one test
    // to the next.
    std::unique_ptr<FakeDialogs> m_dialogs;
    // A QPointer turns null when the window is deleted elsewhere, as deletingAWindowWithTheFocus
    // does, so cleanup neither closes nor deletes it twice.
    QPointer<docwin> m_window;
};

void TestDocwin::initTestCase()
{
    // Set before loadprefs, so on systems that honour this variable the preferences are read from
    // and written to the temporary folder.
    qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
    FontSubstitutes::install();
    Folders::setResourcesFolder(TARVO_RESOURCES_DIR);
    scriptglobals::loadprefs();
    scriptglobals::buildtagpics();
}

void TestDocwin::init()
{
    m_dialogs = std::make_unique<FakeDialogs>();
    // Every test starts with no modifier held, because clickOnTagPlacesCaretAfterIt and
    // sampleTextWithOption install their own sources.
    Keyboard::setSource([] { return Qt::KeyboardModifiers(); });
}

void TestDocwin::cleanup()
{
    if (m_window) {
        // Cleared first so close does not stop at the unsaved-changes prompt, which would ask the
        // fake dialogs for an answer that was never queued.
        m_window->script()->setModified(false);
        m_window->close();
    }
    // Windows that refused to close, as in the cancel rows of closePrompt, are deleted here;
    // deleting a null pointer does nothing.
    delete m_window;
    // Emptied because the recorders installed in promptAndSpellCheckReachTheirServices capture
    // that test's locals by reference, which are gone once it returns.
    editorservices::setprompter({});
    editorservices::setspellchecker({});
    Keyboard::setSource({});
    m_dialogs.reset();
}

docwin *TestDocwin::openwindow()
{
    // Stored before showing, so cleanup still finds the window if a later step fails.
    m_window = new docwin;
    m_window->setTitle("Untitled 1");
    m_window->show();
    m_window->activateWindow();
    // Only warned about; any test that relies on the focus fails at its own check.
    if (!QTest::qWaitForWindowActive(m_window))
        qWarning("window not active");
    return m_window;
}

QAction *TestDocwin::button(docwin *w, const QString &caption)
{
    // Matches on the caption rather than the position and returns nullptr when no action has that
    // text.
    for (QAction *a : w->mydwtb->actions()) {
        if (a->text() == caption)
            return a;
    }
    return nullptr;
}

void TestDocwin::newWindow()
{
    docwin *w = openwindow();
    QCOMPARE(w->Title(), QString("Untitled 1"));
    // A new window gives the focus to the right column, column 2, and selects it as the current
    // field.
    QVERIFY(w->WGMain->hasFocus());
    QCOMPARE(w->curcolumn, 2);
    QCOMPARE(w->curselfield.data(), static_cast<VovuRudir *>(w->WGMain));
    QCOMPARE(w->WGMain->Length(), 0);
    QCOMPARE(w->timing_dis->text(), QString());
    QVERIFY(!w->script()->isModified());
    QVERIFY(!MenuBar1::instance().item("MenuViewThumbs")->isChecked());
    // These are the defaults read in initTestCase from a configuration folder that starts out
    // empty.
    QCOMPARE(scriptglobals::defclipfolder, Folders::desktopFolder());
    QCOMPARE(scriptglobals::defscriptfolder, Folders::documentsFolder());
    QCOMPARE(scriptglobals::defwpm, 200);
}

void TestDocwin::toolbarItems_data()
{
    // position is the action's index on the toolbar. Index 8 has no row because it is the
    // separator checked in toolbarItems.
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("itemid");
    QTest::addColumn<QString>("tooltip");
    // leftshow and rightshow tell whether the item is offered when the left or the right column is
    // current; toolbarEnabling shows the effect.
    QTest::addColumn<bool>("leftshow");
    QTest::newRow("Anchor") << 0 << "Anchor" << 1 << "Anchor is speaking Live on Camera" << false;
    QTest::newRow("SOT") << 1 << "SOT" << 2 << "Sound On Tape.... Clip with actuality/sound on it."
                         << false;
    QTest::newRow("V/O") << 2 << "V/O" << 3 << "Voice Over... Anchor is speaking live over clip."
                         << false;
    // The tooltips are compared exactly, so the trailing space here is part of the expected text.
    QTest::newRow("PKG") << 3 << "PKG" << 4 << "Package... Finished self contained recorded story. "
                         << false;
    QTest::newRow("FONT") << 4 << "FONT" << 5 << "Lower third, cg, or other keyed text graphic."
                          << true;
    QTest::newRow("Graphic") << 5 << "Graphic" << 6 << "Keyed info graphic or fullscreen." << true;
    QTest::newRow("Remote") << 6 << "Remote" << 7 << "Live remote feed." << false;
    QTest::newRow("DVE") << 7 << "DVE" << 8
                         << "Digital Video Effect / Squeezeback (usually of remote reporter)"
                         << false;
    QTest::newRow("Prompt") << 9 << "Prompt" << 10 << "Prompt this script" << true;
    QTest::newRow("SpellCheck") << 10 << "SpellCheck" << 20
                                << "Spellcheck the audio protion of your script." << false;
}

void TestDocwin::toolbarItems()
{
    QFETCH(int, position);
    QFETCH(QString, caption);
    QFETCH(int, itemid);
    QFETCH(QString, tooltip);
    QFETCH(bool, leftshow);
    docwin *w = openwindow();
    const QList<QAction *> items = w->mydwtb->actions();
    // Eleven actions: eight event buttons, a separator, then Prompt and SpellCheck.
    QCOMPARE(items.size(), 11);
    QVERIFY(items.at(8)->isSeparator());
    // The cast succeeds only for QZTB items, and the separator at index 8 is not one, so no row
    // may use that position.
    auto *item = qobject_cast<QZTB *>(items.at(position));
    QVERIFY(item);
    QCOMPARE(item->text(), caption);
    QCOMPARE(item->itemid, itemid);
    QCOMPARE(item->toolTip(), tooltip);
    QCOMPARE(item->leftshow, leftshow);
    QVERIFY(item->rightshow);
    QVERIFY(!item->icon().isNull());
}

void TestDocwin::toolbarEnabling()
{
    docwin *w = openwindow();
    // Gives one token per action: the caption when it is enabled, "|" for an enabled separator and
    // "-" for anything disabled, including a disabled separator.
    const auto enabled = [w] {
        QStringList on;
        for (QAction *a : w->mydwtb->actions())
            on << (a->isEnabled() ? (a->isSeparator() ? "|" : a->text()) : "-");
        return on.join(' ');
    };
    QCOMPARE(enabled(), QString("Anchor SOT V/O PKG FONT Graphic Remote DVE | Prompt SpellCheck"));
    // Column 1 is the left column. Only the items with leftshow set stay on: FONT, Graphic and
    // Prompt, plus the separator.
    w->setcolumn(1);
    QCOMPARE(enabled(), QString("- - - - FONT Graphic - - | Prompt -"));
    QCOMPARE(w->curcolumn, 1);
    // Column 0 is no column. Only Prompt and SpellCheck stay on, and the separator is shown as "-"
    // because it is disabled too.
    w->setcolumn(0);
    QCOMPARE(enabled(), QString("- - - - - - - - - Prompt SpellCheck"));
    QCOMPARE(w->curcolumn, 0);
}

void TestDocwin::toolbarInsertsEventTags_data()
{
    // caption picks the toolbar button, and type is the text expected inside the tag's <type>
    // element. Anchor gives ANCHOR, and Graphic gives BOX.
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("type");
    QTest::newRow("Anchor") << "Anchor"
                            << "ANCHOR";
    QTest::newRow("SOT") << "SOT"
                         << "SOT";
    QTest::newRow("V/O") << "V/O"
                         << "V/O";
    QTest::newRow("PKG") << "PKG"
                         << "PKG";
    QTest::newRow("FONT in the right column") << "FONT"
                                              << "FONT";
    QTest::newRow("Graphic in the right column") << "Graphic"
                                                 << "BOX";
    QTest::newRow("Remote") << "Remote"
                            << "REMOTE";
    QTest::newRow("DVE") << "DVE"
                         << "DVE";
}

void TestDocwin::toolbarInsertsEventTags()
{
    QFETCH(QString, caption);
    QFETCH(QString, type);
    docwin *w = openwindow();
    // Typing first means the tag goes into text that is not empty, and the check below expects
    // exactly one object to result.
    QTest::keyClicks(w->WGMain, "Hello world");
    button(w, caption)->trigger();
    QCOMPARE(w->WGMain->GetObjectCount(), 1);
    QVERIFY(w->WGMain->GetObject(0).Attribute().contains("<type>" + type + "</type>"));
    QVERIFY(w->WGMain->hasFocus()); // a toolbar click leaves the focus where it was
    // Inserting a tag counts as a change to the script.
    QVERIFY(w->script()->isModified());
}

void TestDocwin::promptAndSpellCheckReachTheirServices_data()
{
    QTest::addColumn<bool>("focused");
    QTest::newRow("from the right column") << true;
    // As when a dialog has just closed: the commands on the whole window
    // still answer a click.
    QTest::newRow("with no column focused") << false;
}

void TestDocwin::promptAndSpellCheckReachTheirServices()
{
    QFETCH(bool, focused);
    docwin *w = openwindow();
    QStringList prompted;
    QList<docwin *> checked;
    // Both services are replaced by recorders: the prompter receives the script as XML, and the
    // spell checker receives the window.
    editorservices::setprompter([&](const QString &xml) { prompted << xml; });
    editorservices::setspellchecker([&](docwin *window) { checked << window; });
    QTest::keyClicks(w->WGMain, "Read this");
    if (!focused) {
        // Clearing the focus makes column 0 current. toolbarEnabling shows that Prompt and
        // SpellCheck stay enabled there.
        w->WGMain->clearFocus();
        QCOMPARE(w->curcolumn, 0);
    }
    // Real mouse clicks on the tool buttons go through the buttons' enabled state, which trigger()
    // would bypass.
    for (const char *caption : {"Prompt", "SpellCheck"})
        QTest::mouseClick(w->mydwtb->widgetForAction(button(w, caption)), Qt::LeftButton);
    QCOMPARE(prompted.size(), 1);
    // The typed text reaches the prompter inside the tarvotext and text elements.
    QVERIFY(prompted.first().contains("<tarvotext><text>Read this</text></tarvotext>"));
    QCOMPARE(checked, QList<docwin *>{w});
    // Menu enabling is recomputed after both commands have run, and Print must still be on.
    MenuHandlers::instance().EnableMenuItems();
    QVERIFY(MenuBar1::instance().item("menuprint")->isEnabled());
}

// The title carries Qt's mark for unsaved changes, which the window system
// shows while the script has any.
void TestDocwin::titleMarksUnsavedChanges()
{
    docwin *w = openwindow();
    // The title ends in Qt's "[*]" placeholder, while Title() returns it without the placeholder.
    QCOMPARE(w->windowTitle(), QString("Untitled 1[*]"));
    QCOMPARE(w->Title(), QString("Untitled 1"));
    QVERIFY(!w->isWindowModified());
    QTest::keyClicks(w->WGMain, "news");
    QVERIFY(w->script()->isModified());
    QVERIFY(w->isWindowModified());
    // Clearing the script's flag also clears the window's, so the window follows the script both
    // ways.
    w->script()->setModified(false);
    QVERIFY(!w->isWindowModified());
}

void TestDocwin::typingUpdatesTimingLine()
{
    docwin *w = openwindow();
    // At 100 words a minute, three words take 1.8 seconds, shown as 00:02. With no clips the video
    // duration is blank, and the estimated total equals the read time.
    scriptglobals::wpm = 100;
    QTest::keyClicks(w->WGMain, "one two three");
    QVERIFY(w->script()->isModified());
    QCOMPARE(w->wordcount, 3);
    QCOMPARE(
        w->timing_dis->text(),
        QString("Words:3     Readtime:00:02 @ 100 WPM     Video Duration:      Est Total:00:02"));
    // The words-per-minute value is global, so the default of 200 is put back for the tests that
    // follow.
    scriptglobals::wpm = 200;
}

void TestDocwin::keys()
{
    docwin *w = openwindow();
    QTest::keyClicks(w->WGMain, "ab");
    // Tab and keypad Enter add nothing to the text. Return and Shift+Return each add one newline,
    // giving "ab\n\n".
    QTest::keyClick(w->WGMain, Qt::Key_Tab);
    QTest::keyClick(w->WGMain, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(w->WGMain->Text(), QString("ab"));
    QTest::keyClick(w->WGMain, Qt::Key_Return);
    QTest::keyClick(w->WGMain, Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(w->WGMain->Text(), QString("ab\n\n"));
}

void TestDocwin::contextualMenuInsertsTags_data()
{
    // row indexes the menu, whose order differs from the toolbar's: Package is 3, Font is 4 and
    // Graphic is 5.
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("type");
    QTest::newRow("Package is PKG") << 3 << "PKG";
    QTest::newRow("Graphic is BOX") << 5 << "BOX";
    QTest::newRow("Font is FONT") << 4 << "FONT";
}

void TestDocwin::contextualMenuInsertsTags()
{
    QFETCH(int, row);
    QFETCH(QString, type);
    docwin *w = openwindow();
    QMenu menu;
    // Asks the window to build the contextual menu for point (0, 0); it returns true once the menu
    // has items.
    QVERIFY(w->WGMain_ConstructContextualMenu(&menu, 0, 0));
    QStringList texts;
    for (QAction *a : menu.actions())
        texts << a->text() + "=" + a->objectName();
    // The object names Font and Box differ in case and spelling from the record kinds FONT and BOX
    // checked below.
    QCOMPARE(texts, QStringList({"Anchor=Anchor", "V/O=V/O", "SOT=SOT", "Package=PKG", "Font=Font",
                                 "Graphic=Box", "Remote=Remote", "DVE=DVE"}));
    // Choosing the item returns false here, yet the tag is inserted.
    QVERIFY(!w->WGMain_ContextualMenuAction(menu.actions().at(row)));
    QCOMPARE(w->WGMain->GetObjectCount(), 1);
    const QString record = w->WGMain->GetObject(0).Attribute();
    // The record is parsed and its kind read through scriptformat, rather than by searching its
    // text.
    QCOMPARE(scriptformat::recordkind(XmlDocument::parse(record).documentElement()), type);
}

void TestDocwin::clickOnTagPlacesCaretAfterIt()
{
    docwin *w = openwindow();
    // Inserts a FONT tag at the start of the empty right column, so the tag is character 0.
    scriptglobals::doinsertr(w, "FONT", w->WGMain, QString());
    // One pixel right of and five pixels below character 0's origin, which is inside the tag.
    const QPoint at = w->WGMain->CharPosToXY(0) + QPoint(1, 5);
    QTest::mouseClick(w->WGMain->viewport(), Qt::LeftButton, {}, at);
    // A click on the tag puts the caret after it, at 1, with nothing selected.
    QCOMPARE(w->WGMain->SelStart(), 1);
    QCOMPARE(w->WGMain->SelLength(), 0);
    // Shift comes from the Keyboard source and not from the mouse event, whose modifiers are
    // empty. The shift-click then extends the selection over the tag, giving a length of 1.
    Keyboard::setSource([] { return Qt::KeyboardModifiers(Qt::ShiftModifier); });
    QTest::mouseClick(w->WGMain->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(w->WGMain->SelLength(), 1);
}

void TestDocwin::splitterGeometry()
{
    docwin *w = openwindow();
    columnsplitter *splitter = w->WindowSplitter1;
    // Setting the position in code does not call the window's handler, so the handler is called by
    // hand next.
    splitter->setLeft(101);
    w->WindowSplitter1_SplitterMoved(101, 1);
    QCOMPARE(splitter->Left(), 101);
    // With the splitter at 101, the right column starts 15 further at 116, the handle sits at 101,
    // and the left field width is 101 - 15 = 86.
    QCOMPARE(w->WGMain->x(), 116);
    QCOMPARE(splitter->handle(1)->x() + 6, 107);
    QCOMPARE(w->mylfieldw, 86);
    QCOMPARE(w->WGMain->x() + w->WGMain->width(), splitter->width());

    splitter->setLeft(40); // the left column keeps its minimum
    // 40 is below the left column's minimum, so the position comes back as 100.
    QCOMPARE(splitter->Left(), 100);

    const int left = splitter->Left();
    w->resize(w->width() + 200, w->height());
    QCoreApplication::processEvents();
    QCOMPARE(splitter->Left(), left); // a wider window widens the right column only
    QCOMPARE(w->WGMain->x() + w->WGMain->width(), splitter->width());
    const int wgleft = left + 15;
    // Each button sits 30 to the left of the middle of its column. With Left at 100, wgleft is
    // 115, and the first button's x is qRound(57.5 - 30) = 28.
    QCOMPARE(w->BevelButton1->x(), qRound(wgleft / 2.0 - 30));
    QCOMPARE(w->BevelButton2->x(), qRound(wgleft - 30 + w->WGMain->width() / 2.0));
}

// Qt's layout of a text edit stops answering once the text is laid out
// taller than one of its pages, 8,388,607 pixels. The most text a script
// may have, in the largest font the preferences allow, stays lower than
// that however far the splitter is dragged and however narrow the window.
void TestDocwin::narrowestColumnLaysOut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("pasted"); // else opened
    // The sentence is 40 characters long, so repeating it maxCharacters / 40 times fills the
    // script to the limit, rounded down to a multiple of 40.
    const QString words = QStringLiteral("The council voted to reopen the bridge. ")
                              .repeated(TextLimits::maxCharacters / 40);
    QTest::newRow("words") << words << false;
    // Each as wide as the font's size, and a place to break a line after each.
    QTest::newRow("wide characters")
        << QStringLiteral("\u6f22").repeated(TextLimits::maxCharacters) << false;
    QTest::newRow("words pasted") << words << true;
}

void TestDocwin::narrowestColumnLaysOut()
{
    QFETCH(QString, text);
    QFETCH(bool, pasted);
    constexpr int pagetall = 8388607;
    const int fontsize = scriptglobals::deffontsize;
    // The default font is set before the window opens so the text is laid out in it. The guard
    // puts the old size back even when a check returns early.
    scriptglobals::deffontsize = 96;
    const auto restore = qScopeGuard([fontsize] { scriptglobals::deffontsize = fontsize; });
    if (pasted) {
        openwindow();
        QGuiApplication::clipboard()->setText(text);
        m_window->WGMain->Paste();
        // The paste adds 399 characters beyond the clipboard's text, one between each pair of the
        // 400 pieces.
        QCOMPARE(m_window->WGMain->Length(), text.size() + 399); // broken into 400
    } else {
        const QString path = m_dir.filePath("long.tsc");
        // A script file holding only the text is written and opened. loadscript does not return
        // the new window, so it is looked up among the top-level widgets, and the last docwin
        // found is kept.
        TestFiles::write(
            path, (scriptformat::head + scriptformat::textrun(text) + scriptformat::tail).toUtf8());
        scriptglobals::loadscript(path);
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (auto *opened = qobject_cast<docwin *>(window))
                m_window = opened;
        }
    }
    QVERIFY(m_window);
    docwin *w = m_window;
    QTextDocument *document = w->WGMain->document();

    // The handle dragged to the window's right edge.
    QSplitterHandle *handle = w->WindowSplitter1->handle(1);
    const QPoint grip = handle->rect().center();
    // Press, move and release on the handle. The move event is built by hand so that it carries
    // the held left button, and it aims a full window width to the right, beyond the window's
    // edge.
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(w->width(), 0)),
                     handle->mapToGlobal(QPointF(grip + QPoint(w->width(), 0))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(w->width(), 0));
    // The drag stops once the right column reaches its minimum width.
    QCOMPARE(w->WGMain->width(), w->WGMain->minimumWidth());
    QVERIFY(document->documentLayout()->documentSize().height() < pagetall);

    // The window as narrow as it goes.
    w->resize(1, w->height());
    QCoreApplication::processEvents();
    QCOMPARE(w->WGMain->width(), w->WGMain->minimumWidth());
    QVERIFY(document->documentLayout()->documentSize().height() < pagetall);
}

// The form is white behind the timing line, the captions, the left column
// and the strip below the columns; the timing line stays blue on it, and
// the line under the captions grey.
void TestDocwin::formIsWhite()
{
    docwin *w = openwindow();
    QWidget *form = w->centralWidget();
    // Samples a rendered grab of the form near its top left, inside the left column, and in the
    // middle of the strip at the bottom.
    const QImage shown = form->grab().toImage();
    for (const QPoint at :
         {QPoint(2, 30), QPoint(20, 120), QPoint(form->width() / 2, form->height() - 4)})
        QCOMPARE(shown.pixelColor(at), QColor(Qt::white));
    const auto drawnin = [](const QWidget *widget) {
        // Reads the colour each widget draws its text or line in from its palette's foreground
        // role.
        return widget->palette().color(widget->foregroundRole());
    };
    QCOMPARE(drawnin(w->timing_dis), QColor(0x40, 0x5e, 0x99));
    QCOMPARE(drawnin(w->Separator2), QColor(0xa0, 0xa0, 0xa0));
    // The separator's colour is also checked on screen, at its own y in the middle of the form.
    QCOMPARE(shown.pixelColor(form->width() / 2, w->Separator2->y()), QColor(0xa0, 0xa0, 0xa0));
}

void TestDocwin::leftFieldsFollowTags()
{
    docwin *w = openwindow();
    QTest::keyClicks(w->WGMain, "Line one");
    // Each tag is added after the text typed before it, so field 0 belongs to the V/O tag and
    // field 1 to the Anchor tag.
    button(w, "V/O")->trigger();
    QTest::keyClicks(w->WGMain, "Line two");
    button(w, "Anchor")->trigger();
    QCOMPARE(w->mylfields().size(), 2);
    for (int i = 0; i < 2; ++i) {
        leftfield *field = w->mylfields().at(i);
        QVERIFY(field->isVisible());
        QCOMPARE(field->x(), 10);
        // The same width as mylfieldw in splitterGeometry: the splitter position minus 15.
        QCOMPARE(field->width(), w->WindowSplitter1->Left() - 15);
        QCOMPARE(field->parentwgobj, w->WGMain->GetObject(i));
        QVERIFY(field->height() > 30);
    }
    // The second field starts no higher than the first field's bottom, less the font size, plus
    // 30.
    QVERIFY(w->mylfields().at(1)->y() >= w->mylfields().at(0)->y() +
                                             w->mylfields().at(0)->height() -
                                             scriptglobals::deffontsize + 30);
    // Deleting the tags hides the fields but keeps them for reuse.
    w->WGMain->SelectAll();
    QTest::keyClick(w->WGMain, Qt::Key_Delete);
    QCOMPARE(w->mylfields().size(), 2);
    QVERIFY(!w->mylfields().at(0)->isVisible());
}

void TestDocwin::leftFieldNotesReachTheTag()
{
    docwin *w = openwindow();
    button(w, "V/O")->trigger();
    QCOMPARE(w->mylfields().size(), 1);
    leftfield *field = w->mylfields().first();
    // Focusing a field makes the left column current and sets leftactive.
    field->setFocus(Qt::MouseFocusReason);
    QVERIFY(field->hasFocus());
    QCOMPARE(w->curcolumn, 1);
    QVERIFY(w->leftactive);
    // The caret is moved to the end so the typed text is appended.
    field->setSelStart(field->Length());
    QTest::keyClicks(field, "Note & <b>");
    // The notes are stored in the tag at once, with the ampersand and angle brackets escaped in
    // its XML.
    QVERIFY(w->WGMain->GetObject(0).Attribute().endsWith(
        "<tarvotext><text>Note &amp; &lt;b&gt;</text></tarvotext></tarvoobj>"));
    w->WGMain->setFocus(Qt::MouseFocusReason);
    QVERIFY(!w->leftactive);

    // Typed notes are in the tag at once, so saving while the field still has
    // the focus saves them.
    field->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(field, "!");
    const QString path = m_dir.filePath("notes.tsc");
    // Queued before saving, because the script has no file yet and the save asks for a path.
    m_dialogs->fileAnswers.enqueue(path);
    QVERIFY(scriptglobals::savefile(w));
    QVERIFY(TestFiles::read(path).contains("<text>Note &amp; &lt;b&gt;!</text>"));
}

void TestDocwin::viewThumbsToggles_data()
{
    QTest::addColumn<bool>("fieldfocused");
    QTest::newRow("right column focused") << false;
    QTest::newRow("left field focused") << true;
}

// The field being typed in is drawn in the new view too, its notes and caret
// as they were.
void TestDocwin::viewThumbsToggles()
{
    QFETCH(bool, fieldfocused);
    docwin *w = openwindow();
    QAction *thumbs = MenuBar1::instance().item("MenuViewThumbs");
    button(w, "V/O")->trigger();
    leftfield *field = w->mylfields().first();
    // In the focused row, the caret is set two characters before the end, so a caret reset to the
    // end would be caught.
    if (fieldfocused) {
        field->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(field, "wide");
        field->setSelStart(field->Length() - 2);
    }
    const QString notes = field->Text();
    const int caret = field->SelStart();
    const int normal = field->height();
    // The action returns false, switches the view to thumbnails and checks the menu item.
    QVERIFY(!w->_MenuViewThumbs_Action());
    QCOMPARE(w->viewtype, ViewType::Thumbnails);
    QVERIFY(thumbs->isChecked());
    // The same field object is kept, not rebuilt, which is why its text, caret and focus survive
    // the switch.
    QCOMPARE(w->mylfields().first(), field);
    QVERIFY(field->height() > normal); // the box now leaves room for a picture
    QCOMPARE(field->Text(), notes);
    QCOMPARE(field->SelStart(), caret);
    QCOMPARE(field->hasFocus(), fieldfocused);
    // A second call switches back, and the field returns to its normal height.
    w->_MenuViewThumbs_Action();
    QCOMPARE(w->viewtype, ViewType::Normal);
    QVERIFY(!thumbs->isChecked());
    QCOMPARE(field->height(), normal);
    QCOMPARE(field->SelStart(), caret);
}

void TestDocwin::closePrompt_data()
{
    // answer is -1 when no prompt is expected. In that case nothing is queued and no message may
    // appear.
    QTest::addColumn<bool>("dirty");
    QTest::addColumn<bool>("hasfile");
    QTest::addColumn<int>("answer"); // 0 Save, 1 Don't Save, 2 Cancel
    QTest::addColumn<QString>("saveas");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("written");
    QTest::newRow("unchanged closes without asking") << false << false << -1 << "" << true << false;
    QTest::newRow("don't save") << true << false << 1 << "" << true << false;
    QTest::newRow("cancel keeps it open") << true << false << 2 << "" << false << false;
    QTest::newRow("save with a file") << true << true << 0 << "" << true << true;
    QTest::newRow("save as") << true << false << 0 << "new.tsc" << true << true;
    // No path is queued for the save dialog, so the save is cancelled and the window must stay
    // open, still modified.
    QTest::newRow("save as cancelled keeps it open") << true << false << 0 << "" << false << false;
}

void TestDocwin::closePrompt()
{
    QFETCH(bool, dirty);
    QFETCH(bool, hasfile);
    QFETCH(int, answer);
    QFETCH(QString, saveas);
    QFETCH(bool, closes);
    QFETCH(bool, written);
    docwin *w = openwindow();
    QTest::keyClicks(w->WGMain, "Some words");
    // Overrides the flag set by typing, so the "unchanged" row closes clean even though it has
    // text.
    w->script()->setModified(dirty);
    // Named after the data row, so rows never share a file, and removed at the end.
    const QString file = m_dir.filePath(QTest::currentDataTag() + QString(".tsc"));
    if (hasfile)
        w->script()->setFilePath(file);
    if (answer >= 0)
        m_dialogs->buttonAnswers.enqueue(answer);
    if (!saveas.isEmpty())
        m_dialogs->fileAnswers.enqueue(m_dir.filePath(saveas));
    // close() returns whether the window actually closed.
    QCOMPARE(w->close(), closes);
    QCOMPARE(m_dialogs->messages.size(), answer >= 0 ? 1 : 0);
    if (answer >= 0) {
        QCOMPARE(m_dialogs->messages.first().message,
                 QString("This document has had changes made to it since it was last saved. Do "
                         "you wish to save it?."));
        QCOMPARE(m_dialogs->messages.first().buttons,
                 QStringList({"Save", "Don't Save", "Cancel"}));
    }
    // When a save-as path is given, it is the file that must, or must not, exist; otherwise it is
    // the script's own path.
    const QString target = saveas.isEmpty() ? file : m_dir.filePath(saveas);
    QCOMPARE(QFile::exists(target), written);
    if (!closes)
        QVERIFY(w->script()->isModified());
    QFile::remove(target);
}

void TestDocwin::sampleTextWithOption()
{
    // Set before the window opens, because Alt is looked for while the window is being created.
    // With Alt held, the window opens with sample text: 17 lines, one of them blank, and already
    // modified.
    Keyboard::setSource([] { return Qt::KeyboardModifiers(Qt::AltModifier); });
    docwin *w = openwindow();
    QVERIFY(w->script()->isModified());
    const QStringList lines = w->WGMain->Text().split('\n');
    QCOMPARE(lines.size(), 17);
    QCOMPARE(lines.count(QString()), 1);
    QVERIFY(w->wordcount > 0);
}

void TestDocwin::deletingAWindowWithTheFocus_data()
{
    QTest::addColumn<bool>("inleftfield");
    QTest::newRow("right column") << false;
    QTest::newRow("left field") << true;
}

// Taking the widgets down moves the focus after the window's own members are
// gone; no handler may reach them then.
void TestDocwin::deletingAWindowWithTheFocus()
{
    QFETCH(bool, inleftfield);
    docwin *w = openwindow();
    button(w, "V/O")->trigger();
    // The field's loss of the focus reaches the window while it is still whole.
    bool leftactive = false;
    leftfield *field = w->mylfields().first();
    connect(field, &leftfield::focuslost, this, [&] { leftactive = w->leftactive; });
    if (inleftfield) {
        field->setFocus(Qt::MouseFocusReason);
        // In the left-field row this starts true, so it turns false only if focuslost arrives and
        // finds leftactive cleared.
        leftactive = w->leftactive;
    }
    // Deleting the window nulls m_window, so cleanup skips it.
    delete w;
    QVERIFY(!leftactive);
}

QTEST_MAIN(TestDocwin)
#include "tst_docwin.moc"
