#include "foundation/scriptglobals.h"
#include "platform/xmldom.h"
#include "script/clipboard.h"
#include "script/insertion.h"
#include "script/scriptdocument.h"
#include "script/scriptfile.h"
#include "script/scriptformat.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "script/textsurface.h"
#include "support/logcapture.h"
#include "support/placeholdertags.h"
#include "textcontrol/vovurudir.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QtTest>
#include <pugixml.hpp>
#include <tuple>

namespace {

const QString O = QStringLiteral("\uFFFC"); // an inline object in the text

// Blocks the XML parser holds, while counting() is on.
int parserblocks = 0;
void *countedallocate(size_t size)
{
    ++parserblocks;
    return std::malloc(size);
}
void countedfree(void *block)
{
    --parserblocks;
    std::free(block);
}

QImage square(QRgb colour, int side = 20)
{
    QImage picture(side, side, QImage::Format_ARGB32);
    picture.fill(QColor::fromRgb(colour));
    return picture;
}

// The document filled from a script body, as opening a file fills it.
void fill(ScriptDocument &document, const QString &body)
{
    QTextCursor cursor(&document);
    scriptglobals::renderdocument(
        scriptformat::readbody(
            XmlDocument::parse(scriptformat::head + body + scriptformat::tail).documentElement()),
        cursor);
}

// Every paragraph's formats and every run of text with its format, in order,
// and the format typing at the cursor takes.
QStringList formatsof(const QTextDocument &document, const QTextCursor &cursor)
{
    const auto properties = [](const QTextFormat &format) {
        QString text;
        QDebug(&text) << format.type() << format.properties();
        return text;
    };
    QStringList formats;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        formats << QStringLiteral("paragraph ") + properties(block.blockFormat()) +
                       properties(block.charFormat());
        for (auto it = block.begin(); !it.atEnd(); ++it)
            formats << it.fragment().text() + QLatin1Char(' ') +
                           properties(it.fragment().charFormat());
    }
    formats << QStringLiteral("typing ") + properties(cursor.charFormat());
    return formats;
}

bool hascolour(const QImage &image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                return true;
        }
    }
    return false;
}

} // namespace

class TestScriptDocument : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        scriptglobals::defaults.reset();
        scriptglobals::deffont = QStringLiteral("Geneva");
        scriptglobals::deffontsize = 16;
        fillplaceholdertags();
    }

    // Without a window, a tag shows the picture of its first event's kind
    // and, its events all deleted, the notes plate, as reading the script
    // again gives it; undo gives the picture back with the record.
    void tagPictureFollowsTheRecordWithoutAWindow()
    {
        const QString note = scriptformat::textrun(QStringLiteral("note"));
        const QString vo =
            QStringLiteral("<tarvoobj>%1<tarvoobj><type>V/O</type></tarvoobj></tarvoobj>")
                .arg(note);
        const QString sot =
            QStringLiteral("<tarvoobj>%1<tarvoobj><type>SOT</type></tarvoobj></tarvoobj>")
                .arg(note);
        const QString notes = QStringLiteral("<tarvoobj>%1</tarvoobj>").arg(note);
        const QString morenotes = QStringLiteral("<tarvoobj>%1%1</tarvoobj>").arg(note);
        ScriptDocument document;
        fill(document, scriptformat::textrun(QStringLiteral("Hello")) + vo);
        const VovuRudirObject tag = document.GetObject(0);
        QCOMPARE(placeholderindex(tag.Picture()), 2);
        QSignalSpy pictures(&document, &ScriptDocument::pictureChanged);
        const QList<std::tuple<QString, int, int>> steps = {
            {notes, 11, 1}, {morenotes, 11, 1}, {sot, 5, 2}, {vo, 2, 3}};
        for (const auto &[record, index, changes] : steps) {
            document.setRecord(tag, record);
            QCOMPARE(placeholderindex(tag.Picture()), index);
            QCOMPARE(pictures.count(), changes);
        }
        document.undo();
        QCOMPARE(placeholderindex(tag.Picture()), 5);
        document.undo();
        document.undo();
        QCOMPARE(placeholderindex(tag.Picture()), 11);
        document.redo();
        QCOMPARE(placeholderindex(tag.Picture()), 11);
        document.redo();
        QCOMPARE(placeholderindex(tag.Picture()), 5);
    }

    // A file keeps no alignment: a tag alone on its line is drawn, whatever
    // its record becomes, as reading the script again draws it, and undo
    // takes the line's alignment back with the record in one step.
    void loneTagLineFollowsTheRecord_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("around");
        QTest::addColumn<Qt::Alignment>("was");
        QTest::addColumn<Qt::Alignment>("becomes");
        const auto record = [](const QString &events) {
            return QStringLiteral("<tarvoobj>%1%2</tarvoobj>")
                .arg(scriptformat::textrun(QStringLiteral("note")), events);
        };
        const QString font = record(QStringLiteral("<tarvoobj><type>FONT</type></tarvoobj>"));
        const QString vo = record(QStringLiteral("<tarvoobj><type>V/O</type></tarvoobj>"));
        const QString notes = record(QString());
        const QString alone = QStringLiteral("\n");
        const Qt::Alignment left = Qt::AlignLeft, centred = Qt::AlignHCenter;
        QTest::newRow("FONT alone, deleted") << font << notes << alone << left << centred;
        QTest::newRow("notes alone, FONT added") << notes << font << alone << centred << left;
        QTest::newRow("V/O deleted") << vo << notes << alone << centred << centred;
        QTest::newRow("FONT within a line, deleted")
            << font << notes << QStringLiteral(" ") << left << left;
    }

    void loneTagLineFollowsTheRecord()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, around);
        QFETCH(Qt::Alignment, was);
        QFETCH(Qt::Alignment, becomes);
        ScriptDocument document;
        fill(document, scriptformat::textrun(QStringLiteral("Hello") + around) + before +
                           scriptformat::textrun(around + QStringLiteral("World")));
        const VovuRudirObject tag = document.GetObject(0);
        const auto alignment = [&] {
            return document.findBlock(tag.Offset()).blockFormat().alignment() &
                   Qt::AlignHorizontal_Mask;
        };
        QCOMPARE(alignment(), was);
        document.setRecord(tag, after);
        QCOMPARE(alignment(), becomes);
        document.undo();
        QCOMPARE(alignment(), was);
        QCOMPARE(tag.Attribute(), before);
        QVERIFY(!document.isUndoAvailable());
        document.redo();
        QCOMPARE(alignment(), becomes);
        QCOMPARE(tag.Attribute(), after);
    }

    // Records wait as parsed while a script is filled, and that keeps the
    // whole parsed file in memory; soon after, they are text and the file's
    // tree is gone, every record still as it was.
    void parsedFileGoesAfterFilling()
    {
        pugi::set_memory_management_functions(countedallocate, countedfree);
        const auto restore =
            qScopeGuard([] { pugi::set_memory_management_functions(std::malloc, std::free); });
        parserblocks = 0;
        ScriptDocument document;
        QString body;
        for (int i = 0; i < 200; ++i)
            body += scriptformat::textrun(QStringLiteral("words %1 ").arg(i)) +
                    QStringLiteral("<tarvoobj><tarvoobj><type>SOT</type><clip><seconds>%1"
                                   "</seconds></clip></tarvoobj></tarvoobj>")
                        .arg(i);
        fill(document, body);
        QVERIFY(parserblocks > 0);
        QTRY_COMPARE(parserblocks, 0);
        QCOMPARE(document.GetObjectCount(), 200);
        QCOMPARE(document.GetObject(7).Attribute(),
                 QStringLiteral("<tarvoobj><tarvoobj><type>SOT</type><clip><seconds>7</seconds>"
                                "</clip></tarvoobj></tarvoobj>"));
    }

    // An object taken out by an edit comes back with Undo as the same
    // object, with its values; once no Undo or Redo can bring it back, its
    // handle reads as empty.
    void objectsFollowUndoAndRedo()
    {
        ScriptDocument document;
        QTextCursor cursor(&document);
        document.InsertPlain(cursor, QStringLiteral("ab"));
        VovuRudirObject object = document.InsertObject(cursor, square(0xFF0000));
        object.setAttribute(QStringLiteral("<a/>"));
        document.InsertPlain(cursor, QStringLiteral("cd"));
        QCOMPARE(document.Text(), QStringLiteral("ab") + O + QStringLiteral("cd"));
        QCOMPARE(object.Offset(), 2);

        QTextCursor remove = document.RangeCursor(1, 2);
        remove.removeSelectedText();
        QCOMPARE(document.GetObjectCount(), 0);
        QCOMPARE(object.Offset(), -1);
        QVERIFY(!object.isNull()); // Undo may still bring it back
        QCoreApplication::processEvents();

        document.undo();
        QCOMPARE(document.GetObjectCount(), 1);
        QVERIFY(document.GetObject(0) == object);
        QCOMPARE(object.Offset(), 2);
        QCOMPARE(object.Attribute(), QStringLiteral("<a/>"));
        QCOMPARE(object.Picture(), square(0xFF0000));

        document.redo();
        QCOMPARE(object.Offset(), -1);
        QCoreApplication::processEvents();
        QVERIFY(!object.isNull());
        document.undo();
        QVERIFY(document.ObjectAtOffset(2) == object);

        // A new start of the history: what is in the text stays.
        document.setUndoRedoEnabled(false);
        document.setUndoRedoEnabled(true);
        QCoreApplication::processEvents();
        QCOMPARE(object.Attribute(), QStringLiteral("<a/>"));
        remove = document.RangeCursor(2, 1);
        remove.removeSelectedText();
        document.setUndoRedoEnabled(false);
        document.setUndoRedoEnabled(true);
        QCoreApplication::processEvents();
        QVERIFY(object.isNull());
        QCOMPARE(object.Attribute(), QString());
        object.setAttribute(QStringLiteral("<ignored/>")); // no effect, no crash
        QCOMPARE(object.Attribute(), QString());
    }

    // A record change for an object that an edit took out, kept only so that
    // Redo can bring it back, changes nothing: it would clear that Redo and
    // be in no saved file.
    void recordOfAnObjectOutsideTheTextIsLeftAlone()
    {
        ScriptDocument document;
        QTextCursor cursor(&document);
        document.InsertPlain(cursor, QStringLiteral("ab"));
        VovuRudirObject object = document.InsertObject(cursor, square(0xFF0000));
        object.setAttribute(QStringLiteral("<a/>"));
        document.RangeCursor(1, 2).removeSelectedText();
        document.undo();
        document.redo();
        QCOMPARE(object.Offset(), -1);
        QVERIFY(document.isRedoAvailable() || document.isUndoAvailable());
        const int undos = document.availableUndoSteps();
        const int redos = document.availableRedoSteps();
        QSignalSpy changes(&document, &ScriptDocument::recordChanged);

        LogCapture log;
        for (const auto edit :
             {ScriptDocument::RecordEdit::Step, ScriptDocument::RecordEdit::Typing})
            document.setRecord(object, QStringLiteral("<b/>"), edit);
        QCOMPARE(object.Attribute(), QStringLiteral("<a/>"));
        QCOMPARE(changes.count(), 0);
        QCOMPARE(document.availableUndoSteps(), undos);
        QCOMPARE(document.availableRedoSteps(), redos);
        QCOMPARE(
            log.lines.count(QStringLiteral("Record of an object not in the text left unchanged")),
            2);

        document.undo(); // it comes back with the record it had
        QCOMPARE(object.Offset(), 2);
        QCOMPARE(object.Attribute(), QStringLiteral("<a/>"));
        document.setRecord(object, QStringLiteral("<b/>"));
        QCOMPARE(object.Attribute(), QStringLiteral("<b/>"));
        QCOMPARE(changes.count(), 1);
    }

    // Typed record changes join the step before them while it is the last
    // change of the same record and nothing was saved or ended since.
    void typingJoinsTheStepBeforeUntilItEnds_data()
    {
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<int>("steps");
        QTest::newRow("typing") << QStringList{"type a", "type a", "type a"} << 1;
        QTest::newRow("ended") << QStringList{"type a", "end", "type a"} << 2;
        QTest::newRow("ended twice") << QStringList{"type a", "end", "end", "type a"} << 2;
        QTest::newRow("another record") << QStringList{"type a", "type b", "type a"} << 3;
        QTest::newRow("a step between") << QStringList{"type a", "step a", "type a"} << 3;
        QTest::newRow("a step joins nothing") << QStringList{"step a", "step a"} << 2;
        QTest::newRow("saved") << QStringList{"type a", "save", "type a"} << 2;
    }

    void typingJoinsTheStepBeforeUntilItEnds()
    {
        QFETCH(QStringList, edits);
        QFETCH(int, steps);
        ScriptDocument document;
        QTextCursor cursor(&document);
        const VovuRudirObject a = document.InsertObject(cursor, square(0xFF0000));
        const VovuRudirObject b = document.InsertObject(cursor, square(0x00FF00));
        const int before = document.availableUndoSteps();
        int typed = 0;
        for (const QString &edit : std::as_const(edits)) {
            const QString record = QStringLiteral("<r>%1</r>").arg(++typed);
            if (edit == QLatin1String("end"))
                document.endTypingStep();
            else if (edit == QLatin1String("save"))
                document.setModified(false);
            else
                document.setRecord(edit.endsWith(QLatin1Char('a')) ? a : b, record,
                                   edit.startsWith(QLatin1String("type"))
                                       ? ScriptDocument::RecordEdit::Typing
                                       : ScriptDocument::RecordEdit::Step);
        }
        QCOMPARE(document.availableUndoSteps() - before, steps);
    }

    // With no history, an object that an edit takes out of the text is
    // forgotten at once: by a delete, by typing over a selection, by a new
    // format over it. Filling an empty document keeps every object it put in.
    void objectsOutsideTheTextAreForgottenWithoutHistory()
    {
        ScriptDocument document;
        document.setUndoRedoEnabled(false);
        fill(document, QStringLiteral("<tarvotext><text>ab</text></tarvotext>"
                                      "<tarvoobj><tarvoobj><type>V/O</type></tarvoobj></tarvoobj>"
                                      "<tarvotext><text>cd</text></tarvotext>"
                                      "<tarvoobj><tarvoobj><type>SOT</type></tarvoobj></tarvoobj>"
                                      "<tarvotext><text>ef</text></tarvotext>"
                                      "<tarvoobj><tarvoobj><type>VO</type></tarvoobj></tarvoobj>"));
        QCoreApplication::processEvents();
        QCOMPARE(document.GetObjectCount(), 3);
        const VovuRudirObject deleted = document.GetObject(0);
        const VovuRudirObject typedover = document.GetObject(1);
        const VovuRudirObject reformatted = document.GetObject(2);
        for (const VovuRudirObject &object : {deleted, typedover, reformatted})
            QVERIFY(!object.isNull());

        document.RangeCursor(deleted.Offset(), 1).removeSelectedText();
        QCoreApplication::processEvents();
        QVERIFY(deleted.isNull());
        QVERIFY(!typedover.isNull());

        QTextCursor selection = document.RangeCursor(typedover.Offset() - 1, 2);
        selection.insertText(QStringLiteral("x"));
        QCoreApplication::processEvents();
        QVERIFY(typedover.isNull());
        QVERIFY(!reformatted.isNull());

        document.RangeCursor(reformatted.Offset(), 1).setCharFormat(QTextCharFormat());
        QCoreApplication::processEvents();
        QVERIFY(reformatted.isNull());
        QCOMPARE(document.GetObjectCount(), 0);
    }

    // Attributes and pictures are kept beside the text: writing them adds no
    // undo step and changes no text, though a new picture is laid out.
    void attributeAndPictureAreNoEdit()
    {
        ScriptDocument document;
        QTextCursor cursor(&document);
        document.InsertPlain(cursor, QStringLiteral("x"));
        VovuRudirObject object = document.InsertObject(cursor, square(0x00FF00, 10));
        const int steps = document.availableUndoSteps();
        document.setModified(false);
        QSignalSpy contents(&document, &QTextDocument::contentsChange);

        object.setAttribute(QStringLiteral("<tarvoobj><type>FONT</type></tarvoobj>"));
        QCOMPARE(document.availableUndoSteps(), steps);
        QVERIFY(!document.isModified());
        QCOMPARE(contents.count(), 0);

        const qreal narrow = document.documentLayout()->documentSize().width();
        object.setPicture(square(0x00FF00, 200));
        QCOMPARE(document.availableUndoSteps(), steps);
        QCOMPARE(document.Text(), QStringLiteral("x") + O);
        QVERIFY(document.documentLayout()->documentSize().width() > narrow);

        document.undo(); // takes the object out, with its current values kept
        document.redo();
        QCOMPARE(document.GetObject(0).Attribute(),
                 QStringLiteral("<tarvoobj><type>FONT</type></tarvoobj>"));
        QCOMPARE(document.GetObject(0).Picture().width(), 200);
    }

    // An opened script's records wait as parsed until read: read, changed,
    // undone or replaced, each is the record the file held, in its text form,
    // after the parsed file itself is gone.
    void recordsReadFromAFileAreTheirTextForm()
    {
        const QString sot = QStringLiteral(
            "<tarvoobj><tarvotext><text>note &amp; cue</text></tarvotext><tarvoobj><type>SOT"
            "</type><clip><name>Grüße &lt;1&gt;.mov</name><seconds>12</seconds></clip>"
            "</tarvoobj></tarvoobj>");
        const QString unknown =
            QStringLiteral("<tarvoobj><tarvoobj><type>LATER</type><x></x></tarvoobj></tarvoobj>");
        const QString changed = QStringLiteral("<tarvoobj><tarvoobj><type>SOT</type></tarvoobj>"
                                               "</tarvoobj>");
        ScriptDocument document;
        fill(document, scriptformat::textrun(QStringLiteral("Hello")) + sot +
                           scriptformat::textrun(QStringLiteral("world")) + unknown);
        QCOMPARE(document.GetObjectCount(), 2);
        const VovuRudirObject first = document.GetObject(0);
        VovuRudirObject second = document.GetObject(1);

        QSignalSpy changes(&document, &ScriptDocument::recordChanged);
        document.setRecord(first, changed);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.at(0).at(1).toString(), sot);
        QCOMPARE(first.Attribute(), changed);
        document.undo();
        QCOMPARE(first.Attribute(), sot);
        document.redo();
        QCOMPARE(first.Attribute(), changed);

        second.setAttribute(changed); // replaced before it was ever read
        QCOMPARE(second.Attribute(), changed);
        fill(document, unknown); // at the start
        QCOMPARE(document.GetObject(0).Attribute(), unknown);
        QCOMPARE(document.GetObject(1).Attribute(), changed);
    }

    void fillFormatsAsEachItemAloneWould_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");        // the cursor's selection, or -1
        QTest::addColumn<QString>("first"); // the body's first text
        const QString words = QStringLiteral("Good evening.\nTonight:");
        QTest::newRow("empty text") << QString() << 0 << -1 << words;
        QTest::newRow("at the end") << QStringLiteral("Hello") << 5 << -1 << words;
        QTest::newRow("mid-line") << QStringLiteral("Hello world") << 5 << -1 << words;
        QTest::newRow("line start") << QStringLiteral("Hello\nworld") << 6 << -1 << words;
        QTest::newRow("over a selection") << QStringLiteral("Hello world") << 6 << 11 << words;
        QTest::newRow("over a selection, mid-text")
            << QStringLiteral("Hello world") << 2 << 7 << words;
        // Object characters in a text run are dropped: the selection to the
        // end goes, and nothing comes in its place.
        QTest::newRow("over a selection, by nothing")
            << QStringLiteral("Hello world") << 2 << 11 << O + O;
    }

    // A fill carries what it knows of the typing style and of its line from
    // one item to the next instead of asking the document: the text, its
    // formats and the caret's typing format are those of the items put in
    // one by one, each from the short reset's style, as a fill promises.
    void fillFormatsAsEachItemAloneWould()
    {
        QFETCH(QString, text);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, first);
        const auto record = [](const QString &type) {
            return QStringLiteral("<tarvoobj><tarvoobj><type>%1</type></tarvoobj></tarvoobj>")
                .arg(type);
        };
        const QString body = scriptformat::textrun(first) + record("SOT") + record("SOT") +
                             scriptformat::textrun(O) + record("FONT") +
                             scriptformat::textrun(QStringLiteral("in a line ")) + record("BOX") +
                             scriptformat::textrun(QStringLiteral("\nabc")) + record("V/O") +
                             scriptformat::textrun(QStringLiteral("\nab")) + record("PKG") +
                             record("LATER") + scriptformat::textrun(QStringLiteral("The end.")) +
                             record("ANCHOR");
        const XmlDocument parsed =
            XmlDocument::parse(scriptformat::head + body + scriptformat::tail);
        const QList<scriptformat::BodyItem> items =
            scriptformat::readbody(parsed.documentElement());

        // The text starts in italics, which no reset takes back, so what a
        // selection's end and its start have before them differ.
        const auto start = [&](ScriptDocument &document) {
            QTextCursor cursor(&document);
            cursor.insertText(text);
            QTextCharFormat italic;
            italic.setFontItalic(true);
            cursor.setPosition(0);
            cursor.setPosition(qMin(3, int(text.size())), QTextCursor::KeepAnchor);
            cursor.mergeCharFormat(italic);
            cursor.setPosition(from);
            if (to >= 0)
                cursor.setPosition(to, QTextCursor::KeepAnchor);
            return cursor;
        };
        ScriptDocument filled;
        QTextCursor fill = start(filled);
        scriptglobals::renderdocument(items, fill);

        ScriptDocument alone;
        QTextCursor each = start(alone);
        scriptglobals::fullreset(each);
        for (const scriptformat::BodyItem &item : items) {
            if (item.kind == scriptformat::BodyItem::Run)
                scriptglobals::puttext(each, item.text);
            else
                scriptglobals::doinsertr(item.type, each, item.record.toString());
            scriptglobals::shortreset(each);
        }

        QCOMPARE(filled.toRawText(), alone.toRawText());
        QCOMPARE(filled.GetObjectCount(), 8);
        QCOMPARE(formatsof(filled, fill), formatsof(alone, each));
    }

    // Plain text coming in takes both separators as paragraph ends and drops
    // object characters and the characters a script file cannot hold,
    // wherever they stand in it; their neighbours in Unicode go in as they
    // are.
    void plainTextTakesSeparatorsAsParagraphEnds()
    {
        const QString paragraph(QChar::ParagraphSeparator);
        const QList<std::pair<char16_t, QString>> cases = {{u'\u2028', paragraph},
                                                           {u'\u2029', paragraph},
                                                           {u'\ufffc', QString()},
                                                           {u'\u2027', QStringLiteral("\u2027")},
                                                           {u'\u202a', QStringLiteral("\u202a")},
                                                           {u'\ufffd', QStringLiteral("\ufffd")},
                                                           {u'\ufffe', QString()},
                                                           {u'\uffff', QString()},
                                                           {char16_t(0xd800), QString()},
                                                           {u'\u0001', QString()},
                                                           {u'\t', QStringLiteral("\t")}};
        for (const auto &[character, becomes] : cases) {
            for (qsizetype at = 0; at < 20; ++at) {
                QString text(20, u'a');
                text[at] = QChar(character);
                ScriptDocument document;
                QTextCursor cursor(&document);
                document.InsertPlain(cursor, text);
                QString expected(20, u'a');
                expected.replace(at, 1, becomes);
                QCOMPARE(document.toRawText(), expected);
            }
        }
    }

    // Two controls on one document: what is typed into one and what is
    // inserted at its caret is in the other, and the other draws the object.
    void twoViewsShowOneDocument()
    {
        ScriptDocument document;
        VovuRudir first(&document);
        VovuRudir second(&document);
        for (VovuRudir *view : {&first, &second}) {
            view->resize(300, 120);
            view->show();
        }
        QVERIFY(QTest::qWaitForWindowExposed(&second));
        first.setFocus();
        QTest::keyClicks(&first, QStringLiteral("Tonight"));
        second.setSelStart(3);
        VovuRudirObject tag = first.InsertObject(square(0x0000FF, 30));
        tag.setAttribute(QStringLiteral("<tag/>"));
        QTest::keyClicks(&first, QStringLiteral(" news"));

        QCOMPARE(second.Text(), QStringLiteral("Tonight") + O + QStringLiteral(" news"));
        QCOMPARE(second.GetObjectCount(), 1);
        QVERIFY(second.GetObject(0) == tag);
        QCOMPARE(second.FindNextObject(-1).Attribute(), QStringLiteral("<tag/>"));
        QCOMPARE(second.SelStart(), 3); // each view keeps its own caret
        QCOMPARE(first.SelStart(), first.Length());
        QVERIFY(hascolour(second.viewport()->grab().toImage(), 0x0000FF));

        second.setSelStart(second.Length());
        QTest::keyClick(&second, Qt::Key_Backspace); // typed in the second, seen in the first
        QCOMPARE(first.Text(), QStringLiteral("Tonight") + O + QStringLiteral(" new"));
        first.Undo();
        QCOMPARE(second.Text(), QStringLiteral("Tonight") + O + QStringLiteral(" news"));
    }

    void viewKeepsTheDocumentItWasGiven()
    {
        ScriptDocument document;
        {
            VovuRudir view(&document);
            view.setText(QStringLiteral("kept"));
        }
        QCOMPARE(document.Text(), QStringLiteral("kept"));
    }

    // A script read into a document and written out, with no window: what
    // is written reads back into the same text and records, and writes the
    // same again.
    void writerRoundTripWithoutWidgets_data()
    {
        QTest::addColumn<QString>("body");
        QTest::newRow("text only") << QStringLiteral(
            "<tarvotext><text>Good evening &amp; welcome\nto the news</text></tarvotext>");
        QTest::newRow("centred tags and line ends") << QStringLiteral(
            "<tarvotext><text>Lead in words</text></tarvotext>"
            "<tarvoobj><tarvoobj><type>SOT</type><clip><duration>0:30</duration></clip>"
            "</tarvoobj></tarvoobj>"
            "<tarvotext><text>IN:\n\nOUT: cue</text></tarvotext>"
            "<tarvoobj><tarvoobj><type>V/O</type></tarvoobj></tarvoobj>"
            "<tarvotext><text>back \\\\ slash &lt;b&gt; &quot;q&quot;</text></tarvotext>");
        QTest::newRow("tag within a line")
            << QStringLiteral("<tarvotext><text>Name </text></tarvotext>"
                              "<tarvoobj><tarvotext><text>notes</text></tarvotext>"
                              "<tarvoobj><type>FONT</type></tarvoobj></tarvoobj>"
                              "<tarvotext><text> goes here</text></tarvotext>");
        QTest::newRow("centred tags side by side")
            << QStringLiteral("<tarvoobj><tarvoobj><type>SOT</type></tarvoobj></tarvoobj>"
                              "<tarvoobj><tarvoobj><type>V/O</type></tarvoobj></tarvoobj>"
                              "<tarvoobj><tarvoobj><type>SOT</type></tarvoobj></tarvoobj>");
    }

    void writerRoundTripWithoutWidgets()
    {
        QFETCH(QString, body);
        ScriptDocument first;
        fill(first, body);
        QVERIFY(!first.isUndoAvailable()); // reading leaves no history
        QString written;
        QVERIFY(scriptformat::renderbody(first, written));
        // A run that reading puts back whole is not written as an empty one.
        QVERIFY2(!written.contains(QLatin1String("<text></text>")), qPrintable(written));

        ScriptDocument second;
        fill(second, written);
        QCOMPARE(second.Text(), first.Text());
        QCOMPARE(second.GetObjectCount(), first.GetObjectCount());
        for (int i = 0; i < first.GetObjectCount(); ++i)
            QCOMPARE(second.GetObject(i).Attribute(), first.GetObject(i).Attribute());
        QCOMPARE(scriptformat::renderbody(second), written);
    }

    // A script file written from a document with no window reads back; one
    // that would not read back leaves the file there as it was.
    void writesAScriptFileWithoutWidgets()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("news.tsc"));
        ScriptDocument document;
        fill(document,
             QStringLiteral("<tarvotext><text>Good evening</text></tarvotext>"
                            "<tarvoobj><tarvoobj><type>V/O</type></tarvoobj></tarvoobj>"));
        QVERIFY(scriptglobals::writescript(document, path).ok());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        file.close();
        ScriptDocument reread;
        fill(reread, QString::fromUtf8(written)
                         .mid(scriptformat::head.size())
                         .chopped(scriptformat::tail.size()));
        QCOMPARE(reread.Text(), document.Text());

        QTextCursor cursor(&document);
        cursor.movePosition(QTextCursor::End);
        document.InsertObject(cursor, QImage()).setAttribute(QStringLiteral("<broken>"));
        const scriptglobals::ScriptWrite refused = scriptglobals::writescript(document, path);
        QVERIFY(refused.invalid.has_value());
        QVERIFY(!refused.ok());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), written);
    }

    // Reading a script file fills a document with no window, after what it
    // holds, bound to the file and clean; a file that does not read leaves
    // the document as it was and says why.
    void readsAScriptFileWithoutWidgets_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("refused"); // the start of the reason
        QTest::addColumn<bool>("invalid");
        const QByteArray script =
            (scriptformat::head +
             QStringLiteral("<tarvotext><text>Good evening</text></tarvotext>"
                            "<tarvoobj><tarvoobj><type>SOT</type><clip><duration>0:20</duration>"
                            "</clip></tarvoobj></tarvoobj>"
                            "<tarvotext><text>Back to you</text></tarvotext>") +
             scriptformat::tail)
                .toUtf8();
        QTest::newRow("script") << script << QString() << false;
        QTest::newRow("missing") << QByteArray() << QString("No such file or directory") << false;
        QTest::newRow("not well-formed") << script.chopped(3) << QString() << true;
        QTest::newRow("past the line limit")
            << (scriptformat::head + QStringLiteral("<tarvotext><text>") +
                QString(30000, QLatin1Char('\n')) + QStringLiteral("</text></tarvotext>") +
                scriptformat::tail)
                   .toUtf8()
            << QString("It has 30,000 lines") << false;
    }

    void readsAScriptFileWithoutWidgets()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, refused);
        QFETCH(bool, invalid);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("news.tsc"));
        if (!file.isEmpty()) {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(file);
        }
        ScriptDocument document;
        QTextCursor(&document).insertText(QStringLiteral("Before\n"));
        QVERIFY(document.isModified());
        QSignalSpy bound(&document, &ScriptDocument::filePathChanged);

        const scriptglobals::ScriptRead read = scriptglobals::readscript(document, path);
        QCOMPARE(read.invalid.has_value(), invalid);
        QVERIFY2(read.refused.startsWith(refused), qPrintable(read.refused));
        if (!read.ok()) {
            QCOMPARE(document.Text(), QString("Before\n"));
            QVERIFY(document.isModified());
            QVERIFY(document.filePath().isEmpty());
            QCOMPARE(bound.size(), 0);
            return;
        }
        QCOMPARE(document.Text(), QStringLiteral("Before\nGood evening\n") +
                                      QChar(QChar::ObjectReplacementCharacter) +
                                      QStringLiteral("\nBack to you"));
        QCOMPARE(document.GetObjectCount(), 1);
        QCOMPARE(read.tagSeconds, QList<qint64>{20});
        QVERIFY(!document.isModified());
        QCOMPARE(document.filePath(), QFileInfo(path).absoluteFilePath());
        QCOMPARE(bound.size(), 1);
        QVERIFY(!document.fileChangedOnDisk());
    }

    // What is copied from a document pastes into another as the same text
    // and records, with no window.
    void clipboardRoundTripWithoutWidgets_data() { writerRoundTripWithoutWidgets_data(); }

    void clipboardRoundTripWithoutWidgets()
    {
        QFETCH(QString, body);
        ScriptDocument first;
        fill(first, body);
        const QString xml = scriptglobals::copyasxml(first, 0, first.Length());
        QVERIFY(scriptglobals::clipboardroot(QStringLiteral("<other>x</other>")).isNull());
        const XmlNode root = scriptglobals::clipboardroot(xml);
        QVERIFY(!root.isNull());

        ScriptDocument second;
        QTextCursor cursor(&second);
        scriptglobals::pasteright(root, cursor);
        QCOMPARE(second.Text(), first.Text());
        QCOMPARE(second.GetObjectCount(), first.GetObjectCount());
        for (int i = 0; i < first.GetObjectCount(); ++i)
            QCOMPARE(second.GetObject(i).Attribute(), first.GetObject(i).Attribute());
        QCOMPARE(cursor.position(), second.Length());
    }

    // The one walk over runs and objects escapes and checks as each reader
    // needs; control characters never reach the XML.
    void oneWalkForFileNotesAndClipboard()
    {
        ScriptDocument document;
        QTextCursor cursor(&document);
        // Put in past the plain-text insertion, which would drop them.
        cursor.insertText(QStringLiteral("a<b \"c\"\x01"));
        document.InsertObject(cursor, QImage()).setAttribute(QStringLiteral("<e>\x02</e>"));
        document.InsertObject(cursor, QImage()).setAttribute(QStringLiteral("not xml <"));
        cursor.insertText(QStringLiteral("\x03"), QTextCharFormat());

        QString file;
        QVERIFY(!scriptformat::appendbody(document, 0, document.Length(),
                                          scriptformat::BodyFor::File, file));
        QCOMPARE(file, QStringLiteral("<tarvotext><text>a&lt;b &quot;c&quot;</text></tarvotext>"
                                      "<e></e>not xml <<tarvotext><text></text></tarvotext>"));

        QString notes;
        scriptformat::appendbody(document, 0, document.Length(), scriptformat::BodyFor::Notes,
                                 notes);
        QCOMPARE(notes, QStringLiteral("<tarvotext><text>a&lt;b &quot;c&quot;</text></tarvotext>"
                                       "<e>\x02</e>not xml <"));

        QCOMPARE(scriptglobals::copyasxml(document, 1, document.Length()),
                 QStringLiteral("<tarvoscript><tarvotext><text>&lt;b \"c\"</text></tarvotext>"
                                "<e></e></tarvoscript>"));
        QCOMPARE(scriptglobals::copyasxml(document, 2, 3),
                 QStringLiteral("<tarvoscript><tarvotext><text>b</text></tarvotext>"
                                "</tarvoscript>"));
    }

    // Looking for objects only at the text's U+FFFC finds what a walk over
    // every block finds: not a U+FFFC typed in another format, and an object
    // whose values are gone still counts.
    void objectsFoundFromTheTextAsFromTheBlocks()
    {
        ScriptDocument document;
        QTextCursor cursor(&document);
        document.InsertObject(cursor, QImage()).setAttribute(QStringLiteral("<a/>"));
        cursor.insertText(QStringLiteral("one\u2029two") + O + QStringLiteral("\u2028"));
        QTextCharFormat stray;
        stray.setObjectType(QTextFormat::UserObject + 1);
        stray.setProperty(QTextFormat::UserProperty + 1, 999); // no values for this id
        cursor.insertText(O + O, stray);
        document.InsertObject(cursor, QImage()).setAttribute(QStringLiteral("<b/>"));
        cursor.insertText(QStringLiteral("\nend") + O, QTextCharFormat()); // no object
        document.InsertObject(cursor, QImage());

        const QString text = document.Text();
        QCOMPARE(text, O + QStringLiteral("one\ntwo") + O + QStringLiteral("\n") + O + O + O +
                           QStringLiteral("\nend") + O + O);
        const auto positions = [](const QList<ScriptDocument::PlacedObject> &objects) {
            QList<int> result;
            for (const ScriptDocument::PlacedObject &object : objects)
                result.append(object.position);
            return result;
        };
        for (const auto &[from, to] :
             {std::pair{0, -1}, {0, 1}, {1, 13}, {9, 12}, {12, 18}, {17, 19}}) {
            const QList<ScriptDocument::PlacedObject> walked = document.ObjectsInOrder(from, to);
            const QList<ScriptDocument::PlacedObject> found =
                document.ObjectsInOrder(text, from, to);
            QCOMPARE(positions(found), positions(walked));
            for (qsizetype i = 0; i < found.size(); ++i)
                QCOMPARE(found.at(i).object, walked.at(i).object);
        }
        QCOMPARE(positions(document.ObjectsInOrder(text, 0, -1)), (QList<int>{0, 10, 11, 12, 18}));
    }
};

QTEST_MAIN(TestScriptDocument)
#include "tst_scriptdocument.moc"
