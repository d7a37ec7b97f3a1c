/*
 * Checks that clicking an event box in a left field either opens the fake edit dialog for that
 * record's type, previews a clip's movie, or acts as a plain click, depending on the gesture and
 * the record. initTestCase installs two hooks: a keyboard source that reads m_live, and a
 * previewer that writes each call into m_previews. init builds a column with one V/O tag, a field
 * for that tag, and the text "ab". putbox puts a box at offset 2 and sends the caret back to 0.
 * click lands on that box with one gesture. Each test then compares the fake dialogs' call log,
 * the previews, and the caret and flags the click left behind.
 */
#include "platform/keyboard.h"
#include "support/fakeeventdialogs.h"
#include "support/leftfieldfixture.h"
#include "support/logcapture.h"
#include "support/placeholdertags.h"
#include "textcontrol/vovurudirinsert.h"
#include "videocolumn/clippreview.h"

#include <QtTest>

namespace {

// LiveShift sends a click with no modifier while the keyboard source reports Shift, so these rows
// show that the field reads the live keyboard state as well as the event's modifiers.
enum class Gesture { Plain, Contextual, Shift, Alt, LiveShift };

QString clip(const QString &type, const QString &path)
{
    // The two-argument arg fills %1 and %2 in one pass, so a type or path that contains "%2" is
    // not substituted a second time.
    return QStringLiteral("<tarvoobj><type>%1</type><clip><name>a.mov</name><path>%2</path>"
                          "<duration>0:30</duration></clip></tarvoobj>")
        .arg(type, path);
}

QString bare(const QString &type)
{
    // A record with a type and no clip.
    return QStringLiteral("<tarvoobj><type>%1</type></tarvoobj>").arg(type);
}

// What the click hands a dialog, in order, for a box at offset 2.
QStringList opened(const QString &accessor, const QStringList &calls, const QString &record)
{
    // The expected log is Show, then the calls in the given order, then parseincoming with the
    // whole record. For example, ("FontEditWin", {"mypictoffset 2"}, r) gives "FontEditWin Show",
    // "FontEditWin mypictoffset 2", "FontEditWin parseincoming r".
    QStringList log{accessor + QStringLiteral(" Show")};
    for (const QString &call : calls)
        log << accessor + QLatin1Char(' ') + call;
    log << accessor + QStringLiteral(" parseincoming ") + record;
    return log;
}

} // namespace

// Registering the enum lets QTest::addColumn and QFETCH carry Gesture values.
Q_DECLARE_METATYPE(Gesture)

class TestEventBoxClicks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void routing_data();
    void routing();
    void previewOfClipWithMovie_data();
    void previewOfClipWithMovie();
    void boxWithoutRecordIsPlainClick_data();
    void boxWithoutRecordIsPlainClick();

private:
    void putbox(const QString &record);
    void click(Gesture gesture);

    qzwg *m_column = nullptr;
    leftfield *m_field = nullptr;
    FakeEventDialogs *m_dialogs = nullptr;
    // Read by the keyboard source that initTestCase installs; it stays NoModifier except during a
    // LiveShift click.
    Qt::KeyboardModifiers m_live;
    // One line per previewer call: the point, the column's left and right edges, and the path.
    QStringList m_previews;
};

void TestEventBoxClicks::initTestCase()
{
    scriptglobals::deffont = QStringLiteral("DejaVu Sans");
    scriptglobals::deffontsize = 16;
    // putbox takes scriptglobals::mytagpics.at(0), so that list must hold an entry before any test
    // runs.
    fillplaceholdertags();
    // The field asks this source for the keyboard state, which lets LiveShift report Shift with no
    // modifier on the mouse event.
    Keyboard::setSource([this] { return m_live; });
    clippreview::setpreviewer([this](QPoint at, const QRect &column, const QString &path) {
        m_previews << QStringLiteral("%1 %2 beside %3 %4 %5")
                          .arg(at.x())
                          .arg(at.y())
                          .arg(column.left())
                          .arg(column.right())
                          .arg(path);
    });
}

void TestEventBoxClicks::init()
{
    m_live = Qt::NoModifier;
    m_previews.clear();
    m_dialogs = new FakeEventDialogs;
    m_column = new qzwg;
    // Inserts a V/O tag into the column and gives it an empty record, so the field has a tag to
    // write into.
    scriptglobals::doinsertr(nullptr, QStringLiteral("V/O"), m_column, QString());
    m_column->GetObject(0).setAttribute(QStringLiteral("<tarvoobj></tarvoobj>"));
    m_field = newleftfieldfor(m_column);
    m_field->show();
    // Waits until the field is on screen, so CharPosToXY gives laid-out positions and clicks land
    // on the box.
    QVERIFY(QTest::qWaitForWindowExposed(m_field));
    // Two characters first, so putbox puts the box at offset 2, which is the offset the expected
    // dialog calls name.
    m_field->puttext(QStringLiteral("ab"));
}

void TestEventBoxClicks::cleanup()
{
    delete m_field;
    delete m_column;
    delete m_dialogs;
}

void TestEventBoxClicks::putbox(const QString &record)
{
    m_field->putpictstring(record, scriptglobals::mytagpics.at(0));
    // The caret goes back to 0, so the later check that SelStart is 3 shows the click itself moved
    // it past the box.
    m_field->setSelStart(0);
}

void TestEventBoxClicks::click(Gesture gesture)
{
    // Adds (10, 6) to the top-left of character 2 in viewport coordinates, so the click falls
    // inside the box's picture rather than on its edge.
    const QPoint at = m_field->CharPosToXY(2) - m_field->viewport()->pos() + QPoint(10, 6);
    switch (gesture) {
    case Gesture::Plain:
        QTest::mouseClick(m_field->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        break;
    case Gesture::Contextual:
        // Through the window, so the menu request follows the press as it does for a user.
        QTest::mouseClick(m_field->windowHandle(), Qt::RightButton, Qt::NoModifier,
                          m_field->viewport()->mapTo(m_field, at));
        break;
    case Gesture::Shift:
        QTest::mouseClick(m_field->viewport(), Qt::LeftButton, Qt::ShiftModifier, at);
        break;
    case Gesture::Alt:
        QTest::mouseClick(m_field->viewport(), Qt::LeftButton, Qt::AltModifier, at);
        break;
    case Gesture::LiveShift:
        // m_live is set only around this one click and reset afterwards, so later gestures see no
        // Shift.
        m_live = Qt::ShiftModifier;
        QTest::mouseClick(m_field->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        m_live = Qt::NoModifier;
        break;
    }
}

void TestEventBoxClicks::routing_data()
{
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<QString>("record");
    QTest::addColumn<QStringList>("log");

    const QString offset = QStringLiteral("mypictoffset 2");
    const QString window = QStringLiteral("parentwindow");
    const QString field = QStringLiteral("parentfield 0");
    const QString obj = QStringLiteral("parentobj 2");
    // type only names the row. accessor is the dialog expected, and empty means no dialog. calls
    // is the order of calls between Show and parseincoming, and that order differs from one dialog
    // to the next.
    struct Kind {
        QString type;
        QString record;
        QString accessor;
        QStringList calls;
    };
    // The lower-case and mixed-case rows expect the same dialog as the upper-case ones, and the
    // clip family's basecode comes out upper case ("sot" gives "basecode SOT"). An unknown type,
    // or a record whose first child is not type, opens nothing.
    const QList<Kind> kinds{
        {"FONT", bare("FONT"), "FontEditWin", {offset, window, obj, field}},
        {"REMOTE", bare("REMOTE"), "REMOTEEditWin", {offset, obj, window, field}},
        {"DVE", bare("DVE"), "dveeditwin", {offset, obj, window, field}},
        {"V/O", clip("V/O", ""), "VidpathEditWin", {window, field, obj, "basecode V/O"}},
        {"SOT", clip("SOT", ""), "VidpathEditWin", {window, field, obj, "basecode SOT"}},
        {"PKG", clip("PKG", ""), "VidpathEditWin", {window, field, obj, "basecode PKG"}},
        {"ANCHOR",
         bare("ANCHOR"),
         "AnchorEditWin",
         {offset, window, field, obj, "basecode ANCHOR"}},
        {"BOX", clip("BOX", "/pictures/logo.png"), "BoxEditWin", {obj, offset, window, field}},
        {"font", bare("font"), "FontEditWin", {offset, window, obj, field}},
        {"Box", clip("Box", "/pictures/logo.png"), "BoxEditWin", {obj, offset, window, field}},
        {"sot", clip("sot", ""), "VidpathEditWin", {window, field, obj, "basecode SOT"}},
        {"unknown TAPE", bare("TAPE"), "", {}},
        {"type not first", "<tarvoobj><note>x</note><type>DVE</type></tarvoobj>", "", {}},
    };
    const QList<QPair<const char *, Gesture>> gestures{
        {"contextual", Gesture::Contextual},
        {"shift", Gesture::Shift},
        {"live shift", Gesture::LiveShift},
        {"alt", Gesture::Alt},
    };
    // Each kind gets four opening gestures that expect its log, plus one plain click that expects
    // none: 13 kinds give 65 rows.
    for (const Kind &kind : kinds) {
        const QStringList log = kind.accessor.isEmpty()
                                    ? QStringList()
                                    : opened(kind.accessor, kind.calls, kind.record);
        for (const auto &[name, gesture] : gestures)
            QTest::addRow("%s %s", name, qPrintable(kind.type)) << gesture << kind.record << log;
        QTest::addRow("plain %s", qPrintable(kind.type))
            << Gesture::Plain << kind.record << QStringList();
    }
}

void TestEventBoxClicks::routing()
{
    QFETCH(Gesture, gesture);
    QFETCH(QString, record);
    QFETCH(QStringList, log);
    putbox(record);

    click(gesture);

    // Comparing whole lists checks the order of the calls as well as which calls were made. The
    // V/O, SOT and PKG records here have an empty path, so Shift opens a dialog rather than a
    // preview.
    QCOMPARE(m_dialogs->log, log);
    QVERIFY(m_previews.isEmpty());
    if (!log.isEmpty()) {
        // Picks the dialog from the prefix of the first log line, with BoxEditWin left as the last
        // choice.
        auto *dialog = static_cast<FakeEventDialogs::Dialog *>(
            log.first().startsWith("Font")      ? m_dialogs->FontEditWin()
            : log.first().startsWith("REMOTE")  ? m_dialogs->REMOTEEditWin()
            : log.first().startsWith("dve")     ? m_dialogs->dveeditwin()
            : log.first().startsWith("Vidpath") ? m_dialogs->VidpathEditWin()
            : log.first().startsWith("Anchor")  ? m_dialogs->AnchorEditWin()
                                                : m_dialogs->BoxEditWin());
        // The dialog gets the event's tag and place among its events, not the field.
        QCOMPARE(dialog->parentfield.tag, m_field->parentwgobj);
        QCOMPARE(dialog->parentfield.index, 0);
        QCOMPARE(dialog->parentobj, m_field->GetObject(0));
    }
    // The caret right after the box, nothing selected, the box marked as
    // the one acted on; a contextual click's menu request used the flag up,
    // and no other gesture sets it.
    QCOMPARE(m_field->SelStart(), 3);
    // Whatever the gesture, the caret ends after the box with nothing selected.
    QCOMPARE(m_field->SelLength(), 0);
    QCOMPARE(m_field->clickedbox(), m_field->GetObject(0));
    // After a contextual click, the menu request that followed the press has already cleared the
    // flag again.
    QVERIFY(!m_field->openingedit);
    // No context menu may still be open after any gesture.
    QVERIFY(!QApplication::activePopupWidget());
}

void TestEventBoxClicks::previewOfClipWithMovie_data()
{
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<QString>("type");
    // Only clip types with a movie path preview, including a lower-case type and the live Shift.
    QTest::addRow("shift V/O") << Gesture::Shift << "V/O";
    QTest::addRow("shift SOT") << Gesture::Shift << "SOT";
    QTest::addRow("live shift PKG") << Gesture::LiveShift << "PKG";
    QTest::addRow("shift pkg") << Gesture::Shift << "pkg";
}

void TestEventBoxClicks::previewOfClipWithMovie()
{
    QFETCH(Gesture, gesture);
    QFETCH(QString, type);
    // The path holds an XML escape, and the preview must receive it unescaped as "a & b.mov".
    putbox(clip(type, QStringLiteral("/clips/a &amp; b.mov")));

    click(gesture);

    // Beside the field, which stands for its column outside a window.
    const QPoint at = m_field->mapToGlobal(m_field->CharPosToXY(2));
    const QRect column = m_field->geometry();
    QCOMPARE(m_previews, QStringList{QStringLiteral("%1 %2 beside %3 %4 /clips/a & b.mov")
                                         .arg(at.x())
                                         .arg(at.y())
                                         .arg(column.left())
                                         .arg(column.right())});
    // A preview opens no dialog and leaves the opening flag down.
    QVERIFY(m_dialogs->log.isEmpty());
    QVERIFY(!m_field->openingedit);

    // The contextual click still edits such a clip.
    m_previews.clear();
    // The same clip under a contextual click goes to the dialog and not to the previewer.
    click(Gesture::Contextual);
    QVERIFY(m_previews.isEmpty());
    QCOMPARE(m_dialogs->log.first(), QStringLiteral("VidpathEditWin Show"));
}

void TestEventBoxClicks::boxWithoutRecordIsPlainClick_data()
{
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("logged");
    // Three records with no usable type: text that is not XML, an empty string (under a plain
    // click), and a tarvoobj with no child. Each row names the log line it expects.
    QTest::addRow("not XML, alt") << Gesture::Alt << "not <xml"
                                  << "event box without a record";
    QTest::addRow("not XML, plain") << Gesture::Plain << ""
                                    << "event box without a record";
    QTest::addRow("no first child, shift") << Gesture::Shift << "<tarvoobj/>"
                                           << "event box without a type: <tarvoobj></tarvoobj>";
}

void TestEventBoxClicks::boxWithoutRecordIsPlainClick()
{
    QFETCH(Gesture, gesture);
    QFETCH(QString, record);
    QFETCH(QString, logged);
    putbox(record);
    // Made after putbox, so only lines logged during the click are captured.
    LogCapture log;

    click(gesture);

    QVERIFY(m_dialogs->log.isEmpty());
    QCOMPARE(m_field->SelStart(), 3);
    QCOMPARE(m_field->SelLength(), 0);
    QVERIFY(!m_field->openingedit);
    // Exactly one line is logged per click; the message is shown when the check fails.
    QCOMPARE(log.lines.size(), 1);
    QVERIFY2(log.lines.first().contains(logged), qPrintable(log.lines.first()));
}

QTEST_MAIN(TestEventBoxClicks)
#include "tst_eventboxclicks.moc"
