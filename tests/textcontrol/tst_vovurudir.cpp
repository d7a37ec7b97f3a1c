/*
 * Tests the VovuRudir text control through Recorder, a subclass that logs each event hook as a
 * string and consumes the keys listed in consumed. init makes a fresh shown Recorder for each
 * test, 300 x 200 in DejaVu Sans 16, and cleanup deletes it. Each test drives it by method calls,
 * simulated keys and mouse clicks. The checks cover text and positions in UTF-16 units, inline
 * objects and their handles through undo and the clipboard, plain-text paste, refused drops,
 * styles, display lines and the order of events.
 */
#include "textcontrol/vovurudir.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A picture of one solid colour, so a drawn pixel can be matched to the picture it came from.
QImage picture(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Records the events the control raises; consumes the keys it is told to.
class Recorder : public VovuRudir
{
public:
    QStringList events;
    QString consumed;

protected:
    void Open() override { events << QStringLiteral("Open"); }
    void GotFocus() override { events << QStringLiteral("GotFocus"); }
    void LostFocus() override { events << QStringLiteral("LostFocus"); }
    bool KeyDown(const QString &key) override
    {
        // Logs the code of the key's first character, so Enter shows as 3, Tab as 9 and Return as
        // 13.
        events << QStringLiteral("KeyDown %1").arg(int(key.at(0).unicode()));
        // A true result keeps the control from handling the key: in events, Enter and Tab are
        // consumed and only Return adds a line end.
        return consumed.contains(key);
    }
    void TextChange(int offset, int delta) override
    {
        events << QStringLiteral("TextChange %1 %2").arg(offset).arg(delta);
    }
    bool ConstructContextualMenu(QMenu *, int, int) override
    {
        events << QStringLiteral("ConstructContextualMenu");
        return false;
    }
    void ScrollChange(int dx, int dy) override
    {
        events << QStringLiteral("ScrollChange %1 %2").arg(dx).arg(dy);
    }
    void MouseDownObject(const VovuRudirObject &obj, int, int, int, int) override
    {
        // The suffix comes from IsContextualClick at the time of the press, so a right click logs
        // "MouseDownObject 1 tag contextual".
        events << QStringLiteral("MouseDownObject %1 %2%3")
                      .arg(obj.Offset())
                      .arg(obj.Attribute(),
                           IsContextualClick() ? QStringLiteral(" contextual") : QString());
    }
};

} // namespace

class TestVovuRudir : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void textAndPositions();
    void lineEndsAreLf_data();
    void lineEndsAreLf();
    void inlineObjects();
    void objectHandlesFollowTheirObject();
    void undoBringsObjectBackWithAttribute();
    void attributeWriteIsNoEdit();
    void clipboardNeverAliasesObjects();
    void pasteTakesPlainTextOnly_data();
    void pasteTakesPlainTextOnly();
    void dropsAreRefused();
    void styles();
    void displayLines();
    void events();
    void popupMenuIsNoFocusLoss();
    void mouseDownOnObject();
    void picturesAreDrawn();

private:
    Recorder *m_field = nullptr;
};

void TestVovuRudir::init()
{
    m_field = new Recorder;
    m_field->setTextFont(QStringLiteral("DejaVu Sans"), 16);
    m_field->resize(300, 200);
    m_field->show();
    // Tests that read positions or grab the control need it exposed on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(m_field));
}

void TestVovuRudir::cleanup()
{
    delete m_field;
}

void TestVovuRudir::textAndPositions()
{
    VovuRudir &f = *m_field;
    f.setText(QStringLiteral("ab\ncd\U0001F600e"));
    // The 8 units are a, b, the line end, c, d, the two units of the emoji, and e.
    QCOMPARE(f.Length(), 8); // UTF-16 units, the line end one of them
    QCOMPARE(f.Text(), QStringLiteral("ab\ncd\U0001F600e"));

    f.setSelStart(1);
    f.setSelLength(3);
    QCOMPARE(f.SelStart(), 1);
    QCOMPARE(f.SelText(), QStringLiteral("b\nc"));
    // Replacing "b\nc" (3 units at 1) by XY leaves the caret after the insertion, at 1 + 2 = 3,
    // with nothing selected.
    f.setSelText(QStringLiteral("XY"));
    QCOMPARE(f.Text(), QStringLiteral("aXYd\U0001F600e"));
    QCOMPARE(f.SelStart(), 3);
    QCOMPARE(f.SelLength(), 0);

    // From 3 for 4 units covers d, both units of the emoji and e; the Text of the result is in
    // UTF-8.
    QCOMPARE(f.Style().TextAndStyles(3, 4).Text, QStringLiteral("d\U0001F600e").toUtf8());
    QCOMPARE(f.Style().TextAndStyles(3, 0).Text, QByteArray());

    f.setSelStart(1);
    f.setSelLength(2);
    f.Clear();
    QCOMPARE(f.Text(), QStringLiteral("ad\U0001F600e"));
    f.setSelStart(99);
    // A start past the end is clamped to Length.
    QCOMPARE(f.SelStart(), f.Length());
}

void TestVovuRudir::lineEndsAreLf_data()
{
    // Both rows type the same text; in a text edit Shift+Return would otherwise insert a line
    // separator instead of starting a paragraph.
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Return") << Qt::KeyboardModifiers(Qt::NoModifier);
    QTest::newRow("Shift+Return") << Qt::KeyboardModifiers(Qt::ShiftModifier);
}

void TestVovuRudir::lineEndsAreLf()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    VovuRudir &f = *m_field;
    QTest::keyClicks(&f, QStringLiteral("one"));
    QTest::keyClick(&f, Qt::Key_Return, modifiers);
    QTest::keyClicks(&f, QStringLiteral("two"));
    QCOMPARE(f.Text(), QStringLiteral("one\ntwo"));
    // The raw document, not only Text, must hold no U+2028.
    QVERIFY(!f.document()->toRawText().contains(QChar::LineSeparator));
    // "one", the line end and "two" make 7 units.
    QCOMPARE(f.Length(), 7);
    f.SelectAll();
    QCOMPARE(f.SelText(), QStringLiteral("one\ntwo"));
    QCOMPARE(f.Style().TextAndStyles(0, 7).Text, QByteArray("one\ntwo"));

    // Separators coming in as text become line ends too.
    f.setText(QStringLiteral("a") + QChar::LineSeparator + QStringLiteral("b") +
              QChar::ParagraphSeparator + QStringLiteral("c"));
    QCOMPARE(f.Text(), QStringLiteral("a\nb\nc"));
}

void TestVovuRudir::inlineObjects()
{
    VovuRudir &f = *m_field;
    f.setText(QStringLiteral("abcd"));
    f.setSelStart(1);
    f.setSelLength(1);
    // With "b" selected, the object replaces it and the caret goes after the object, to 2.
    const VovuRudirObject first = f.InsertObject(picture(10, 8, Qt::red)); // replaces "b"
    first.Offset(); // a handle is readable straight away
    // The handle is const, so the attribute is set through a copy; copies name the same object, as
    // objectHandlesFollowTheirObject checks.
    VovuRudirObject(first).setAttribute(QStringLiteral("<a/>"));
    QCOMPARE(f.SelStart(), 2);
    const VovuRudirObject second = f.InsertObject(picture(12, 8, Qt::blue)); // adjacent
    VovuRudirObject(second).setAttribute(QStringLiteral("<b/>"));
    f.setSelStart(f.Length());
    const VovuRudirObject third = f.InsertObject(picture(14, 8, Qt::green));

    // Each object stands as U+FFFC in Text: a, first, second, c, d, third.
    QCOMPARE(f.Text(), QStringLiteral("a\uFFFC\uFFFCcd\uFFFC"));
    QCOMPARE(f.Length(), 6);
    QCOMPARE(f.GetObjectCount(), 3);
    QCOMPARE(f.GetObject(0), first);
    QCOMPARE(f.GetObject(1), second);
    QCOMPARE(f.GetObject(2), third);
    QVERIFY(f.GetObject(3).isNull());
    QCOMPARE(first.Offset(), 1);
    QCOMPARE(second.Offset(), 2);
    QCOMPARE(third.Offset(), 5);
    // FindNextObject(n) finds the first object after offset n: -1 finds the object at 1, 1 finds
    // the one at 2, and 5 finds none.
    QCOMPARE(f.FindNextObject(-1), first);
    QCOMPARE(f.FindNextObject(1), second);
    QCOMPARE(f.FindNextObject(2), third);
    QVERIFY(f.FindNextObject(5).isNull());
    QCOMPARE(f.ObjectAtOffset(2), second);
    // ObjectAtOffset matches an object only at exactly that offset; offset 3 holds c.
    QVERIFY(f.ObjectAtOffset(3).isNull());
    const QList<VovuRudir::PlacedObject> all = f.ObjectsInOrder();
    QCOMPARE(all.size(), 3);
    QCOMPARE(all.at(0).position, 1);
    QCOMPARE(all.at(0).object, first);
    QCOMPARE(all.at(1).position, 2);
    QCOMPARE(all.at(1).object, second);
    QCOMPARE(all.at(2).position, 5);
    QCOMPARE(all.at(2).object, third);
    QCOMPARE(second.Attribute(), QStringLiteral("<b/>"));
    // An attribute never set reads as empty.
    QCOMPARE(third.Attribute(), QString());
    QCOMPARE(second.Picture().width(), 12);

    // Typing right after an object gives text, not another object.
    f.setSelStart(3);
    // The caret at 3 sits right after the second object.
    QTest::keyClicks(&f, QStringLiteral("x"));
    QCOMPARE(f.Text(), QStringLiteral("a\uFFFC\uFFFCxcd\uFFFC"));
    QCOMPARE(f.GetObjectCount(), 3);
}

void TestVovuRudir::objectHandlesFollowTheirObject()
{
    VovuRudir &f = *m_field;
    f.setText(QStringLiteral("tag here"));
    f.setSelStart(4);
    // With no selection, the object goes in at 4, between "tag" and its space and "here".
    VovuRudirObject inserted = f.InsertObject(picture(10, 8, Qt::red));
    inserted.setAttribute(QStringLiteral("old"));
    VovuRudirObject found = f.ObjectAtOffset(4);
    found.setAttribute(QStringLiteral("new"));
    // Both handles name one object, so an attribute or picture set through one reads back through
    // the other.
    QCOMPARE(inserted.Attribute(), QStringLiteral("new"));
    inserted.setPicture(picture(30, 8, Qt::blue));
    QCOMPARE(found.Picture().width(), 30);

    f.setSelStart(0);
    // Two characters inserted before the object move it from 4 to 6, and every handle follows.
    f.setSelText(QStringLiteral(">>"));
    QCOMPARE(inserted.Offset(), 6);
    QCOMPARE(found.Offset(), 6);
}

void TestVovuRudir::undoBringsObjectBackWithAttribute()
{
    VovuRudir &f = *m_field;
    f.setText(QStringLiteral("ab"));
    f.setSelStart(1);
    VovuRudirObject obj = f.InsertObject(picture(10, 8, Qt::red));
    obj.setAttribute(QStringLiteral("<tarvoobj>first</tarvoobj>"));
    // The later attribute is the one undo must bring back.
    obj.setAttribute(QStringLiteral("<tarvoobj>stored later</tarvoobj>"));

    f.setSelStart(0);
    f.setSelLength(3);
    // Clearing 0 to 3 deletes the object, and while it lives only in the undo history its handle
    // reads offset -1.
    f.Clear();
    QCOMPARE(f.GetObjectCount(), 0);
    QCOMPARE(obj.Offset(), -1);
    QVERIFY(f.CanUndo());

    f.Undo();
    QCOMPARE(f.Text(), QStringLiteral("a\uFFFCb"));
    QCOMPARE(f.GetObjectCount(), 1);
    QCOMPARE(f.GetObject(0).Attribute(), QStringLiteral("<tarvoobj>stored later</tarvoobj>"));
    // Undo brings back the same object that the handle names, with its last attribute and its
    // picture, not a copy.
    QCOMPARE(f.GetObject(0), obj);
    QCOMPARE(f.GetObject(0).Picture().width(), 10);

    f.Undo(); // the insertion itself
    QCOMPARE(f.Text(), QStringLiteral("ab"));
    QVERIFY(f.CanRedo());
    f.Redo();
    QCOMPARE(f.ObjectAtOffset(1).Attribute(), QStringLiteral("<tarvoobj>stored later</tarvoobj>"));
    QCOMPARE(f.UndoMessage(), QString());

    // Once no history can bring it back, a deleted object's values are gone.
    f.setSelStart(1);
    f.setSelLength(1);
    f.Clear();
    f.document()->clearUndoRedoStacks();
    QCoreApplication::processEvents();
    QCOMPARE(obj.Attribute(), QString());
    QVERIFY(obj.isNull());
}

void TestVovuRudir::attributeWriteIsNoEdit()
{
    Recorder &f = *m_field;
    f.setText(QStringLiteral("ab"));
    f.setSelStart(1);
    VovuRudirObject obj = f.InsertObject(picture(10, 8, Qt::red));
    f.document()->clearUndoRedoStacks();
    f.events.clear();

    // Writing an attribute adds no undo step and raises no TextChange, so storing a record counts
    // as no edit.
    obj.setAttribute(QStringLiteral("<tarvoobj>left field stored</tarvoobj>"));
    QVERIFY(!f.CanUndo());
    QVERIFY(f.events.isEmpty()); // no text change either

    f.setSelStart(3);
    QTest::keyClicks(&f, QStringLiteral("x"));
    obj.setAttribute(QStringLiteral("<tarvoobj>again</tarvoobj>"));
    // Undoing the typed x keeps the attribute that was written after it; the insertion was dropped
    // from the history earlier, so nothing is left to undo.
    f.Undo();
    QCOMPARE(f.Text(), QStringLiteral("a\uFFFCb"));
    QCOMPARE(obj.Attribute(), QStringLiteral("<tarvoobj>again</tarvoobj>"));
    QVERIFY(!f.CanUndo());
}

void TestVovuRudir::clipboardNeverAliasesObjects()
{
    VovuRudir &f = *m_field;
    f.setText(QStringLiteral("ab"));
    f.setSelStart(1);
    f.InsertObject(picture(10, 8, Qt::red)).setAttribute(QStringLiteral("one"));
    f.SelectAll();
    // Copy puts plain text only on the clipboard: the object character is dropped, leaving "ab",
    // and there is no HTML.
    QTest::keyClick(&f, Qt::Key_C, Qt::ControlModifier); // the control's own copy
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("ab"));
    QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasHtml());

    // Even a copy that kept the object character pastes no second object.
    QGuiApplication::clipboard()->setText(QStringLiteral("x\uFFFCy"));
    f.setSelStart(f.Length());
    QTest::keyClick(&f, Qt::Key_V, Qt::ControlModifier);
    // Pasting twice, by key and by Paste, adds xy each time with the U+FFFC dropped, giving a, the
    // object, b, xy, xy.
    f.Paste();
    QCOMPARE(f.Text(), QStringLiteral("a\uFFFCbxyxy"));
    QCOMPARE(f.GetObjectCount(), 1);

    // Deleting and undoing brings back the one object, not a copy of it.
    f.setSelStart(1);
    f.setSelLength(1);
    f.Clear();
    // The first Undo brings the deleted object back and the second undoes the last paste, which
    // Redo then redoes; the count stays at one object.
    f.Undo();
    f.Undo();
    f.Redo();
    QCOMPARE(f.GetObjectCount(), 1);
    QCOMPARE(f.GetObject(0).Attribute(), QStringLiteral("one"));
}

void TestVovuRudir::pasteTakesPlainTextOnly_data()
{
    // Three ways in: the Paste method, Ctrl+V, and the text edit's own paste slot.
    QTest::addColumn<QString>("way");
    QTest::newRow("Paste") << QStringLiteral("Paste");
    QTest::newRow("control's own paste key") << QStringLiteral("key");
    QTest::newRow("control's paste command") << QStringLiteral("paste");
}

void TestVovuRudir::pasteTakesPlainTextOnly()
{
    QFETCH(QString, way);
    VovuRudir &f = *m_field;
    // The clipboard takes ownership of data through setMimeData.
    auto *data = new QMimeData;
    data->setHtml(QStringLiteral("<b>bold</b><img src=\"data:image/png;base64,iVBORw0KGgo=\">"
                                 "<table><tr><td>cell</td></tr></table>"));
    data->setText(QStringLiteral("bold\ncell"));
    QGuiApplication::clipboard()->setMimeData(data);
    QVERIFY(f.CanPaste());

    if (way == QLatin1String("Paste"))
        f.Paste();
    else if (way == QLatin1String("key"))
        QTest::keyClick(&f, Qt::Key_V, Qt::ControlModifier);
    else
        f.paste();

    QCOMPARE(f.Text(), QStringLiteral("bold\ncell"));
    QCOMPARE(f.GetObjectCount(), 0);
    // A pasted table would bring a frame and more blocks; two blocks mean only the two plain lines
    // came in.
    QCOMPARE(f.document()->blockCount(), 2); // no table frame
    // The bold of the HTML is not carried over either.
    QCOMPARE(f.Style().Style(0, 1, QStringLiteral("bold")).toBool(), false);
    QString raw = f.document()->toRawText();
    QVERIFY(!raw.contains(QChar::ObjectReplacementCharacter));

    QGuiApplication::clipboard()->clear();
    QVERIFY(!f.CanPaste());
}

void TestVovuRudir::dropsAreRefused()
{
    VovuRudir &f = *m_field;
    QMimeData data;
    data.setText(QStringLiteral("dropped"));
    data.setHtml(QStringLiteral("<img src=\"x.png\">dropped"));
    // Drag events go to the viewport, where the text edit handles them.
    const QPoint at = f.viewport()->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f.viewport(), &enter);
    // The drop event is sent even after the refused enter, and it must add no text.
    QVERIFY(!enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f.viewport(), &drop);
    QCOMPARE(f.Text(), QString());
}

void TestVovuRudir::styles()
{
    VovuRudir &f = *m_field;
    QCOMPARE(f.TextFont(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(f.TextSize(), 16);
    // WGFontID ignores the case of the family name, and other families get other ids.
    const int serif = WGFontID(QStringLiteral("DejaVu Serif"));
    QCOMPARE(WGFontID(QStringLiteral("dejavu serif")), serif);
    QVERIFY(WGFontID(QStringLiteral("DejaVu Sans")) != serif);

    // The style handle works on f's document, so it also sees text typed after it was taken.
    VovuRudirStyledText style = f.Style();
    QTest::keyClicks(&f, QStringLiteral("ab"));
    // Offset -2 with length 0 sets the style for typing: cd, typed next at 2 and 3, comes out in
    // serif, at 30 and bold, while a at 0 keeps the default 16.
    style.Style(-2, 0, QStringLiteral("ftid"), serif);
    style.Style(-2, 0, QStringLiteral("ptsz"), 30);
    style.Style(-2, 0, QStringLiteral("bold"), true);
    QCOMPARE(style.Style(-2, 0, QStringLiteral("ptsz")).toInt(), 30);
    QTest::keyClicks(&f, QStringLiteral("cd"));
    // Offset -1 sets the paragraph justification, which reads back at 0, 0 as cent and as
    // AlignHCenter in the block format.
    style.Style(-1, 0, QStringLiteral("pjst"), QStringLiteral("cent"));

    QCOMPARE(style.Style(0, 1, QStringLiteral("ptsz")).toInt(), 16); // the default
    QCOMPARE(style.Style(0, 1, QStringLiteral("bold")).toBool(), false);
    QCOMPARE(style.Style(2, 1, QStringLiteral("ftid")).toInt(), serif);
    QCOMPARE(style.Style(2, 1, QStringLiteral("font")).toString(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(style.Style(3, 1, QStringLiteral("ptsz")).toInt(), 30);
    QCOMPARE(style.Style(3, 1, QStringLiteral("bold")).toBool(), true);
    QCOMPARE(style.Style(0, 0, QStringLiteral("pjst")).toString(), QStringLiteral("cent"));
    QCOMPARE(f.document()->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
             Qt::AlignHCenter);

    // Setting "font" by name on 0 to 2 changes the family of ab, both as read through Style and in
    // the character format.
    style.Style(0, 2, QStringLiteral("font"), QStringLiteral("DejaVu Sans Mono"));
    QCOMPARE(style.Style(1, 1, QStringLiteral("font")).toString(),
             QStringLiteral("DejaVu Sans Mono"));
    QCOMPARE(QFontInfo(f.document()->begin().begin().fragment().charFormat().font()).family(),
             QStringLiteral("DejaVu Sans Mono"));
}

void TestVovuRudir::displayLines()
{
    VovuRudir &f = *m_field;
    // Lines wrap at a fixed 120 pixels, not at the widget's width.
    f.setLineWrapMode(QTextEdit::FixedPixelWidth);
    f.setLineWrapColumnOrWidth(120);
    // "aaaa bbbb cccc dddd" wraps after two words at this width and size.
    f.setText(QStringLiteral("aaaa bbbb cccc dddd\nxy\n\nlast"));

    QCOMPARE(f.Style().LineCount(), 5);
    // Each range runs to just past its line end: "aaaa bbbb " is 0 to 10, "cccc dddd\n" is 10 to
    // 20, "xy\n" is 20 to 23, the empty line is 23 to 24 and "last" is 24 to 28.
    const QList<QPair<int, int>> lines = {{0, 10}, {10, 20}, {20, 23}, {23, 24}, {24, 28}};
    for (int i = 0; i < lines.size(); ++i) {
        const VovuRudirLine line = f.LineRangeAtIndex(i);
        QCOMPARE(qMakePair(line.StartPos, line.EndPos), lines.at(i));
    }
    QCOMPARE(f.LineNumAtCharPos(0), 0);
    QCOMPARE(f.LineNumAtCharPos(12), 1);
    QCOMPARE(f.LineNumAtCharPos(19), 1); // at the line end
    QCOMPARE(f.LineNumAtCharPos(23), 3);
    QCOMPARE(f.LineNumAtCharPos(28), 4);

    const QPoint second = f.CharPosToXY(10);
    const QPoint first = f.CharPosToXY(0);
    QVERIFY(second.y() > first.y());
    QCOMPARE(second.x(), first.x());
    // A point just inside the start of the second line maps back to 10.
    QCOMPARE(f.CharPosAtXY(second.x() + 1, second.y() + 2), 10);

    // The y alone is the same, for every position, with objects of other
    // heights on the lines and the view scrolled.
    f.setSelStart(21);
    f.InsertObject(picture(30, 40, Qt::red));
    f.setSelStart(12);
    f.InsertObject(picture(10, 25, Qt::blue));
    // The smaller size makes the view scroll, so 17 is a scroll between the top and the bottom.
    f.resize(160, 50);
    QVERIFY(f.verticalScrollBar()->maximum() > 17);
    for (const int scroll : {0, 17, f.verticalScrollBar()->maximum()}) {
        f.verticalScrollBar()->setValue(scroll);
        // The positions include -1 and Length + 1, just outside the text.
        for (int position = -1; position <= f.Length() + 1; ++position)
            QCOMPARE(f.CharPosToY(position), f.CharPosToXY(position).y());
    }
}

void TestVovuRudir::events()
{
    Recorder &f = *m_field;
    f.hide();
    f.show();
    // Hiding and showing the control again raises no second Open.
    QCOMPARE(f.events.count(QStringLiteral("Open")), 1); // at the first show only
    f.events.clear();

    QTest::keyClicks(&f, QStringLiteral("a"));
    f.InsertObject(picture(10, 8, Qt::red));
    f.setSelStart(0);
    f.setSelLength(2);
    f.Clear();
    // Typing a gives KeyDown 97 and TextChange 0 1; the inserted object gives TextChange 1 1 with
    // no KeyDown; clearing the two units gives TextChange 0 -2.
    QCOMPARE(f.events,
             (QStringList{QStringLiteral("KeyDown 97"), QStringLiteral("TextChange 0 1"),
                          QStringLiteral("TextChange 1 1"), QStringLiteral("TextChange 0 -2")}));

    // 40 line ends make the text tall enough to scroll by 50.
    f.setText(QString(40, QLatin1Char('\n')));
    f.verticalScrollBar()->setValue(0);
    f.events.clear();
    f.verticalScrollBar()->setValue(50);
    QVERIFY(f.events.contains(QStringLiteral("ScrollChange 0 50")));
    f.setText(QString());

    // Consumes Enter, which logs as 3, and Tab; Return is not listed, so it goes on to add a line
    // end.
    f.consumed = QStringLiteral("\x03\t");
    QTest::keyClicks(&f, QStringLiteral("a"));
    f.events.clear();
    QTest::keyClick(&f, Qt::Key_Enter);
    QTest::keyClick(&f, Qt::Key_Tab);
    QTest::keyClick(&f, Qt::Key_Return);
    // Consumed keys raise only KeyDown, while Return's KeyDown is followed by TextChange 1 1.
    QCOMPARE(f.events,
             (QStringList{QStringLiteral("KeyDown 3"), QStringLiteral("KeyDown 9"),
                          QStringLiteral("KeyDown 13"), QStringLiteral("TextChange 1 1")}));
    QCOMPARE(f.Text(), QStringLiteral("a\n"));
}

void TestVovuRudir::popupMenuIsNoFocusLoss()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *field = new Recorder;
    auto *other = new QLineEdit;
    layout->addWidget(field);
    layout->addWidget(other);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    field->setFocus(Qt::MouseFocusReason);
    // A focus move out and back in for a popup, such as a context menu, raises neither LostFocus
    // nor a second GotFocus.
    QFocusEvent popupOut(QEvent::FocusOut, Qt::PopupFocusReason);
    QCoreApplication::sendEvent(field, &popupOut);
    QFocusEvent popupIn(QEvent::FocusIn, Qt::PopupFocusReason);
    QCoreApplication::sendEvent(field, &popupIn);
    QCOMPARE(field->events, (QStringList{QStringLiteral("Open"), QStringLiteral("GotFocus")}));
    // A real move of the focus to the other widget raises LostFocus.
    other->setFocus(Qt::TabFocusReason);
    QCOMPARE(field->events, (QStringList{QStringLiteral("Open"), QStringLiteral("GotFocus"),
                                         QStringLiteral("LostFocus")}));
}

void TestVovuRudir::mouseDownOnObject()
{
    Recorder &f = *m_field;
    f.setText(QStringLiteral("ab"));
    f.setSelStart(1);
    f.InsertObject(picture(20, 12, Qt::red)).setAttribute(QStringLiteral("tag"));
    f.setSelStart(0);
    f.events.clear();

    // CharPosToXY gives a point in the control's own coordinates, as picturesAreDrawn uses with
    // grab, so the viewport's offset is taken off for a click on the viewport; 10, 6 lands inside
    // the 20 x 12 picture.
    const QPoint at = f.CharPosToXY(1) - f.viewport()->pos() + QPoint(10, 6);
    QTest::mouseClick(f.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(f.events, QStringList{QStringLiteral("MouseDownObject 1 tag")});
    // A click on an object selects it: start 1, length 1.
    QCOMPARE(f.SelStart(), 1);
    QCOMPARE(f.SelLength(), 1);

    // A contextual click: the object first, then the menu request.
    f.setSelStart(0);
    f.events.clear();
    // The right click goes to the window at the same point mapped into the control's coordinates,
    // which match the window's, since the control is the top-level window.
    QTest::mouseClick(f.windowHandle(), Qt::RightButton, Qt::NoModifier,
                      f.viewport()->mapTo(&f, at));
    QCOMPARE(f.events, (QStringList{QStringLiteral("MouseDownObject 1 tag contextual"),
                                    QStringLiteral("ConstructContextualMenu")}));

    // A Shift click is no contextual click.
    f.events.clear();
    QTest::mouseClick(f.viewport(), Qt::LeftButton, Qt::ShiftModifier, at);
    QCOMPARE(f.events, QStringList{QStringLiteral("MouseDownObject 1 tag")});

    // A press inside a selection starts no drag: the caret goes where it was pressed.
    f.SelectAll();
    f.events.clear();
    // The press is just after position 2, inside the selection of all the text.
    QTest::mousePress(f.viewport(), Qt::LeftButton, Qt::NoModifier,
                      f.CharPosToXY(2) - f.viewport()->pos() + QPoint(1, 6));
    QCOMPARE(f.SelLength(), 0);
    QCOMPARE(f.SelStart(), 2);
    QTest::mouseRelease(f.viewport(), Qt::LeftButton);

    // Beside the object, a plain click only moves the caret.
    f.events.clear();
    QTest::mouseClick(f.viewport(), Qt::LeftButton, Qt::NoModifier,
                      f.CharPosToXY(0) - f.viewport()->pos() + QPoint(2, 6));
    QVERIFY(f.events.isEmpty());
    QCOMPARE(f.SelLength(), 0);
}

void TestVovuRudir::picturesAreDrawn()
{
    VovuRudir &f = *m_field;
    f.setText(QStringLiteral("ab"));
    f.setSelStart(1);
    f.InsertObject(picture(40, 20, QColor(0x12, 0x34, 0x56)));
    const QImage shot = f.grab().toImage();
    // CharPosToXY(1) plus 20, 10 is the middle of the 40 x 20 picture in the grabbed image.
    const QPoint inside = f.CharPosToXY(1) + QPoint(20, 10);
    QCOMPARE(shot.pixelColor(inside), QColor(0x12, 0x34, 0x56));
}

QTEST_MAIN(TestVovuRudir)
#include "tst_vovurudir.moc"
