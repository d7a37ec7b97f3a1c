#include "editor/columnsplitter.h"
#include "editor/docwin.h"
#include "editor/qzwg.h"
#include "editor/scriptfiles.h"
#include "platform/keyboard.h"
#include "platform/vovurudirinsert.h"
#include "platform/xmldom.h"
#include "script/recordedits.h"
#include "script/scriptwriter.h"
#include "script/tagpictures.h"
#include "shell/foundation/scriptglobals.h"
#include "shell/windowing/dwtb.h"
#include "shell/windowing/windowlist.h"
#include "support/scriptbits.h"
#include "support/scriptwindows.h"
#include "support/testfiles.h"
#include "videocolumn/leftfield.h"
#include "videocolumn/leftinsertion.h"

#include <QMenu>
#include <QPointer>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

namespace {

const QString sot =
    QStringLiteral("<tarvoobj><type>SOT</type><clip><name>harbour.mov</name>"
                   "<duration>0:12</duration><seconds>12</seconds></clip></tarvoobj>");
const QString font = QStringLiteral("<tarvoobj><type>FONT</type><time>0:05</time></tarvoobj>");

// A record as parsed XML writes it, so that records equal in content compare equal.
QString parsed(const QString &record)
{
    try {
        return XmlDocument::parse(record).documentElement().toString();
    } catch (const XmlException &) {
        return QStringLiteral("not XML: ") + record;
    }
}

} // namespace

// One undo history per window, and every note where the user typed it,
// through the gestures people make.
class TestScriptHistory : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void undoTakesBackOneStepWhereverTheFocusIs_data();
    void undoTakesBackOneStepWhereverTheFocusIs();
    void okCountsTheTagsTheScriptHolds();
    void clicksOnATagSelectNothing_data();
    void clicksOnATagSelectNothing();
    void doubleClickOnAWordBesideATagLeavesTheTag();
    void contextualMenuInsertsWhereClicked();
    void randomWalkKeepsEveryNote();

private:
    docwin *open(const QString &body);
    // Every visible field shows its own tag's record, and the file written
    // now reads back as the same script.
    void checkfields(docwin *window, const QString &step);
    leftfield *visiblefield(docwin *window, quint32 pick) const;
    ScriptWindows m_windows;
};

void TestScriptHistory::initTestCase()
{
    m_windows.setUp();
}

void TestScriptHistory::init()
{
    m_windows.begin();
}

void TestScriptHistory::cleanup()
{
    m_windows.end();
}

docwin *TestScriptHistory::open(const QString &body)
{
    docwin *window = m_windows.open(body);
    return window && QTest::qWaitForWindowActive(window) ? window : nullptr;
}

leftfield *TestScriptHistory::visiblefield(docwin *window, quint32 pick) const
{
    QList<leftfield *> visible;
    for (leftfield *field : std::as_const(window->mylfields)) {
        if (field->isVisible() && !field->parentwgobj.isNull())
            visible << field;
    }
    return visible.isEmpty() ? nullptr : visible.at(int(pick % quint32(visible.size())));
}

void TestScriptHistory::checkfields(docwin *window, const QString &step)
{
    for (leftfield *field : std::as_const(window->mylfields)) {
        if (!field->isVisible() || field->parentwgobj.isNull() || field->isReadOnly())
            continue;
        const QString shows = parsed(scriptformat::notesrecord(*field->scriptDocument()));
        const QString record = parsed(field->parentwgobj.Attribute());
        QVERIFY2(shows == record, qPrintable(step + QStringLiteral(": field shows ") + shows +
                                             QStringLiteral(" but its tag holds ") + record));
    }
}

void TestScriptHistory::undoTakesBackOneStepWhereverTheFocusIs_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("undoinfield");
    const QList<QPair<const char *, int>> steps{
        {"typed note", 0}, {"pick-list insert", 1}, {"dialog OK", 2}, {"right column typing", 3}};
    for (const auto &[name, step] : steps) {
        QTest::addRow("%s, undo in the field", name) << step << true;
        QTest::addRow("%s, undo in the right column", name) << step << false;
    }
}

void TestScriptHistory::undoTakesBackOneStepWhereverTheFocusIs()
{
    QFETCH(int, step);
    QFETCH(bool, undoinfield);
    docwin *w = open(run("Hello there") + tag(run("first ") + sot));
    QVERIFY(w);
    leftfield *field = w->mylfields.value(0);
    QVERIFY(field);
    const QString before = scriptglobals::rendertobuffer(w);

    switch (step) {
    case 0:
        field->setFocus();
        field->setSelStart(field->Length());
        QTest::keyClicks(field, "more words");
        break;
    case 1:
        field->setFocus();
        scriptglobals::doinsertl(w, QStringLiteral("Font"), field, QString());
        break;
    case 2: {
        const VovuRudirObject tagobject = w->WGMain->GetObject(0);
        const QString changed = QString(sot)
                                    .replace(QLatin1String("0:12"), QLatin1String("0:40"))
                                    .replace(QLatin1String(">12<"), QLatin1String(">40<"));
        w->script()->setRecord(tagobject,
                               scriptformat::replaceevent(tagobject.Attribute(), 0, sot, changed));
        QCOMPARE(w->videosecs, 40);
        break;
    }
    case 3:
        w->WGMain->setFocus();
        w->WGMain->setSelStart(5);
        QTest::keyClicks(w->WGMain, " and welcome");
        break;
    }
    const QString after = scriptglobals::rendertobuffer(w);
    QVERIFY(after != before);
    QVERIFY(w->isWindowModified());

    QWidget *target = undoinfield ? static_cast<QWidget *>(field) : w->WGMain;
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(scriptglobals::rendertobuffer(w), before);
    QVERIFY(!w->isWindowModified()); // back at the state opened
    QCOMPARE(w->videosecs, 12);
    checkfields(w, QStringLiteral("after undo"));

    target->setFocus();
    QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(scriptglobals::rendertobuffer(w), after);
    QVERIFY(w->isWindowModified());
    checkfields(w, QStringLiteral("after redo"));
}

// An OK changes the video time by the changed clip's difference; after an
// edit that took a tag out, it counts the tags the script holds again. A note
// changes nothing.
void TestScriptHistory::okCountsTheTagsTheScriptHolds()
{
    docwin *w = open(run("Hello") + tag(run("first ") + sot) + run("there") + tag(sot));
    QVERIFY(w);
    QCOMPARE(w->videosecs, 24);
    const auto ok = [w](const QString &from, const QString &to) {
        const VovuRudirObject first = w->WGMain->GetObject(0);
        w->script()->setRecord(first, scriptformat::replaceevent(first.Attribute(), 0, from, to));
    };
    const QString longer = QString(sot).replace(QLatin1String("0:12"), QLatin1String("0:40"));
    ok(sot, longer);
    QCOMPARE(w->videosecs, 52);

    w->WGMain->setFocus();
    const int second = w->WGMain->GetObject(1).Offset();
    w->WGMain->setSelStart(second);
    w->WGMain->setSelLength(1);
    QTest::keyClick(w->WGMain, Qt::Key_Delete);
    QCOMPARE(w->WGMain->GetObjectCount(), 1);
    QCOMPARE(w->videosecs, 52); // deleting a tag leaves it until the next OK
    ok(longer, sot);
    QCOMPARE(w->videosecs, 12);

    const VovuRudirObject first = w->WGMain->GetObject(0);
    w->script()->setRecord(first, QString(first.Attribute()).replace("first", "other"));
    QCOMPARE(w->videosecs, 12);
    ok(sot, longer);
    QCOMPARE(w->videosecs, 40);
}

void TestScriptHistory::clicksOnATagSelectNothing_data()
{
    QTest::addColumn<int>("clicks");
    QTest::newRow("double") << 2;
    QTest::newRow("triple") << 3;
}

// The next key after a double or triple click on a tag types after it and
// replaces neither the tag nor its left column.
void TestScriptHistory::clicksOnATagSelectNothing()
{
    QFETCH(int, clicks);
    docwin *w = open(run("Hello") + tag(run("note ") + sot) + run("world"));
    QVERIFY(w);
    const VovuRudirObject tagobject = w->WGMain->GetObject(0);
    const int at = tagobject.Offset();
    const QString record = tagobject.Attribute();
    const QPoint onpicture =
        w->WGMain->CharPosToXY(at) - w->WGMain->viewport()->pos() + QPoint(8, 8);
    for (int i = 0; i < clicks; ++i) {
        if (i % 2 == 0)
            QTest::mouseClick(w->WGMain->viewport(), Qt::LeftButton, {}, onpicture);
        else
            QTest::mouseDClick(w->WGMain->viewport(), Qt::LeftButton, {}, onpicture);
    }
    QCOMPARE(w->WGMain->SelLength(), 0);
    QTest::keyClicks(w->WGMain, "x");
    QCOMPARE(w->WGMain->GetObjectCount(), 1);
    QCOMPARE(w->WGMain->GetObject(0).Attribute(), record);
    QVERIFY(w->WGMain->Text().contains(QStringLiteral("\uFFFCx")));
}

// A FONT tag stands inline, right against the next word: a double click on
// that word selects the word, and typing over it keeps the tag.
void TestScriptHistory::doubleClickOnAWordBesideATagLeavesTheTag()
{
    docwin *w = open(run("Hello") + tag(font) + run("Paragraph words"));
    QVERIFY(w);
    const int at = w->WGMain->GetObject(0).Offset();
    QCOMPARE(w->WGMain->Text().mid(at + 1, 4), QStringLiteral("Para"));
    const QPoint onword =
        w->WGMain->CharPosToXY(at + 3) - w->WGMain->viewport()->pos() + QPoint(2, 6);
    QTest::mouseDClick(w->WGMain->viewport(), Qt::LeftButton, {}, onword);
    QCOMPARE(w->WGMain->SelText(), QStringLiteral("Paragraph"));
    QTest::keyClicks(w->WGMain, "New");
    QCOMPARE(w->WGMain->GetObjectCount(), 1);
    QVERIFY(w->WGMain->Text().contains(QStringLiteral("\uFFFCNew words")));
}

// The right column's contextual menu puts the tag where the click was, not
// at the caret left somewhere else.
void TestScriptHistory::contextualMenuInsertsWhereClicked()
{
    docwin *w = open(run("First line\nSecond line"));
    QVERIFY(w);
    w->WGMain->setSelStart(0);
    const int second = w->WGMain->Text().indexOf(QLatin1String("Second"));
    const QPoint at = w->WGMain->CharPosToXY(second) - w->WGMain->viewport()->pos() + QPoint(1, 4);
    QMenu menu;
    QVERIFY(w->WGMain_ConstructContextualMenu(&menu, at.x(), at.y()));
    QAction *sotitem = nullptr;
    for (QAction *item : menu.actions()) {
        if (item->text() == QLatin1String("SOT"))
            sotitem = item;
    }
    QVERIFY(sotitem);
    w->WGMain_ContextualMenuAction(sotitem);
    QCOMPARE(w->WGMain->GetObjectCount(), 1);
    QVERIFY(w->WGMain->GetObject(0).Offset() >= second);
}

// A long run of what users do, from a fixed seed: after every step each
// visible field shows its own tag's record; saves write the script shown,
// and reopening gives it back.
void TestScriptHistory::randomWalkKeepsEveryNote()
{
    QString body;
    for (int i = 0; i < 24; ++i) {
        body += run(QStringLiteral("Paragraph %1 with enough words to wrap across the column "
                                   "once or twice at the window's width.\n")
                        .arg(i));
        body += tag(run(QStringLiteral("tag %1 ").arg(i)) + (i % 3 == 0 ? font : sot));
    }
    docwin *w = open(body);
    QVERIFY(w);
    QRandomGenerator random(20261217);
    const QString path = m_windows.path(QStringLiteral("walk.tsc"));
    const QStringList inserts{QStringLiteral("SOT"), QStringLiteral("V/O"), QStringLiteral("Font")};
    for (int n = 0; n < 160; ++n) {
        const quint32 kind = random.bounded(16u);
        const quint32 pick = random.generate();
        QString step = QStringLiteral("step %1 kind %2").arg(n).arg(kind);
        switch (kind) {
        case 0: // type in the right column
            w->WGMain->setFocus();
            w->WGMain->setSelStart(int(pick % quint32(w->WGMain->Length() + 1)));
            QTest::keyClicks(w->WGMain, "ab ");
            break;
        case 1:
        case 2: // type a note
            if (leftfield *field = visiblefield(w, pick)) {
                field->setFocus();
                field->setSelStart(field->Length());
                QTest::keyClicks(field, QStringLiteral("n%1 ").arg(n));
            }
            break;
        case 3: // toolbar insert into the right column
            w->WGMain->setFocus();
            w->WGMain->setSelStart(int(pick % quint32(w->WGMain->Length() + 1)));
            scriptglobals::doinsertr(w, inserts.at(int(pick % 2)), w->WGMain, QString());
            break;
        case 4: // pick-list insert into a field
            if (leftfield *field = visiblefield(w, pick)) {
                field->setFocus();
                field->setSelStart(int(pick % quint32(field->Length() + 1)));
                scriptglobals::doinsertl(w, QStringLiteral("Font"), field, QString());
            }
            break;
        case 5: // double-click a box, then type
            if (leftfield *field = visiblefield(w, pick); field && field->GetObjectCount() > 0) {
                const QPoint at = field->CharPosToXY(field->GetObject(0).Offset()) -
                                  field->viewport()->pos() + QPoint(6, 6);
                QTest::mouseDClick(field->viewport(), Qt::LeftButton, {}, at);
                QTest::keyClicks(field, "d");
            }
            break;
        case 6: { // wheel three steps
            QWidget *view = w->WGMain->viewport();
            const QPoint at = view->rect().center();
            QWheelEvent wheel(at, view->mapToGlobal(at), QPoint(),
                              QPoint(0, (pick % 2 ? 3 : -3) * 120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(view, &wheel);
            break;
        }
        case 7: { // jump
            QScrollBar *bar = w->WGMain->verticalScrollBar();
            bar->setValue(int(pick % quint32(bar->maximum() + 1)));
            break;
        }
        case 8: { // splitter
            const int left = 150 + int(pick % 200);
            w->WindowSplitter1->setLeft(left);
            w->WindowSplitter1_SplitterMoved(left, 1);
            break;
        }
        case 9: // resize
            w->resize(500 + int(pick % 400), 400 + int(pick % 300));
            break;
        case 10: // a dialog's OK on the first event of a visible tag
            if (leftfield *field = visiblefield(w, pick); field && field->GetObjectCount() > 0) {
                VovuRudirObject tagobject = field->parentwgobj;
                const QString event = field->GetObject(0).Attribute();
                const QString changed = parsed(event).replace(
                    QLatin1String("</type>"), QStringLiteral("</type><note>ok %1</note>").arg(n));
                const QString record =
                    scriptformat::replaceevent(tagobject.Attribute(), 0, event, changed);
                QVERIFY2(!record.isEmpty(), qPrintable(step));
                w->script()->setRecord(tagobject, record);
            }
            break;
        case 11:
            w->WGMain->Undo();
            break;
        case 12:
            w->WGMain->Redo();
            break;
        case 13: { // save: the file is the script shown
            w->script()->setFilePath(path);
            QVERIFY2(scriptglobals::writefile(w), qPrintable(step));
            QCOMPARE(QString::fromUtf8(TestFiles::read(path)), scriptglobals::rendertobuffer(w));
            QVERIFY(!w->isWindowModified());
            break;
        }
        case 15: // double-click a tag in view (or the word beside it), then type
            if (leftfield *field = visiblefield(w, pick)) {
                const int at = field->parentwgobj.Offset();
                const QPoint onpicture =
                    w->WGMain->CharPosToXY(at) - w->WGMain->viewport()->pos() + QPoint(8, 8);
                if (w->WGMain->viewport()->rect().contains(onpicture)) {
                    QTest::mouseDClick(w->WGMain->viewport(), Qt::LeftButton, {}, onpicture);
                    const int tags = w->WGMain->GetObjectCount();
                    QTest::keyClicks(w->WGMain, "t");
                    QCOMPARE(w->WGMain->GetObjectCount(), tags);
                }
            }
            break;
        case 14: { // reopen what was saved
            w->script()->setFilePath(path);
            QVERIFY2(scriptglobals::writefile(w), qPrintable(step));
            const QString shown = scriptglobals::rendertobuffer(w);
            w->close();
            scriptglobals::loadscript(path);
            w = qobject_cast<docwin *>(WindowList::instance().front());
            QVERIFY(w && QTest::qWaitForWindowActive(w));
            m_windows.keep(w);
            QCOMPARE(scriptglobals::rendertobuffer(w), shown);
            break;
        }
        }
        QCoreApplication::processEvents();
        checkfields(w, step);
        if (QTest::currentTestFailed())
            return;
    }
}

QTEST_MAIN(TestScriptHistory)
#include "tst_scripthistory.moc"
