/*
 * Covers the event dialogs a right-click on a box in a left field opens: how they show a stored
 * record, what OK writes back, that Cancel and Escape write nothing, and what happens when the box
 * vanishes or is redrawn while a dialog is open. init builds a fresh qzwg column with one DVE
 * object and shows a leftfield for it. open() makes a record that field's only box and
 * right-clicks it, returning the modal dialog. apply() sets the dialog's controls by object name,
 * and the tests then read back the column's stored record and the field's boxes. Other tests use a
 * full docwin, the shared dialog instances or a timefield on its own.
 */
#include "editor/docwin.h"
#include "eventdialogs/boxeditwin.h"
#include "eventdialogs/eventdialogs.h"
#include "eventdialogs/fonteditwin.h"
#include "eventdialogs/timefield.h"
#include "eventdialogs/vidpatheditwin.h"
#include "platform/keyboard.h"
#include "script/xmlhelpers.h"
#include "support/fakedialogs.h"
#include "support/leftfieldfixture.h"
#include "support/placeholdertags.h"
#include "support/scriptbits.h"
#include "textcontrol/vovurudirinsert.h"
#include "windowing/dwtb.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

using Edits = QList<QPair<QString, QString>>; // control name, text typed or item index chosen

QString bare(const QString &type)
{
    // A record holding only a type, as a freshly inserted box has.
    return QStringLiteral("<tarvoobj><type>%1</type></tarvoobj>").arg(type);
}

QString dve(const QString &duration, const QString &note, const QString &label, int index)
{
    // The arguments go into the XML as they are, so callers pass text already escaped, such as
    // "&amp;".
    return QStringLiteral("<tarvoobj><type>DVE</type><duration>%1</duration><note>%2</note>"
                          "<dvelabel>%3</dvelabel><dveindex>%4</dveindex></tarvoobj>")
        .arg(duration, note, label)
        .arg(index);
}

QString remote(const QString &duration, const QString &note, const QString &label, int index)
{
    return QStringLiteral("<tarvoobj><type>REMOTE</type><duration>%1</duration><note>%2</note>"
                          "<remotelabel>%3</remotelabel><remoteindex>%4</remoteindex></tarvoobj>")
        .arg(duration, note, label)
        .arg(index);
}

QString anchor(const QString &duration, const QString &name, const QString &note,
               const QString &label, int index)
{
    return QStringLiteral("<tarvoobj><type>ANCHOR</type><duration>%1</duration><anchorname>%2"
                          "</anchorname><note>%3</note><anchorlabel>%4</anchorlabel><anchorindex>"
                          "%5</anchorindex></tarvoobj>")
        .arg(duration, name, note, label)
        .arg(index);
}

// Each line becomes a field numbered from 0, and chosen goes into template. For example, font("",
// 0, {""}) yields one empty field 0.
QString font(const QString &time, int chosen, const QStringList &lines)
{
    QString fields;
    for (int i = 0; i < lines.size(); ++i)
        fields += QStringLiteral("<field><number>%1</number><text>%2</text></field>")
                      .arg(i)
                      .arg(lines.at(i));
    return QStringLiteral("<tarvoobj><type>FONT</type><time>%1</time><template>%2</template>%3"
                          "</tarvoobj>")
        .arg(time)
        .arg(chosen)
        .arg(fields);
}

} // namespace

class TestEventDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opens_data();
    void opens();
    void writes_data();
    void writes();
    void reopensWithWhatOkWrote();
    void cancelWritesNothing_data();
    void cancelWritesNothing();
    void okWhenTheBoxIsGone();
    void okMarksTheScriptChanged();
    void closingGivesTheScriptWindowTheKeyboardBack_data();
    void closingGivesTheScriptWindowTheKeyboardBack();
    void okAfterTheFieldWasRedrawn();
    void fontLinesKeepTheirText();
    void oneInstanceShownWithoutBlocking();
    void timeField_data();
    void timeField();

private:
    EventDialogFrame *open(const QString &record);
    void apply(EventDialogFrame *dialog, const Edits &edits);

    // All three are created in init and deleted in cleanup, so every test starts with a new
    // column, field and box recorder.
    qzwg *m_column = nullptr;
    leftfield *m_field = nullptr;
    FakeDialogs *m_boxes = nullptr;
};

void TestEventDialogs::initTestCase()
{
    scriptglobals::deffont = QStringLiteral("DejaVu Sans");
    scriptglobals::deffontsize = 16;
    fillplaceholdertags();
    // The code reading the keyboard sees no modifier held, whatever the real keys are, so a
    // right-click stays a plain right-click.
    Keyboard::setSource([] { return Qt::NoModifier; });
    EventDialogs::install();
}

void TestEventDialogs::init()
{
    m_boxes = new FakeDialogs;
    m_column = new qzwg;
    // The DVE insert gives the column the object at index 0 where the field stores its tag.
    scriptglobals::doinsertr(nullptr, QStringLiteral("DVE"), m_column, QString());
    m_field = newleftfieldfor(m_column);
    m_field->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_field));
}

void TestEventDialogs::cleanup()
{
    if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
        dialog->reject();
    // The field is deleted before the column it renders.
    delete m_field;
    delete m_column;
    delete m_boxes;
}

// Puts the record into the field as its one box, after a note (so into its
// tag's record), and opens the box's dialog with a contextual click.
EventDialogFrame *TestEventDialogs::open(const QString &record)
{
    m_field->setText(QString());
    // "ab" comes first, so the box sits at character 2, after a note, and the record becomes part
    // of the tag's text record.
    m_field->puttext(QStringLiteral("ab"));
    m_field->putpictstring(record, scriptglobals::mytagpics.at(0));
    // Ten right and six down from character 2's position lies inside the box.
    const QPoint at = m_field->CharPosToXY(2) + QPoint(10, 6);
    QTest::mouseClick(m_field->windowHandle(), Qt::RightButton, Qt::NoModifier, at);
    return qobject_cast<EventDialogFrame *>(QApplication::activeModalWidget());
}

void TestEventDialogs::apply(EventDialogFrame *dialog, const Edits &edits)
{
    for (const auto &[name, value] : edits) {
        // Popups are set by item index. Line edits are emptied first, so the value replaces what
        // the dialog showed.
        if (auto *popup = dialog->findChild<QComboBox *>(name)) {
            popup->setCurrentIndex(value.toInt());
        } else {
            auto *field = dialog->findChild<QLineEdit *>(name);
            QVERIFY2(field, qPrintable(name));
            field->selectAll();
            QTest::keyClick(field, Qt::Key_Delete);
            // Only printable ASCII (0x20 to 0x7e) is typed. Other characters, such as \x01 or
            // U+FFFE, go in through insert.
            const bool typeable = std::all_of(value.begin(), value.end(), [](QChar c) {
                return c.unicode() >= 0x20 && c.unicode() < 0x7f;
            });
            if (typeable)
                QTest::keyClicks(field, value);
            else
                field->insert(value); // as a paste brings it in
        }
    }
}

void TestEventDialogs::opens_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("title");
    // Each entry is name=text, split at the first '='. Controls not listed are not checked.
    QTest::addColumn<QStringList>("shown"); // "name=text" of the controls, the popup by item

    QTest::newRow("fresh DVE") << bare("DVE") << "DVE Edit"
                               << QStringList{"Fonttime=", "remotenote=", "remotetype=SNG",
                                              "templatenumber="};
    // The template number shown is index + 1 in three digits: index 4 shows "005", index 3 shows
    // "004".
    QTest::newRow("REMOTE index 4") << remote("0:45", "live", "OTHER", 4) << "REMOTE Edit"
                                    << QStringList{"Fonttime=0:45", "remotenote=live",
                                                   "remotetype=OTHER", "templatenumber=005"};
    QTest::newRow("ANCHOR Weather")
        << anchor("1:05", "Kim &amp; Lee", "", "Weather", 3) << "ANCHOR Edit"
        << QStringList{"Fonttime=1:05", "anchorname=Kim & Lee", "remotenote=", "remotetype=Weather",
                       "templatenumber=004"};
    // The stored label decodes to "Anchor 1&&2", and the popup shows it with a single ampersand.
    // writes_data expects the doubled form to be written back.
    QTest::newRow("ANCHOR 1&2 shows one ampersand")
        << anchor("0:00", "", "", "Anchor 1&amp;&amp;2", 2) << "ANCHOR Edit"
        << QStringList{"remotetype=Anchor 1&2"};
    // An index that is not a number, or past the list as with 9, falls back to the first item,
    // SNG. A word also leaves the template number empty.
    QTest::newRow("index a word")
        << remote("", "", "", 0).replace("<remoteindex>0", "<remoteindex>x") << "REMOTE Edit"
        << QStringList{"remotetype=SNG", "templatenumber="};
    QTest::newRow("index past the list")
        << dve("0:10", "", "", 9) << "DVE Edit" << QStringList{"remotetype=SNG"};
    QTest::newRow("twelve minutes")
        << dve("12:30", "", "", 1) << "DVE Edit" << QStringList{"Fonttime=12:30", "remotetype=ENG"};
    // Empty elements show the same as missing ones.
    QTest::newRow("empty elements of a rendered record")
        << "<tarvoobj><type>DVE</type><duration/><note/><dvelabel/><dveindex/></tarvoobj>"
        << "DVE Edit" << QStringList{"Fonttime=", "remotenote=", "remotetype=SNG"};
    QTest::newRow("fresh FONT") << bare("FONT") << "FONT Edit"
                                << QStringList{"Fonttime=", "PopupMenu1=1 line",
                                               "Fontfield0=", "templatenumber="};
    // Template 2 selects "3 line" and shows three fields. The time "0:1_" is displayed as stored,
    // and &lt;c&gt; is shown decoded as <c>.
    QTest::newRow("FONT three lines")
        << font("0:1_", 2, {"a", "b &lt;c&gt;", "d"}) << "FONT Edit"
        << QStringList{"Fonttime=0:1_",    "PopupMenu1=3 line", "Fontfield0=a",
                       "Fontfield1=b <c>", "Fontfield2=d",      "templatenumber=003"};
    QTest::newRow("lower-case font")
        << bare("font") << "font Edit" << QStringList{"PopupMenu1=1 line"};
    // Template 7 is past the three line choices and shows "3 line". Field 1 is placed by its
    // number whatever its order, and field 5, past the lines, is not shown.
    QTest::newRow("FONT template past the lines")
        << "<tarvoobj><type>FONT</type><template>7</template><field><number>5</number><text>x"
           "</text></field><field><number>1</number><text>two</text></field></tarvoobj>"
        << "FONT Edit"
        << QStringList{"PopupMenu1=3 line", "Fontfield0=", "Fontfield1=two", "Fontfield2="};
}

void TestEventDialogs::opens()
{
    QFETCH(QString, record);
    QFETCH(QString, title);
    QFETCH(QStringList, shown);

    EventDialogFrame *dialog = open(record);
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), title);
    for (const QString &pair : shown) {
        const QString name = pair.section('=', 0, 0);
        const QString text = pair.section('=', 1);
        // Each name is looked up first as a popup, then as a label, then as a line edit.
        if (auto *popup = dialog->findChild<QComboBox *>(name))
            QCOMPARE(popup->currentText(), text);
        else if (auto *label = dialog->findChild<QLabel *>(name))
            QCOMPARE(label->text(), text);
        else
            QCOMPARE(dialog->findChild<QLineEdit *>(name)->displayText(), text);
    }
}

void TestEventDialogs::writes_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<Edits>("edits");
    QTest::addColumn<QString>("written");

    // A fresh DVE left untouched writes every element: time 0:00, an empty note, the first label
    // SNG and index 0.
    QTest::newRow("fresh DVE unchanged") << bare("DVE") << Edits{} << dve("0:00", "", "SNG", 0);
    QTest::newRow("DVE INTERNET") << bare("DVE")
                                  << Edits{{"Fonttime", "0:45"},
                                           {"remotenote", "squeeze"},
                                           {"remotetype", "3"}}
                                  << dve("0:45", "squeeze", "INTERNET", 3);
    // An unfilled last seconds digit becomes 0: "1:3" is written 1:30, and "1230" without a colon
    // is written 12:30. FONT keeps "1:3_" as masked.
    QTest::newRow("DVE 1:3 unfilled")
        << bare("DVE") << Edits{{"Fonttime", "1:3"}} << dve("1:30", "", "SNG", 0);
    QTest::newRow("REMOTE 1:3 unfilled, OTHER")
        << bare("REMOTE") << Edits{{"Fonttime", "1:3"}, {"remotetype", "4"}}
        << remote("1:30", "", "OTHER", 4);
    QTest::newRow("ANCHOR Weather")
        << bare("ANCHOR") << Edits{{"Fonttime", "1:3"}, {"anchorname", "Kim"}, {"remotetype", "3"}}
        << anchor("1:30", "Kim", "", "Weather", 3);
    QTest::newRow("ANCHOR 1&2 stored as the template holds it")
        << bare("ANCHOR") << Edits{{"remotetype", "2"}}
        << anchor("0:00", "", "", "Anchor 1&amp;&amp;2", 2);
    QTest::newRow("notes Rock & Roll <live>")
        << bare("REMOTE") << Edits{{"remotenote", "Rock & Roll <live>"}}
        << remote("0:00", "Rock &amp; Roll &lt;live&gt;", "SNG", 0);
    QTest::newRow("quotes stay as typed") << bare("DVE") << Edits{{"remotenote", "it's \"live\""}}
                                          << dve("0:00", "it's \"live\"", "SNG", 0);
    // Characters XML cannot hold are dropped: \x01, \x1f and U+FFFE vanish, leaving "abcd".
    QTest::newRow("characters XML cannot hold") << bare("DVE")
                                                << Edits{{"remotenote", QStringLiteral("a\x01"
                                                                                       "b\x1f"
                                                                                       "c\uFFFE"
                                                                                       "d")}}
                                                << dve("0:00", "abcd", "SNG", 0);
    QTest::newRow("twelve minutes thirty")
        << bare("DVE") << Edits{{"Fonttime", "12:30"}} << dve("12:30", "", "SNG", 0);
    QTest::newRow("digits without a colon")
        << bare("REMOTE") << Edits{{"Fonttime", "1230"}} << remote("12:30", "", "SNG", 0);
    // A type in mixed or lower case is written in capitals.
    QTest::newRow("mixed-case dve written in capitals")
        << bare("Dve") << Edits{} << dve("0:00", "", "SNG", 0);
    QTest::newRow("fresh FONT unchanged") << bare("FONT") << Edits{} << font("", 0, {""});
    QTest::newRow("FONT 1:3 kept")
        << bare("FONT") << Edits{{"Fonttime", "1:3"}} << font("1:3_", 0, {""});
    QTest::newRow("FONT ten minutes")
        << bare("FONT") << Edits{{"Fonttime", "10:05"}} << font("10:05", 0, {""});
    // Going back to one line writes only field 0 and template 0, although fontLinesKeepTheirText
    // shows the dialog still holds the hidden lines' text.
    QTest::newRow("FONT three lines then one") << bare("FONT")
                                               << Edits{{"PopupMenu1", "2"},
                                                        {"Fontfield0", "a"},
                                                        {"Fontfield1", "b"},
                                                        {"Fontfield2", "c"},
                                                        {"PopupMenu1", "0"}}
                                               << font("", 0, {"a"});
    QTest::newRow("FONT two lines escaped") << bare("FONT")
                                            << Edits{{"Fonttime", "0:05"},
                                                     {"PopupMenu1", "1"},
                                                     {"Fontfield0", "Rock & Roll"},
                                                     {"Fontfield1", "<live>"}}
                                            << font("0:05", 1, {"Rock &amp; Roll", "&lt;live&gt;"});
    QTest::newRow("lower-case font written FONT")
        << bare("font") << Edits{{"Fontfield0", "x"}} << font("", 0, {"x"});
    // Template 9 with fields 0 and 2 is written as template 2 with three fields, and the missing
    // field 1 is written empty.
    QTest::newRow("FONT template past the lines keeps them")
        << "<tarvoobj><type>FONT</type><template>9</template><field><number>0</number><text>a"
           "</text></field><field><number>2</number><text>c</text></field></tarvoobj>"
        << Edits{} << font("", 2, {"a", "", "c"});
}

void TestEventDialogs::writes()
{
    QFETCH(QString, record);
    QFETCH(Edits, edits);
    QFETCH(QString, written);

    QPointer<EventDialogFrame> dialog = open(record);
    QVERIFY(dialog);
    apply(dialog, edits);
    // The box object is taken before OK, so the check below can show the field dropped it when it
    // redrew.
    const VovuRudirObject edited = m_field->GetObject(0);
    QTest::mouseClick(dialog->findChild<QPushButton *>("Font_OK"), Qt::LeftButton);

    QTRY_VERIFY(!dialog);
    // The record went into the box, the field stored it into its tag, then
    // redrew its boxes from the tag: a new box holds the record.
    QCOMPARE(m_column->GetObject(0).Attribute(), tag(run("ab") + written));
    QVERIFY(edited.isNull());
    QCOMPARE(attributes(*m_field), QStringList{written});
    // The box appears in the text as U+FFFC, the object replacement character, right after "ab".
    QCOMPARE(m_field->Text(), QStringLiteral("ab") + QChar(0xFFFC));
    QVERIFY(m_boxes->boxes.isEmpty());
}

void TestEventDialogs::reopensWithWhatOkWrote()
{
    QPointer<EventDialogFrame> dialog = open(bare("DVE"));
    apply(dialog, {{"Fonttime", "0:45"}, {"remotenote", "a & b"}, {"remotetype", "3"}});
    // Return in a line edit acts as OK.
    QTest::keyClick(dialog->findChild<QLineEdit *>("remotenote"), Qt::Key_Return);
    QTRY_VERIFY(!dialog);

    // The box now holds the record as the field rendered it.
    m_field->setSelStart(0);
    const QPoint at = m_field->CharPosToXY(2) + QPoint(10, 6);
    QTest::mouseClick(m_field->windowHandle(), Qt::RightButton, Qt::NoModifier, at);
    dialog = qobject_cast<EventDialogFrame *>(QApplication::activeModalWidget());
    QVERIFY(dialog);
    QCOMPARE(dialog->findChild<QLineEdit *>("Fonttime")->text(), QString("0:45"));
    QCOMPARE(dialog->findChild<QLineEdit *>("remotenote")->text(), QString("a & b"));
    QCOMPARE(dialog->findChild<QComboBox *>("remotetype")->currentText(), QString("INTERNET"));
    // Index 3 shows as template number "004".
    QCOMPARE(dialog->findChild<QLabel *>("templatenumber")->text(), QString("004"));
}

void TestEventDialogs::cancelWritesNothing_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<Edits>("edits");
    QTest::addColumn<bool>("escape");
    QTest::newRow("ANCHOR, Cancel") << anchor("1:05", "Kim", "note", "Weather", 3)
                                    << Edits{{"Fonttime", "2:00"},
                                             {"anchorname", "x"},
                                             {"remotenote", "y"},
                                             {"remotetype", "1"}}
                                    << false;
    QTest::newRow("FONT, Escape") << font("0:1_", 1, {"a", "b"})
                                  << Edits{{"PopupMenu1", "2"}, {"Fontfield2", "c"}} << true;
}

void TestEventDialogs::cancelWritesNothing()
{
    QFETCH(QString, record);
    QFETCH(Edits, edits);
    QFETCH(bool, escape);
    QPointer<EventDialogFrame> dialog = open(record);
    // The record is taken after the dialog opens but before any edit, so any write from the edits
    // would change it.
    const QString before = m_column->GetObject(0).Attribute();
    apply(dialog, edits);
    if (escape)
        QTest::keyClick(dialog, Qt::Key_Escape);
    else
        QTest::mouseClick(dialog->findChild<QPushButton *>("Font_Cancel"), Qt::LeftButton);
    QTRY_VERIFY(!dialog);
    QCOMPARE(m_column->GetObject(0).Attribute(), before);
    // The field still has exactly one box, holding the original record.
    QCOMPARE(attributes(*m_field), QStringList{record});
}

void TestEventDialogs::okWhenTheBoxIsGone()
{
    QPointer<EventDialogFrame> dialog = open(bare("DVE"));
    apply(dialog, {{"remotenote", "kept"}});
    // The field is rebuilt from another record meanwhile: the box is gone.
    m_column->GetObject(0).setAttribute(tag(bare("REMOTE")));
    m_field->renderfromparent();

    QTest::mouseClick(dialog->findChild<QPushButton *>("Font_OK"), Qt::LeftButton);

    // OK then shows one box, keeps the dialog open with the typed note, and leaves the new record
    // untouched.
    QCOMPARE(m_boxes->boxes.size(), 1);
    QVERIFY(m_boxes->boxes.first().contains("no longer in the script"));
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->findChild<QLineEdit *>("remotenote")->text(), QString("kept"));
    QCOMPARE(m_column->GetObject(0).Attribute(), tag(bare("REMOTE")));
}

void TestEventDialogs::okAfterTheFieldWasRedrawn()
{
    const QString record =
        QStringLiteral("<tarvoobj><type>DVE</type><duration/><note>a &amp; b</note></tarvoobj>");
    QPointer<EventDialogFrame> dialog = open(record);
    apply(dialog, {{"Fonttime", "0:15"}});
    // A layout pass redraws the field from its tag while the dialog is open.
    const VovuRudirObject clicked = m_field->GetObject(0);
    m_field->origtext.clear();
    m_field->renderfromparent();
    // An offset of -1 shows that the clicked object is no longer in the field. OK still writes to
    // the box that took its place, keeping the note's escaping and filling the missing elements.
    QCOMPARE(clicked.Offset(), -1);

    QTest::mouseClick(dialog->findChild<QPushButton *>("Font_OK"), Qt::LeftButton);
    QTRY_VERIFY(!dialog);
    QVERIFY(m_boxes->boxes.isEmpty());
    QCOMPARE(attributes(*m_field), QStringList{dve("0:15", "a &amp; b", "SNG", 0)});
}

void TestEventDialogs::okMarksTheScriptChanged()
{
    docwin window;
    window.setTitle(QStringLiteral("Untitled 1"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    scriptglobals::doinsertr(&window, QStringLiteral("REMOTE"), window.WGMain, QString());
    QTRY_VERIFY(!window.mylfields().isEmpty());
    leftfield *field = window.mylfields().first();
    QTRY_COMPARE(field->GetObjectCount(), 1);
    // The modified flag is cleared after the insert, so the check after OK sees only the dialog's
    // change.
    window.script()->setModified(false);

    const QPoint at = field->CharPosToXY(field->GetObject(0).Offset()) + QPoint(10, 6);
    QTest::mouseClick(window.windowHandle(), Qt::RightButton, Qt::NoModifier,
                      field->mapTo(&window, at));
    QPointer<EventDialogFrame> dialog =
        qobject_cast<EventDialogFrame *>(QApplication::activeModalWidget());
    QVERIFY(dialog);
    // The dialog keeps the docwin it was opened from.
    QCOMPARE(dialog->parentwindow.data(), &window);
    QVERIFY(!window.script()->isModified());
    apply(dialog, {{"remotenote", "feed"}});
    QTest::mouseClick(dialog->findChild<QPushButton *>("Font_OK"), Qt::LeftButton);
    QTRY_VERIFY(!dialog);

    // Writing a record changes no text, yet the script has changed.
    QVERIFY(window.script()->isModified());
    QVERIFY(window.WGMain->GetObject(0).Attribute().contains("<note>feed</note>"));
}

void TestEventDialogs::closingGivesTheScriptWindowTheKeyboardBack_data()
{
    QTest::addColumn<QString>("how");
    for (const char *how : {"OK", "Cancel", "Escape"})
        QTest::newRow(how) << how;
}

// The field whose box was clicked has the keyboard again, and the toolbar
// offers what it offers in a left field.
void TestEventDialogs::closingGivesTheScriptWindowTheKeyboardBack()
{
    QFETCH(QString, how);
    docwin window;
    window.setTitle(QStringLiteral("Untitled 1"));
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    scriptglobals::doinsertr(&window, QStringLiteral("REMOTE"), window.WGMain, QString());
    QTRY_VERIFY(!window.mylfields().isEmpty());
    leftfield *field = window.mylfields().first();
    QTRY_COMPARE(field->GetObjectCount(), 1);

    const QPoint at = field->CharPosToXY(field->GetObject(0).Offset()) + QPoint(10, 6);
    QTest::mouseClick(window.windowHandle(), Qt::RightButton, Qt::NoModifier,
                      field->mapTo(&window, at));
    QPointer<EventDialogFrame> dialog =
        qobject_cast<EventDialogFrame *>(QApplication::activeModalWidget());
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isActiveWindow());
    // curcolumn is 0 while the dialog has the keyboard and must be 1 once it closes, whichever way
    // it was closed.
    QCOMPARE(window.curcolumn, 0);
    if (how == "Escape")
        QTest::keyClick(dialog, Qt::Key_Escape);
    else
        QTest::mouseClick(dialog->findChild<QPushButton *>("Font_" + how), Qt::LeftButton);
    QTRY_VERIFY(!dialog);

    QTRY_VERIFY(window.isActiveWindow());
    QCOMPARE(QApplication::focusWidget(), field);
    QCOMPARE(window.curcolumn, 1);
    QStringList enabled;
    // For the first ten toolbar actions the list holds the text of each enabled action, "|" for an
    // enabled separator and "-" for a disabled action.
    for (const QAction *item : window.mydwtb->actions().mid(0, 10))
        enabled << (item->isEnabled() ? (item->isSeparator() ? "|" : item->text()) : "-");
    QCOMPARE(enabled.join(' '), QStringLiteral("- - - - FONT Graphic - - | Prompt"));
}

void TestEventDialogs::fontLinesKeepTheirText()
{
    auto *dialog = qobject_cast<FontEditWin *>(open(font("", 0, {"one"})));
    QVERIFY(dialog);
    QVERIFY(dialog->Fontfield(0)->isVisible());
    QVERIFY(!dialog->Fontfield(1)->isVisible());
    QVERIFY(!dialog->Fontfield(2)->isVisible());
    apply(dialog, {{"PopupMenu1", "2"}, {"Fontfield1", "two"}, {"Fontfield2", "three"}});
    QVERIFY(dialog->Fontfield(2)->isVisible());
    // Shrinking to one line hides fields 1 and 2 but keeps their text, and the template number
    // follows the popup index (index 0 shows "001").
    apply(dialog, {{"PopupMenu1", "0"}});
    QVERIFY(!dialog->Fontfield(1)->isVisible());
    QCOMPARE(dialog->findChild<QLabel *>("templatenumber")->text(), QString("001"));
    apply(dialog, {{"PopupMenu1", "2"}});
    QCOMPARE(dialog->Fontfield(1)->text(), QString("two"));
    QCOMPARE(dialog->Fontfield(2)->text(), QString("three"));
    QVERIFY(dialog->Fontfield(1)->isVisible());
}

void TestEventDialogs::oneInstanceShownWithoutBlocking()
{
    EventDialogHost &host = EventDialogHost::current();
    // The host hands out one dialog per type and returns the same one on each call. Each type has
    // its own dialog.
    QPointer<QDialog> first = dynamic_cast<QDialog *>(host.dveeditwin());
    QCOMPARE(dynamic_cast<QDialog *>(host.dveeditwin()), first.data());
    QVERIFY(dynamic_cast<QDialog *>(host.REMOTEEditWin()) != first.data());
    // Show() returns while the dialog is open, although the dialog is application-modal.
    host.dveeditwin()->Show(); // returns at once
    QVERIFY(first->isVisible());
    QCOMPARE(first->windowModality(), Qt::ApplicationModal);
    QCOMPARE(first->size(), QSize(414, 228));
    // A minimum size equal to the maximum size makes the DVE dialog fixed at 414×228.
    QCOMPARE(first->minimumSize(), first->maximumSize());
    QCOMPARE(first->windowTitle(), QString("DVE Edit"));
    auto *anchor = dynamic_cast<QDialog *>(host.AnchorEditWin());
    QCOMPARE(anchor->size(), QSize(414, 228));
    QVERIFY(anchor->maximumWidth() > 414); // the ANCHOR dialog alone can be resized
    QCOMPARE(dynamic_cast<QDialog *>(host.FontEditWin())->windowTitle(), QString("Font Edit"));
    first->close();
    // Closing deletes the dialog, and the host then builds a new one on the next request.
    QTRY_VERIFY(!first);
    QVERIFY(host.dveeditwin());
    QVERIFY(dynamic_cast<VidpathEditWin *>(host.VidpathEditWin()));
    QVERIFY(dynamic_cast<BoxEditWin *>(host.BoxEditWin()));
    QCOMPARE(host.VidpathEditWin(), host.VidpathEditWin());
    // Deleting all six dialogs lets the next test get fresh instances.
    for (EventEditDialog *d : {host.dveeditwin(), host.REMOTEEditWin(), host.AnchorEditWin(),
                               host.FontEditWin(), host.VidpathEditWin(), host.BoxEditWin()})
        delete dynamic_cast<QDialog *>(d);
}

void TestEventDialogs::timeField_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("masked");
    // shown is what the field displays and masked is its m:ss reading, with _ for each missing
    // digit.
    QTest::newRow("nothing") << ""
                             << ""
                             << "";
    QTest::newRow("m:ss") << "1:30"
                          << "1:30"
                          << "1:30";
    QTest::newRow("last digit missing") << "1:3"
                                        << "1:3"
                                        << "1:3_";
    QTest::newRow("seconds missing") << "2:"
                                     << "2:"
                                     << "2:__";
    QTest::newRow("minutes missing") << ":45"
                                     << ":45"
                                     << "_:45";
    QTest::newRow("three minute digits") << "123:45"
                                         << "123:45"
                                         << "123:45";
    // After four minute digits the colon is refused, so "12345" is shown and read as 123:45.
    QTest::newRow("no colon after four minute digits") << "1234:5"
                                                       << "12345"
                                                       << "123:45";
    // Digits without a colon are read with the last two as seconds: "130" reads 1:30, "13" reads
    // 1:3_, "4" reads 4:__.
    QTest::newRow("digits like the mask") << "130"
                                          << "130"
                                          << "1:30";
    QTest::newRow("one digit") << "4"
                               << "4"
                               << "4:__";
    QTest::newRow("two digits") << "13"
                                << "13"
                                << "1:3_";
    // Letters and a third seconds digit are refused as typed, so they never reach the text.
    QTest::newRow("letters refused") << "1a:b30"
                                     << "1:30"
                                     << "1:30";
    QTest::newRow("third second digit refused") << "0:456"
                                                << "0:45"
                                                << "0:45";
}

void TestEventDialogs::timeField()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, masked);
    timefield field;
    field.show();
    QTest::keyClicks(&field, typed);
    QCOMPARE(field.displayText(), shown);
    QCOMPARE(field.maskedtext(), masked);
}

QTEST_MAIN(TestEventDialogs)
#include "tst_eventdialogs.moc"
