#include "editor/columnsplitter.h"
#include "editor/docwin.h"
#include "editor/qzwg.h"
#include "editor/scriptfiles.h"
#include "foundation/scriptglobals.h"
#include "platform/folders.h"
#include "platform/fontsubstitutes.h"
#include "platform/keyboard.h"
#include "script/tagpictures.h"
#include "support/fakedialogs.h"
#include "support/leftcolumncheck.h"
#include "support/scriptbits.h"
#include "support/scriptwindows.h"
#include "support/testfiles.h"
#include "textcontrol/vovurudirinsert.h"
#include "videocolumn/leftfield.h"
#include "windowing/menubar1.h"
#include "windowing/windowlist.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMap>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QWheelEvent>
#include <algorithm>
#include <functional>
#include <limits>

namespace {

const QString vo = QStringLiteral("<tarvoobj><type>V/O</type><clip><name>harbour.mov</name>"
                                  "<duration>0:12</duration></clip></tarvoobj>");
const QString font = QStringLiteral("<tarvoobj><type>FONT</type><time>0:05</time></tarvoobj>");

// A display line of a field, as its own layout places it.
struct ShownLine {
    qreal top = 0;
    qreal baseline = 0;
    qreal height = 0;
    int box = 0; // the height of the event box on the line; 0 on a text line
    int length = 0;
};

QList<ShownLine> shownlines(const leftfield &field)
{
    QList<ShownLine> lines;
    const QTextDocument *document = field.document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const qreal blocktop = document->documentLayout()->blockBoundingRect(block).top();
        const QTextLayout *layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            ShownLine shown{blocktop + line.y(), blocktop + line.y() + line.ascent(), line.height(),
                            0, line.textLength()};
            for (int at = line.textStart(); at < line.textStart() + line.textLength(); ++at) {
                const VovuRudirObject box = field.ObjectAtOffset(block.position() + at);
                if (!box.isNull())
                    shown.box = qMax(shown.box, box.Picture().height());
            }
            lines.append(shown);
        }
    }
    return lines;
}

QString scriptfile(const QString &body)
{
    return scriptformat::head + body + scriptformat::tail;
}

} // namespace

// The left column of a real window as the user meets it: after opening and
// pasting, while fields move from tag to tag, and at the end of the script.
class TestLeftColumn : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void openShowsEveryEventBox();
    void pasteShowsEveryEventBox();
    void strayNodesEndNothing();
    void undoOfALongPasteRedrawsTheField_data();
    void undoOfALongPasteRedrawsTheField();
    void notesWithoutEventsSurviveReopening();
    void tagWithoutEventsDrawsTheSameAfterReopening_data();
    void tagWithoutEventsDrawsTheSameAfterReopening();
    void unknownEventIsKept();
    void changedRecordMarksTheScript();
    void hugeDurationsShowClamped();
    void dialogsEditKeepsTheFieldsCaret();
    void textBeforeABoxKeepsItsLineSpacing_data();
    void textBeforeABoxKeepsItsLineSpacing();
    void lastFieldCanBeScrolledIntoView_data();
    void lastFieldCanBeScrolledIntoView();
    void growingFieldPushesOnlyTheFieldsBelow();
    void scrollingPlacesAsAFreshPass();
    void editingPlacesAsAFreshPass();
    void movingTheSplitterPlacesAsAFreshPass();
    void fieldsFollowTheirTagsAtOnce_data();
    void fieldsFollowTheirTagsAtOnce();
    void notesTallerThanTheColumnAreSeenToTheEnd();
    void jumpsKeepFieldsBesideTheirTags();
    void fieldsStayBesideTheirStoriesDownALongScript();
    void fieldsInViewBelongToTagsInView_data();
    void fieldsInViewBelongToTagsInView();
    void focusedFieldKeepsItsTag();
    void undoBringsTheFocusedFieldIntoView_data();
    void undoBringsTheFocusedFieldIntoView();
    void movingTheCaretEndsTheTypingStep_data();
    void movingTheCaretEndsTheTypingStep();
    void pastingAWholeScriptKeepsFewFields();
    void windowKeepsItsFontAfterPreferencesChange();

private:
    docwin *open(const QString &body);
    // The same, once the window has the keyboard.
    docwin *activeopen(const QString &body);
    // The visible fields with their texts: one line per field.
    static QStringList shown(const docwin *window);
    // Groups of tags close together, with tall fields that reach far below
    // their tags, between stretches of plain text; all the text laid out.
    docwin *opengroups();
    // The visible fields' tags and places: one line per field.
    static QStringList placed(const docwin *window);
    // An edit at the top, so the next pass walks every tag from the start.
    static void passafresh(docwin *window);
    // A script far longer than the window, as it opens: Qt has laid out
    // only what it showed.
    docwin *openlong(int groups);
    ScriptWindows m_windows;
};

void TestLeftColumn::initTestCase()
{
    m_windows.setUp();
}

void TestLeftColumn::init()
{
    m_windows.begin();
}

void TestLeftColumn::cleanup()
{
    m_windows.end();
}

docwin *TestLeftColumn::open(const QString &body)
{
    return m_windows.open(body);
}

docwin *TestLeftColumn::activeopen(const QString &body)
{
    docwin *window = open(body);
    if (!window || !QTest::qWaitForWindowActive(window))
        return nullptr;
    return window;
}

QStringList TestLeftColumn::shown(const docwin *window)
{
    QStringList fields;
    for (const leftfield *field : window->mylfields()) {
        if (field->isVisible())
            fields << QString::number(field->GetObjectCount()) + QLatin1Char(' ') +
                          field->Text().remove(QChar::ObjectReplacementCharacter);
    }
    return fields;
}

void TestLeftColumn::openShowsEveryEventBox()
{
    // Checked before the event loop runs: the window shows its boxes as it appears.
    docwin *w = open(run("Good evening.") + tag(vo) + run("The bridge opened.") +
                     tag(run("wide shot") + font) + tag(run("only a note")));
    QVERIFY(w && w->isVisible());
    QCOMPARE(shown(w), QStringList({"1 ", "1 wide shot", "0 only a note"}));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(w->mylfields().at(i)->parentwgobj, w->WGMain->GetObject(i));
    QVERIFY(!w->script()->isModified());
}

void TestLeftColumn::pasteShowsEveryEventBox()
{
    auto *w = new docwin;
    m_windows.keep(w);
    WindowList::show(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    // The paste ends with an event tag: no text after it runs the layout pass.
    QGuiApplication::clipboard()->setText(clip(run("Hello") + tag(vo) + tag(font)));
    w->WGMain->setFocus(Qt::OtherFocusReason);
    w->_EditPaste_Action();
    QCOMPARE(w->WGMain->GetObjectCount(), 2);
    QCOMPARE(shown(w), QStringList({"1 ", "1 "}));
}

void TestLeftColumn::strayNodesEndNothing()
{
    const QString stray = QStringLiteral("<tarvoobj>stray") + vo +
                          QStringLiteral("<![CDATA[more]]><!-- note --></tarvoobj>");
    docwin *w = activeopen(run("Hello") + stray);
    QVERIFY(w);
    QCOMPARE(shown(w), QStringList({"1 "}));

    QGuiApplication::clipboard()->setText(clip(stray));
    w->WGMain->setFocus(Qt::OtherFocusReason);
    w->WGMain->setSelStart(w->WGMain->Length());
    w->_EditPaste_Action();
    QCOMPARE(shown(w), QStringList({"1 ", "1 "}));
    QVERIFY(m_windows.dialogs().boxes.isEmpty());
}

void TestLeftColumn::undoOfALongPasteRedrawsTheField_data()
{
    QTest::addColumn<QString>("note");
    QTest::newRow("wrapped words") << QString("word ").repeated(3000);
    QTest::newRow("spaces hanging at a line end") << "x" + QString(20000, QLatin1Char(' ')) + "y";
}

// Undo gives the focused field its short record back while it still shows a
// long paragraph, whose lines the rebuild must not measure its new text by.
void TestLeftColumn::undoOfALongPasteRedrawsTheField()
{
    QFETCH(QString, note);
    docwin *w = activeopen(run("Hello") + tag(font));
    QVERIFY(w);
    leftfield *field = w->mylfields().value(0);
    QVERIFY(field);
    field->setFocus(Qt::MouseFocusReason);
    field->setSelStart(0);
    QGuiApplication::clipboard()->setText(note);
    w->_EditPaste_Action();
    // The paste is whole, its paragraph broken with line ends.
    QString pasted = field->Text();
    QVERIFY(pasted.count(QLatin1Char('\n')) > 0);
    QCOMPARE(pasted.remove(QLatin1Char('\n')), note + QChar(QChar::ObjectReplacementCharacter));
    w->_EditUndo_Action();
    QCOMPARE(field->Text(), QString(QChar::ObjectReplacementCharacter));
    QCOMPARE(w->WGMain->GetObject(0).Attribute(), tag(font));
}

void TestLeftColumn::notesWithoutEventsSurviveReopening()
{
    docwin *w = activeopen(run("Hello") + tag(vo) + run("World"));
    QVERIFY(w);
    leftfield *field = w->mylfields().value(0);
    QVERIFY(field);
    field->setFocus(Qt::MouseFocusReason);
    field->setSelStart(field->Length());
    QTest::keyClicks(field, "close on the bridge");
    field->setSelStart(0);
    QTest::keyClick(field, Qt::Key_Delete); // the V/O box
    w->WGMain->setFocus(Qt::MouseFocusReason);
    QCOMPARE(w->WGMain->GetObject(0).Attribute(), tag(run("close on the bridge")));
    const QString path = w->filepath();
    QVERIFY(scriptglobals::savefile(w));
    w->close();

    scriptglobals::loadscript(path);
    auto *again = qobject_cast<docwin *>(WindowList::instance().front());
    QVERIFY(again && again != w);
    m_windows.keep(again);
    QCOMPARE(again->WGMain->Text(), QStringLiteral("Hello\n\uFFFC\nWorld"));
    QCOMPARE(shown(again), QStringList({"0 close on the bridge"}));
}

void TestLeftColumn::tagWithoutEventsDrawsTheSameAfterReopening_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("centred");
    const QString sot = QStringLiteral("<tarvoobj><type>SOT</type></tarvoobj>");
    // A centred event's tag keeps its centred line of its own; a FONT's
    // stays within its line.
    QTest::newRow("V/O") << run("Hello") + tag(run("note") + vo) + run("World") << true;
    QTest::newRow("SOT") << run("Hello") + tag(run("note") + sot) + run("World") << true;
    QTest::newRow("V/O first in the text") << tag(run("note") + vo) + run("World") << true;
    QTest::newRow("FONT within a line")
        << run("Hello ") + tag(run("note") + font) + run(" World") << false;
    // A tag alone on its line is read as notes alone, which centres it.
    QTest::newRow("FONT alone on its line")
        << run("Hello\n") + tag(run("note") + font) + run("\nWorld") << true;
    const QString box =
        QStringLiteral("<tarvoobj><type>BOX</type><clip><name>map.png</name></clip></tarvoobj>");
    QTest::newRow("BOX alone on its line")
        << run("Hello\n") + tag(run("note") + box) + run("\nWorld") << true;
}

// The user deletes a tag's only event box: the tag is drawn the same before
// the script is saved and after it is opened again.
void TestLeftColumn::tagWithoutEventsDrawsTheSameAfterReopening()
{
    QFETCH(QString, body);
    QFETCH(bool, centred);
    docwin *w = activeopen(body);
    QVERIFY(w);
    leftfield *field = w->mylfields().value(0);
    QVERIFY(field);
    QCOMPARE(field->GetObjectCount(), 1);
    const VovuRudirObject box = field->GetObject(0);
    const QPoint on = field->CharPosToXY(box.Offset()) - field->viewport()->pos() + QPoint(6, 6);
    // The tag's picture, then each line with its alignment.
    const auto drawing = [](const docwin *window) {
        const VovuRudirObject tagobject = window->WGMain->GetObject(0);
        QStringList lines{tagobject.Picture() == scriptglobals::tagpicture(11)
                              ? QStringLiteral("notes plate")
                              : QStringLiteral("another picture")};
        for (QTextBlock line = window->WGMain->document()->begin(); line.isValid();
             line = line.next()) {
            const Qt::Alignment alignment =
                line.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
            lines << QStringLiteral("%1: %2").arg(
                alignment == Qt::AlignHCenter ? QStringLiteral("centred") : QStringLiteral("left"),
                line.text());
        }
        return lines;
    };
    const QStringList opened = drawing(w);
    field->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(field->viewport(), Qt::LeftButton, {}, on);
    QTest::keyClick(field, Qt::Key_Delete);
    QCOMPARE(field->GetObjectCount(), 0);
    const QStringList before = drawing(w);
    QCOMPARE(before.first(), QStringLiteral("notes plate"));
    // The line's alignment comes and goes with the event, in the same step.
    QTest::keyClick(w->mylfields().value(0), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(drawing(w), opened);
    QTest::keyClick(w->mylfields().value(0), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(drawing(w), before);
    w->WGMain->setFocus(Qt::MouseFocusReason);
    const QString tagline =
        QStringLiteral("%1: %2").arg(centred ? QStringLiteral("centred") : QStringLiteral("left"),
                                     centred ? QString(QChar::ObjectReplacementCharacter)
                                             : QStringLiteral("Hello \uFFFC World"));
    QVERIFY2(before.contains(tagline), qPrintable(before.join(u'|')));
    const QString path = w->filepath();
    QVERIFY(scriptglobals::savefile(w));
    w->close();

    scriptglobals::loadscript(path);
    auto *again = qobject_cast<docwin *>(WindowList::instance().front());
    QVERIFY(again && again != w);
    m_windows.keep(again);
    QCOMPARE(drawing(again), before);
}

void TestLeftColumn::unknownEventIsKept()
{
    const QString wipe = QStringLiteral("<tarvoobj><type>WIPE</type><duration>0:02</duration>"
                                        "<note>left to right</note></tarvoobj>");
    const QString body = run("Hello") + tag(run("from a newer version") + wipe) + run("World");
    docwin *w = activeopen(body);
    QVERIFY(w);
    QCOMPARE(w->WGMain->GetObjectCount(), 1);
    QCOMPARE(shown(w), QStringList({"1 from a newer version"}));
    QCOMPARE(attributes(*w->mylfields().at(0)), QStringList{wipe});
    // Focus in and out writes nothing: only an edit changes the record.
    w->mylfields().at(0)->setFocus(Qt::MouseFocusReason);
    w->WGMain->setFocus(Qt::MouseFocusReason);
    QVERIFY(!w->script()->isModified());
    QVERIFY(scriptglobals::writefile(w));
    QCOMPARE(QString::fromUtf8(TestFiles::read(w->filepath())), scriptfile(body));
}

void TestLeftColumn::changedRecordMarksTheScript()
{
    docwin *w = open(run("Hello") + tag(vo));
    leftfield *field = w->mylfields().value(0);
    QVERIFY(field);
    QVERIFY(!w->script()->isModified());
    // What an edit dialog's OK does: a new record through the document.
    const VovuRudirObject tagobject = w->WGMain->GetObject(0);
    w->script()->setRecord(tagobject, tag(font));
    QVERIFY(w->script()->isModified());
    QVERIFY(w->isWindowModified());
    QCOMPARE(attributes(*field), QStringList{font}); // the field follows at once

    // Undo back to the state opened: the script is as saved again.
    w->WGMain->Undo();
    QVERIFY(!w->script()->isModified());
    QVERIFY(!w->isWindowModified());
    QCOMPARE(attributes(*field), QStringList{vo});
    w->WGMain->Redo();
    QVERIFY(w->script()->isModified());
    m_windows.dialogs().buttonAnswers.enqueue(2); // Cancel
    QVERIFY(w->Event_CancelClose());
    QCOMPARE(m_windows.dialogs().messages.size(), 1);
}

// An edit dialog over the window holds the keyboard while its OK changes the
// record: the field the user left for it gets the keyboard back with the
// caret where it was, so the next key goes where the user looked.
void TestLeftColumn::dialogsEditKeepsTheFieldsCaret()
{
    docwin *w = activeopen(run("Hello") + tag(run("notes ") + vo) + run("World"));
    QVERIFY(w);
    leftfield *field = w->mylfields().value(0);
    QVERIFY(field);
    const VovuRudirObject box = field->GetObject(0);
    const QPoint on = field->CharPosToXY(box.Offset()) - field->viewport()->pos() + QPoint(6, 6);
    field->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(field->viewport(), Qt::LeftButton, {}, on);
    const int caret = field->SelStart();
    QCOMPARE(caret, box.Offset() + 1); // a click on a box puts the caret after it

    QWidget dialog;
    dialog.show();
    dialog.activateWindow();
    QTRY_VERIFY(!field->hasFocus());
    w->script()->setRecord(w->WGMain->GetObject(0),
                           tag(run("notes ") + QString(vo).replace("0:12", "2:22")));
    dialog.close();
    w->activateWindow();
    QTRY_VERIFY(field->hasFocus());
    QCOMPARE(w->mylfields().value(0), field);
    QCOMPARE(field->SelStart(), caret);
    QTest::keyClicks(field, "Q");
    QCOMPARE(field->Text(), QStringLiteral("notes \uFFFCQ"));
}

void TestLeftColumn::textBeforeABoxKeepsItsLineSpacing_data()
{
    QTest::addColumn<QString>("items");
    const QString lines = run("the first line of the note\nthe second line\nthe third line");
    const QString wrapped = run("a note long enough to wrap over several lines of the left "
                                "field before the box that follows it");
    const QList<std::pair<const char *, QString>> boxes = {
        {"V/O", vo},
        {"SOT", QStringLiteral("<tarvoobj><type>SOT</type><clip><name>mayor.mov</name>"
                               "<duration>0:20</duration></clip></tarvoobj>")},
        {"PKG", QStringLiteral("<tarvoobj><type>PKG</type><clip><name>floods.mov</name>"
                               "<duration>1:40</duration></clip></tarvoobj>")},
        {"FONT", font},
        {"FONT with lines", QStringLiteral("<tarvoobj><type>FONT</type><time>0:05</time>"
                                           "<field><text>Kim Lee</text></field>"
                                           "<field><text>Reporter</text></field></tarvoobj>")},
        {"GRAPHIC", QStringLiteral("<tarvoobj><type>BOX</type><clip><name>map.png</name>"
                                   "<graphictype>Box Left</graphictype>"
                                   "<starttime>0:02</starttime></clip></tarvoobj>")},
        {"REMOTE", QStringLiteral("<tarvoobj><type>REMOTE</type><duration>0:30</duration>"
                                  "<remotelabel>R1</remotelabel><note>live from the bridge</note>"
                                  "</tarvoobj>")},
        {"DVE", QStringLiteral("<tarvoobj><type>DVE</type><duration>0:10</duration>"
                               "<dvelabel>D1</dvelabel><note>split screen</note></tarvoobj>")},
        {"ANCHOR", QStringLiteral("<tarvoobj><type>ANCHOR</type><duration>0:15</duration>"
                                  "<anchorlabel>A1</anchorlabel><anchorname>Kim</anchorname>"
                                  "<note>intro</note></tarvoobj>")},
    };
    for (const auto &[kind, box] : boxes) {
        QTest::addRow("three lines before %s", kind) << QString(lines + box);
        QTest::addRow("wrapped note before %s", kind) << QString(wrapped + box);
    }
    QTest::newRow("box on the line after the note") << QString(wrapped + run("\n") + vo);
    QTest::newRow("box first, then the note") << QString(vo + wrapped);
}

// The lines of a note stand one line spacing apart, their text on the same
// baseline within the line, the last one before a box too; a box's line is
// as tall as its picture, which stands on its baseline.
void TestLeftColumn::textBeforeABoxKeepsItsLineSpacing()
{
    QFETCH(QString, items);
    docwin *w = open(run("Hello") + tag(items));
    leftfield *field = w ? w->mylfields().value(0) : nullptr;
    QVERIFY(field);
    const QList<ShownLine> lines = shownlines(*field);
    const auto text = std::find_if(lines.cbegin(), lines.cend(),
                                   [](const ShownLine &line) { return line.box == 0; });
    QVERIFY(text != lines.cend());
    const qreal spacing = text->height;
    const qreal ascent = text->baseline - text->top;
    QVERIFY(std::count_if(lines.cbegin(), lines.cend(),
                          [](const ShownLine &line) { return line.box == 0; }) >= 3);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const ShownLine &line = lines.at(i);
        const QByteArray where = "line " + QByteArray::number(i);
        if (line.box) {
            // No words share the box's line, where they would stand on its baseline.
            QVERIFY2(line.length == 1, where.constData());
            QVERIFY2(line.height >= line.box, where.constData());
            QVERIFY2(qFuzzyCompare(line.baseline - line.top, qreal(line.box)), where.constData());
        } else {
            QVERIFY2(qFuzzyCompare(line.height, spacing), where.constData());
            QVERIFY2(qFuzzyCompare(line.baseline - line.top, ascent), where.constData());
        }
        if (i == 0 || lines.at(i - 1).box)
            continue;
        // Below a text line, the next line, text or box, starts one spacing lower.
        const ShownLine &above = lines.at(i - 1);
        QVERIFY2(qFuzzyCompare(line.top - above.top, spacing), where.constData());
        if (!line.box)
            QVERIFY2(qFuzzyCompare(line.baseline - above.baseline, spacing), where.constData());
    }
}

void TestLeftColumn::hugeDurationsShowClamped()
{
    const QString sot = QStringLiteral("<tarvoobj><type>SOT</type><clip><seconds>2000000000"
                                       "</seconds></clip></tarvoobj>");
    docwin *w = open(run("Hello") + tag(sot) + tag(sot));
    QCOMPARE(w->videosecs, 2147483647);
    QCOMPARE(w->totalsec, 2147483647);
    QVERIFY(w->timing_dis->text().contains("Video Duration:35791394:07"));
    QVERIFY(w->timing_dis->text().endsWith("Est Total:35791394:07"));
}

void TestLeftColumn::growingFieldPushesOnlyTheFieldsBelow()
{
    // Tags close together: each field is pushed down by the one above it.
    QString body = run("Tonight");
    for (int i = 0; i < 4; ++i)
        body += tag(run(QStringLiteral("note %1").arg(i)) + font);
    docwin *w = activeopen(body);
    QVERIFY(w);
    QCOMPARE(shown(w).size(), 4);
    const auto places = [w] {
        QList<QRect> rects;
        for (const leftfield *field : std::as_const(w->mylfields()))
            rects << field->geometry();
        return rects;
    };
    // A selection left in the first field, which the pass clears.
    leftfield *first = w->mylfields().at(0);
    first->setSelStart(1);
    first->setSelLength(2);
    leftfield *field = w->mylfields().at(1);
    field->setFocus(Qt::MouseFocusReason);
    field->setSelStart(field->Length());
    const QList<QRect> before = places();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(field, Qt::Key_Return);
    const QList<QRect> after = places();
    QCOMPARE(after.at(0), before.at(0));
    QCOMPARE(after.at(1).top(), before.at(1).top());
    QVERIFY(after.at(1).height() > before.at(1).height());
    const int grown = after.at(1).height() - before.at(1).height();
    for (int i = 2; i < 4; ++i)
        QCOMPARE(after.at(i).top(), before.at(i).top() + grown);
    QCOMPARE(first->SelStart(), 0);
    QCOMPARE(first->SelLength(), 0);
    // A whole pass finds everything in place.
    w->doscan(0, false);
    QCOMPARE(places(), after);

    // And back again.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(field, Qt::Key_Backspace);
    QCOMPARE(places(), before);
}

docwin *TestLeftColumn::opengroups()
{
    QString body;
    for (int group = 0; group < 12; ++group) {
        body += run(QStringLiteral("Story %1\nline\nline\nline\nline\nline\nline").arg(group));
        for (int i = 0; i < 4; ++i)
            body += tag(run(QStringLiteral("note %1\nsecond\nthird\nfourth").arg(i)) + font);
    }
    docwin *w = open(body);
    if (w) {
        w->WGMain->CharPosToY(w->WGMain->Length()); // lays out all the text
        QCoreApplication::processEvents();
    }
    return w;
}

QStringList TestLeftColumn::placed(const docwin *window)
{
    QStringList rects;
    for (const leftfield *field : std::as_const(window->mylfields())) {
        if (field->isVisible())
            rects << QStringLiteral("%1 %2 %3")
                         .arg(field->parentwgobj.Offset())
                         .arg(field->y())
                         .arg(field->height());
    }
    return rects;
}

void TestLeftColumn::passafresh(docwin *window)
{
    QTextCursor top(window->WGMain->document());
    top.insertText(QStringLiteral("x"));
    top.deletePreviousChar();
    QCoreApplication::processEvents();
}

void TestLeftColumn::scrollingPlacesAsAFreshPass()
{
    docwin *w = opengroups();
    QVERIFY(w);
    QScrollBar *scroll = w->WGMain->verticalScrollBar();
    QVERIFY2(scroll->maximum() > 400, qPrintable(QString::number(scroll->maximum())));
    QList<int> steps;
    for (int value = 0; value <= scroll->maximum(); value += 29)
        steps << value;
    for (int i = steps.size() - 1; i >= 0; i -= 2)
        steps << steps.at(i);
    for (const int value : std::as_const(steps)) {
        scroll->setValue(value);
        QCoreApplication::processEvents();
        const QStringList scrolled = placed(w);
        passafresh(w);
        QCOMPARE(scroll->value(), value);
        QCOMPARE(placed(w), scrolled);
        // A tag above the view has no field, however far its field would reach.
        for (const leftfield *field : std::as_const(w->mylfields())) {
            if (field->isVisible())
                QVERIFY(w->WGMain->CharPosToY(field->parentwgobj.Offset()) >= 0);
        }
    }
}

// Narrower fields wrap their notes and grow, and the fields' new heights
// move the ones below while the window gives them their widths.
void TestLeftColumn::movingTheSplitterPlacesAsAFreshPass()
{
    QString body;
    for (int i = 0; i < 40; ++i)
        body += run(QStringLiteral("Story %1\n").arg(i)) +
                tag(run(QStringLiteral("Notes of story %1 long enough to wrap in a narrow "
                                       "column and stand on one line in a wide one")
                            .arg(i)) +
                    font);
    docwin *w = open(body);
    QVERIFY(w);
    w->resize(1200, 900);
    QCoreApplication::processEvents();
    // A field wholly above the view may be kept from the pass before.
    const auto inview = [w] {
        QStringList rects;
        for (const QString &rect : placed(w)) {
            const QStringList parts = rect.split(u' ');
            if (parts.at(1).toInt() + parts.at(2).toInt() > 0)
                rects << rect;
        }
        return rects;
    };
    QScrollBar *scroll = w->WGMain->verticalScrollBar();
    for (const int value : {0, scroll->maximum() / 2, scroll->maximum()}) {
        scroll->setValue(value);
        for (const int left : {100, 800, 110, 600, 160}) {
            // The user was typing in the lowest field.
            for (leftfield *field : std::as_const(w->mylfields()))
                if (field->isVisible())
                    field->setFocus();
            w->WindowSplitter1->setLeft(left);
            w->WindowSplitter1_SplitterMoved(left, 1);
            QCoreApplication::processEvents();
            const QString wrong = misplacedfields(w);
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
            const QStringList moved = inview();
            passafresh(w);
            QCOMPARE(inview(), moved);
            for (const leftfield *field : std::as_const(w->mylfields()))
                QCOMPARE(field->width(), w->WindowSplitter1->Left() - 15);
        }
    }
}

void TestLeftColumn::editingPlacesAsAFreshPass()
{
    docwin *w = opengroups();
    QVERIFY(w);
    VovuRudir *text = w->WGMain;
    QScrollBar *scroll = text->verticalScrollBar();
    const int tags = text->GetObjectCount();
    QCOMPARE(tags, 48);
    // Where an edit lands: above, inside or below the view.
    const auto above = [text] { return text->CharPosAtXY(0, 0) / 2; };
    const auto inside = [text] { return text->CharPosAtXY(text->width() / 2, text->height() / 2); };
    const auto below = [text] {
        return (text->CharPosAtXY(text->width(), text->height()) + text->Length()) / 2;
    };
    // The first tag above the view, and the first one at its top or below.
    const auto firsttag = [] { return 0; };
    const auto topofview = [text] { return text->CharPosAtXY(0, 0); };
    using Edit = std::function<void()>;
    const auto typing = [text](const std::function<int()> &where) -> Edit {
        return [text, where] {
            QTextCursor at(text->document());
            at.setPosition(where());
            at.insertText(QStringLiteral("more words\nand a line"));
        };
    };
    const auto deleting = [text](const std::function<int()> &where, int count) -> Edit {
        return [text, where, count] {
            QTextCursor at(text->document());
            at.setPosition(where());
            at.setPosition(qMin(at.position() + count, text->Length()), QTextCursor::KeepAnchor);
            at.removeSelectedText();
        };
    };
    const auto deletetag = [text](const std::function<int()> &where) -> Edit {
        return [text, where] {
            QTextCursor at(text->document());
            at.setPosition(text->FindNextObject(where() - 1).Offset());
            at.deleteChar();
        };
    };
    // Back to before the last deleted tag, past the edits at the top.
    const Edit undo = [text] {
        const int count = text->GetObjectCount();
        while (text->GetObjectCount() == count && text->document()->isUndoAvailable())
            text->document()->undo();
    };
    // Each edit with the number of tags it adds.
    const QList<std::tuple<const char *, Edit, int>> edits = {
        {"type above", typing(above), 0},
        {"type inside", typing(inside), 0},
        {"type below", typing(below), 0},
        {"delete above", deleting(above, 4), 0},
        {"delete inside", deleting(inside, 4), 0},
        {"delete below", deleting(below, 4), 0},
        {"delete a tag in view", deletetag(topofview), -1},
        {"insert it again", undo, 1},
        {"delete a tag above", deletetag(firsttag), -1},
        {"insert it again", undo, 1},
    };
    for (const int value : {scroll->maximum() / 3, scroll->maximum() / 2, scroll->maximum()}) {
        for (const auto &[name, edit, added] : edits) {
            scroll->setValue(value);
            QCoreApplication::processEvents();
            const int count = text->GetObjectCount();
            edit();
            QCoreApplication::processEvents();
            QVERIFY2(text->GetObjectCount() == count + added, name);
            const int at = scroll->value();
            const QStringList edited = placed(w);
            passafresh(w);
            QCOMPARE(scroll->value(), at);
            QVERIFY2(placed(w) == edited, name);
        }
    }
    QCOMPARE(text->GetObjectCount(), tags);
}

void TestLeftColumn::fieldsFollowTheirTagsAtOnce_data()
{
    QTest::addColumn<int>("where"); // the tag before the caret; -1 for the top
    QTest::addColumn<QList<int>>("keys");
    const QList<int> returns{Qt::Key_Return, Qt::Key_Return};
    QTest::newRow("Returns at the top") << -1 << returns;
    QTest::newRow("Returns after the first tag") << 0 << returns;
    QTest::newRow("a line taken back at the top")
        << -1 << QList<int>{Qt::Key_Return, Qt::Key_Return, Qt::Key_Backspace};
}

void TestLeftColumn::fieldsFollowTheirTagsAtOnce()
{
    QFETCH(int, where);
    QFETCH(QList<int>, keys);
    // Tags far enough apart that no field pushes the next one down.
    QString body;
    for (int i = 0; i < 3; ++i)
        body += run(QStringLiteral("Story %1\nline\nline\nline\nline\nline\nline").arg(i)) +
                tag(run(QStringLiteral("note %1").arg(i)) + font);
    docwin *w = activeopen(body);
    QVERIFY(w);
    VovuRudir *text = w->WGMain;
    text->setFocus(Qt::MouseFocusReason);
    text->setSelStart(where < 0 ? 0 : text->GetObject(where).Offset() + 1);
    const auto besidetheirtags = [w, text] {
        QStringList places;
        for (const leftfield *field : std::as_const(w->mylfields())) {
            if (field->isVisible())
                places << QStringLiteral("tag %1 at %2 beside %3")
                              .arg(field->parentwgobj.Offset())
                              .arg(field->y())
                              .arg(text->CharPosToY(field->parentwgobj.Offset()));
        }
        return places;
    };
    const QStringList before = besidetheirtags();
    QCOMPARE(before.size(), 3);
    for (const QString &place : before)
        QVERIFY2(place.section(' ', -3, -3) == place.section(' ', -1), qPrintable(place));
    for (const int key : std::as_const(keys)) {
        QTest::keyClick(text, Qt::Key(key));
        // What the user sees once the event loop turns.
        QCoreApplication::processEvents();
        const QStringList after = besidetheirtags();
        QVERIFY(!after.isEmpty());
        for (const QString &place : after)
            QVERIFY2(place.section(' ', -3, -3) == place.section(' ', -1), qPrintable(place));
    }
}

void TestLeftColumn::lastFieldCanBeScrolledIntoView_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("lastinview"); // the last tag whose field can be seen whole
    QTest::addColumn<bool>("bykey");     // Ctrl+End once, else the scroll bar to its end
    // Centred events stand on lines of their own; FONT events share one
    // line, and a tag above the view has no field: the view goes as far as
    // that line at its top.
    QTest::newRow("one tag a line") << QStringLiteral("V/O") << 13 << false;
    QTest::newRow("all tags on the last line") << QStringLiteral("FONT") << 0 << false;
    QTest::newRow("one tag a line, Ctrl+End") << QStringLiteral("V/O") << 13 << true;
}

void TestLeftColumn::lastFieldCanBeScrolledIntoView()
{
    QFETCH(QString, kind);
    QFETCH(int, lastinview);
    QFETCH(bool, bykey);
    const QString event = QStringLiteral("<tarvoobj><type>%1</type></tarvoobj>").arg(kind);
    // Tags close together at the end of the text: their fields, pushed below
    // each other, run far past the text's end.
    QString body = run("Tonight");
    for (int i = 0; i < 14; ++i)
        body += tag(run(QStringLiteral("note %1\nsecond line\nthird line").arg(i)) + event);
    docwin *w = open(body);
    QScrollBar *scroll = w->WGMain->verticalScrollBar();
    if (bykey) {
        QTest::keyClick(w->WGMain, Qt::Key_End, Qt::ControlModifier);
        QCoreApplication::processEvents();
    }
    for (int i = 0; !bykey && i < 40 && scroll->value() < scroll->maximum(); ++i) {
        scroll->setValue(scroll->maximum());
        QCoreApplication::processEvents();
    }
    const VovuRudirObject last = w->WGMain->GetObject(lastinview);
    const leftfield *field = nullptr;
    for (const leftfield *f : std::as_const(w->mylfields())) {
        if (f->isVisible() && f->parentwgobj == last)
            field = f;
    }
    QVERIFY(field);
    QVERIFY(field->Text().startsWith(QStringLiteral("note %1").arg(lastinview)));
    const QString wrong = misplacedfields(w);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    QVERIFY2(field->y() + field->height() <= w->WGMain->height(),
             qPrintable(QStringLiteral("field ends at %1, column at %2")
                            .arg(field->y() + field->height())
                            .arg(w->WGMain->height())));

    // Without tags the column scrolls only over its text again.
    w->WGMain->SelectAll();
    QTest::keyClick(w->WGMain, Qt::Key_Delete);
    QCOMPARE(w->WGMain->ScrollRoom(), 0);
}

// Notes taller than the column stand in a field as tall as the column, which
// shows the rest as the caret moves through them: what is typed at their end
// is seen, and so is the field, as the window grows.
void TestLeftColumn::notesTallerThanTheColumnAreSeenToTheEnd()
{
    QString notes;
    for (int line = 1; line <= 60; ++line)
        notes += QStringLiteral("notes line %1\n").arg(line);
    docwin *w = activeopen(run("Tonight") + tag(run(notes) + font) + run("More words."));
    QVERIFY(w);
    leftfield *field = w->mylfields().value(0);
    QVERIFY(field && field->isVisible());
    const QWidget *column = field->parentWidget();
    const auto inthecolumn = [&] {
        return field->isVisible() && field->y() >= 0 &&
               field->y() + field->height() <= column->height();
    };
    const int tallest = field->height();
    QVERIFY(tallest < field->document()->size().height());
    QVERIFY(inthecolumn());

    field->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(field, "ZZZ");
    QVERIFY(field->Text().endsWith(QStringLiteral("ZZZ")));
    QCoreApplication::processEvents();
    QCOMPARE(w->mylfields().value(0), field);
    QVERIFY(inthecolumn());
    QVERIFY(field->viewport()->rect().contains(field->cursorRect()));

    w->resize(w->width(), w->height() + 200);
    QTRY_COMPARE(field->height(), tallest + 200);
    QVERIFY(inthecolumn());
}

docwin *TestLeftColumn::openlong(int groups)
{
    QString body;
    for (int group = 0; group < groups; ++group) {
        body += run(QStringLiteral("Story %1\nline\nline\nline\nline\nline").arg(group));
        for (int i = 0; i < 3; ++i)
            body += tag(run(QStringLiteral("group %1 note %2\nsecond\nthird").arg(group).arg(i)) +
                        font);
    }
    return activeopen(body);
}

void TestLeftColumn::jumpsKeepFieldsBesideTheirTags()
{
    docwin *w = openlong(60);
    QVERIFY(w);
    qzwg *text = w->WGMain;
    text->setFocus(Qt::MouseFocusReason);
    QScrollBar *bar = text->verticalScrollBar();
    const auto drag = [bar](const std::function<int()> &to) {
        return [bar, to] {
            bar->setSliderDown(true);
            bar->setSliderPosition(to());
            bar->setSliderDown(false);
        };
    };
    const auto keys = [text](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        return [text, key, modifiers] { QTest::keyClick(text, key, modifiers); };
    };
    const QList<std::pair<const char *, std::function<void()>>> steps = {
        {"Ctrl+End", keys(Qt::Key_End, Qt::ControlModifier)},
        {"Ctrl+Home", keys(Qt::Key_Home, Qt::ControlModifier)},
        {"drag to the end", drag([bar] { return bar->maximum(); })},
        {"drag to the top", drag([] { return 0; })},
        {"drag to the end again", drag([bar] { return bar->maximum(); })},
        {"drag to the middle", drag([bar] { return bar->maximum() / 2; })},
        {"Ctrl+End again", keys(Qt::Key_End, Qt::ControlModifier)},
        {"Page Up", keys(Qt::Key_PageUp, Qt::NoModifier)},
        {"drag a third down", drag([bar] { return bar->maximum() / 3; })},
        {"Ctrl+Home again", keys(Qt::Key_Home, Qt::ControlModifier)},
    };
    for (const auto &[name, step] : steps) {
        step();
        QCoreApplication::processEvents();
        const QString wrong = misplacedfields(w);
        QVERIFY2(wrong.isEmpty(),
                 qPrintable(QString::fromLatin1(name) + QStringLiteral(": ") + wrong));
    }
    QVERIFY(w->mylfields().size() < text->GetObjectCount() / 4);
}

// Fields taller than the text between their tags: down a long script the
// room each takes beyond its text does not add up, and where the fields stand
// does not depend on how the view got there.
void TestLeftColumn::fieldsStayBesideTheirStoriesDownALongScript()
{
    QString body;
    for (int story = 0; story < 20; ++story) {
        body += run(QStringLiteral("Story %1\nline\nline\n").arg(story));
        for (int i = 0; i < 3; ++i)
            body += tag(run(QStringLiteral("story %1 note %2\nsecond\nthird\nfourth\nfifth")
                                .arg(story)
                                .arg(i)) +
                        vo) +
                    run("line\nline\n");
    }
    docwin *w = activeopen(body);
    QVERIFY(w);
    QScrollBar *bar = w->WGMain->verticalScrollBar();
    const auto settle = [bar](int value) {
        bar->setValue(value);
        QCoreApplication::processEvents();
    };
    for (int i = 0; i < 10 && bar->value() < bar->maximum(); ++i)
        settle(bar->maximum()); // until the text is laid out to its end
    const int target = bar->maximum() * 9 / 10;
    const auto arrive = [&](const char *how) {
        QCOMPARE(bar->value(), target);
        const QString wrong = misplacedfields(w);
        QVERIFY2(wrong.isEmpty(),
                 qPrintable(QString::fromLatin1(how) + QStringLiteral(": ") + wrong));
    };

    settle(0);
    settle(target);
    arrive("jump from the top");
    const QStringList jumped = placed(w);
    QVERIFY(!jumped.isEmpty());

    settle(0);
    for (int value = 0; value < target; value += 40)
        settle(value);
    settle(target);
    arrive("scrolled down step by step");
    QCOMPARE(placed(w), jumped);

    settle(bar->maximum());
    for (int value = bar->maximum(); value > target; value -= 40)
        settle(value);
    settle(target);
    arrive("scrolled back up from the end");
    QCOMPARE(placed(w), jumped);
}

void TestLeftColumn::fieldsInViewBelongToTagsInView_data()
{
    QTest::addColumn<QSize>("size"); // empty: the window as it opens
    QTest::addColumn<QString>("how");
    for (const QSize &size : {QSize(), QSize(1000, 1000)}) {
        for (const char *how : {"scroll bar", "wheel", "keys"}) {
            const QString name = QStringLiteral("%1, %2").arg(
                size.isEmpty() ? QStringLiteral("default size")
                               : QStringLiteral("%1x%2").arg(size.width()).arg(size.height()),
                QLatin1String(how));
            QTest::newRow(qPrintable(name)) << size << QString::fromLatin1(how);
        }
    }
}

// Twenty stories of a SOT, a V/O and a FONT each, two note lines a field:
// half way down, nine tenths down and at the end, however the view got
// there, every field in view belongs to a tag in view.
void TestLeftColumn::fieldsInViewBelongToTagsInView()
{
    QFETCH(QSize, size);
    QFETCH(QString, how);
    const QString sot = QStringLiteral("<tarvoobj><type>SOT</type></tarvoobj>");
    QString body;
    for (int story = 0; story < 20; ++story) {
        const auto notes = [story](const char *kind) {
            return run(QStringLiteral("story %1 %2\nsecond line").arg(story).arg(kind));
        };
        body += run(QStringLiteral("Story %1 begins here.\nIt goes on for a line.\n").arg(story)) +
                tag(notes("SOT") + sot) + run("IN: words\nOUT: more words\n") +
                tag(notes("V/O") + vo) + run("Read over the pictures. ") +
                tag(notes("FONT") + font) + run(" Then the end of the story.\n");
    }
    docwin *w = activeopen(body);
    QVERIFY(w);
    if (!size.isEmpty()) {
        w->resize(size);
        QCoreApplication::processEvents();
    }
    qzwg *text = w->WGMain;
    QScrollBar *bar = text->verticalScrollBar();
    for (int i = 0; i < 20 && bar->value() < bar->maximum(); ++i) {
        bar->setValue(bar->maximum()); // until the text is laid out to its end
        QCoreApplication::processEvents();
    }
    bar->setValue(0);
    QCoreApplication::processEvents();
    text->setFocus(Qt::MouseFocusReason);
    const auto step = [&] {
        if (how == QLatin1String("wheel")) {
            QWidget *view = text->viewport();
            const QPoint at = view->rect().center();
            QWheelEvent wheel(at, view->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(view, &wheel);
        } else if (how == QLatin1String("keys")) {
            QTest::keyClick(text, Qt::Key_PageDown);
        } else {
            bar->setSliderDown(true);
            bar->setSliderPosition(bar->sliderPosition() + bar->pageStep() / 3);
            bar->setSliderDown(false);
        }
        QCoreApplication::processEvents();
    };
    for (const int percent : {50, 90, 100}) {
        // The keys reach the end of the text, the caret with them; the
        // room for the fields below it is the scroll bar's and the wheel's.
        const bool textend = percent == 100 && how == QLatin1String("keys");
        if (textend) {
            QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
            QCoreApplication::processEvents();
        }
        for (int i = 0; !textend && i < 500 && bar->value() < bar->maximum() * percent / 100; ++i) {
            const int was = bar->value();
            step();
            if (bar->value() == was)
                break;
        }
        const QString where = QStringLiteral("%1 %, scroll %2 of %3: ")
                                  .arg(percent)
                                  .arg(bar->value())
                                  .arg(bar->maximum());
        QVERIFY2(textend || bar->value() >= bar->maximum() * percent / 100, qPrintable(where));
        const QString wrong = misplacedfields(w);
        QVERIFY2(wrong.isEmpty(), qPrintable(where + wrong));
        int inview = 0;
        for (const leftfield *field : w->mylfields())
            inview += field->isVisible() && field->y() < text->height() ? 1 : 0;
        QVERIFY2(inview > 0, qPrintable(where + QStringLiteral("no field in view")));
    }
}

void TestLeftColumn::focusedFieldKeepsItsTag()
{
    docwin *w = openlong(40);
    QVERIFY(w);
    qzwg *text = w->WGMain;
    leftfield *field = w->mylfields().value(1);
    QVERIFY(field && field->isVisible());
    const VovuRudirObject clicked = field->parentwgobj;
    QTest::mouseClick(field->viewport(), Qt::LeftButton, {}, QPoint(20, 5));
    QVERIFY(field->hasFocus());
    QTest::keyClicks(field, QStringLiteral(" first"));

    // Far down and back a little: the column is given other tags meanwhile.
    QScrollBar *bar = text->verticalScrollBar();
    for (const int to : {bar->maximum() / 2, bar->maximum() / 2 - 200}) {
        bar->setValue(to);
        QCoreApplication::processEvents();
        QVERIFY2(misplacedfields(w).isEmpty(), qPrintable(misplacedfields(w)));
    }
    QVERIFY(field->hasFocus());
    QCOMPARE(field->parentwgobj, clicked);

    // Typing brings the field, and its caret, back into view.
    QTest::keyClicks(field, QStringLiteral(" second"));
    QCoreApplication::processEvents();
    const QRect caret =
        field->cursorRect().translated(field->viewport()->mapTo(field->parentWidget(), QPoint()));
    QVERIFY2(caret.top() >= 0 && caret.bottom() < text->height(),
             qPrintable(QStringLiteral("caret at %1 to %2").arg(caret.top()).arg(caret.bottom())));
    QVERIFY2(misplacedfields(w).isEmpty(), qPrintable(misplacedfields(w)));

    // The keys went into the clicked tag, and only there.
    text->setFocus(Qt::MouseFocusReason);
    QVERIFY(clicked.Attribute().contains(QStringLiteral(" first second")));
    int holding = 0;
    for (int i = 0; i < text->GetObjectCount(); ++i)
        holding += text->GetObject(i).Attribute().contains(QStringLiteral(" first")) ? 1 : 0;
    QCOMPARE(holding, 1);
}

void TestLeftColumn::undoBringsTheFocusedFieldIntoView_data()
{
    QTest::addColumn<bool>("redo");
    QTest::newRow("undo") << false;
    QTest::newRow("redo") << true;
}

// Notes typed at the end of a field, the view scrolled away, then Undo or
// Redo from the field: the view comes back to the field, as it does to the
// caret in the right column, so the user sees what changed.
void TestLeftColumn::undoBringsTheFocusedFieldIntoView()
{
    QFETCH(bool, redo);
    docwin *w = openlong(40);
    QVERIFY(w);
    leftfield *field = w->mylfields().value(1);
    QVERIFY(field && field->isVisible());
    const VovuRudirObject clicked = field->parentwgobj;
    QTest::mouseClick(field->viewport(), Qt::LeftButton, {}, QPoint(20, 5));
    QVERIFY(field->hasFocus());
    QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(field, QStringLiteral(" typed"));
    QScrollBar *bar = w->WGMain->verticalScrollBar();
    const auto scrollaway = [&] {
        bar->setValue(bar->maximum() / 2);
        QCoreApplication::processEvents();
    };
    scrollaway();
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    if (redo) {
        QVERIFY(!clicked.Attribute().contains(QStringLiteral(" typed")));
        scrollaway();
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    }
    QCoreApplication::processEvents();
    QCOMPARE(clicked.Attribute().contains(QStringLiteral(" typed")), redo);
    QVERIFY(field->hasFocus());
    QCOMPARE(field->parentwgobj, clicked);
    const QRect caret =
        field->cursorRect().translated(field->viewport()->mapTo(field->parentWidget(), QPoint()));
    QVERIFY2(caret.top() >= 0 && caret.bottom() < w->WGMain->height(),
             qPrintable(QStringLiteral("caret at %1 to %2").arg(caret.top()).arg(caret.bottom())));
    QVERIFY2(misplacedfields(w).isEmpty(), qPrintable(misplacedfields(w)));
}

void TestLeftColumn::movingTheCaretEndsTheTypingStep_data()
{
    QTest::addColumn<QString>("move");
    QTest::addColumn<int>("undos"); // Ctrl+Z that take back "Y", then "X"
    QTest::newRow("typing on") << QString() << 1;
    QTest::newRow("click") << QString("click") << 2;
    QTest::newRow("arrow key") << QString("left") << 2;
    QTest::newRow("Shift alone") << QString("shift") << 1;
}

// Undo in a field takes back one stretch of typing at a time, as it does in
// the right column: moving the caret between two stretches parts them.
void TestLeftColumn::movingTheCaretEndsTheTypingStep()
{
    QFETCH(QString, move);
    QFETCH(int, undos);
    docwin *w = activeopen(run("Hello") + tag(vo));
    QVERIFY(w);
    leftfield *field = w->mylfields().value(0);
    QVERIFY(field);
    const VovuRudirObject tagobject = w->WGMain->GetObject(0);
    QTest::mouseClick(field->viewport(), Qt::LeftButton, {}, QPoint(20, 5));
    QVERIFY(field->hasFocus());
    QTest::keyClicks(field, QStringLiteral("X"));
    if (move == QLatin1String("click"))
        QTest::mouseClick(field->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    else if (move == QLatin1String("left"))
        QTest::keyClick(field, Qt::Key_Left);
    else if (move == QLatin1String("shift"))
        QTest::keyClick(field, Qt::Key_Shift);
    QTest::keyClicks(field, QStringLiteral("Y"));
    QVERIFY(tagobject.Attribute().contains(QLatin1Char('X')));
    QVERIFY(tagobject.Attribute().contains(QLatin1Char('Y')));

    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!tagobject.Attribute().contains(QLatin1Char('Y')));
    QCOMPARE(tagobject.Attribute().contains(QLatin1Char('X')), undos == 2);
    if (undos == 2) {
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!tagobject.Attribute().contains(QLatin1Char('X')));
    }
    QCOMPARE(tagobject.Attribute(), tag(vo));
    QVERIFY(!w->script()->isModified());
}

void TestLeftColumn::pastingAWholeScriptKeepsFewFields()
{
    docwin *w = openlong(100);
    QVERIFY(w);
    qzwg *text = w->WGMain;
    text->setFocus(Qt::MouseFocusReason);
    w->_EditSelectAll_Action();
    w->_EditCopy_Action();
    w->_EditPaste_Action();
    QCoreApplication::processEvents();
    QCOMPARE(text->GetObjectCount(), 300);
    QVERIFY2(w->mylfields().size() < 30, qPrintable(QString::number(w->mylfields().size())));
    QVERIFY2(misplacedfields(w).isEmpty(), qPrintable(misplacedfields(w)));
}

// A new default font and size from the preferences apply to scripts opened
// afterwards: the notes of an open window stay in the window's font when they
// are drawn again, as the right column does.
void TestLeftColumn::windowKeepsItsFontAfterPreferencesChange()
{
    const scriptglobals::Defaults before = scriptglobals::defaults;
    const auto restore = qScopeGuard([before] { scriptglobals::defaults = before; });
    scriptglobals::deffont = QStringLiteral("DejaVu Sans");
    scriptglobals::deffontsize = 16;
    docwin *w = activeopen(run("Good evening.") + tag(run("wide shot") + font) + run("More."));
    QVERIFY(w);
    QCOMPARE(w->mylfields().size(), 1);
    scriptglobals::deffont = QStringLiteral("DejaVu Serif");
    scriptglobals::deffontsize = 30;

    // Drawn again in the thumbnail view, and again in the normal one.
    for (int toggle = 0; toggle < 2; ++toggle) {
        MenuBar1::instance().item(QStringLiteral("MenuViewThumbs"))->trigger();
        const leftfield *field = w->mylfields().at(0);
        QCOMPARE(field->Text().remove(QChar::ObjectReplacementCharacter),
                 QStringLiteral("wide shot"));
        QTextCursor notes(field->document());
        notes.setPosition(2);
        const QFont shown = notes.charFormat().font();
        QCOMPARE(shown.families().value(0, shown.family()), w->WGMain->TextFont());
        QCOMPARE(shown.pixelSize(), w->WGMain->TextSize());
        QCOMPARE(w->WGMain->TextSize(), 16);
    }

    // An event inserted and words typed after it stay in the window's font,
    // and so does the rest of the column.
    w->WGMain->setFocus();
    w->WGMain->setSelStart(w->WGMain->Text().size());
    scriptglobals::doinsertr(w, QStringLiteral("V/O"), w->WGMain, QString());
    QTest::keyClicks(w->WGMain, QStringLiteral("Typed"));
    QCOMPARE(w->WGMain->TextFont(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(w->WGMain->TextSize(), 16);
    const QString text = w->WGMain->Text();
    QTextCursor typed(w->WGMain->document());
    typed.setPosition(int(text.lastIndexOf(QStringLiteral("Typed"))) + 2);
    QCOMPARE(typed.charFormat().font().pixelSize(), 16);
    QTRY_COMPARE(w->mylfields().size(), 2);
    for (const leftfield *field : std::as_const(w->mylfields()))
        QCOMPARE(field->TextSize(), 16);
}

QTEST_MAIN(TestLeftColumn)
#include "tst_leftcolumn.moc"
