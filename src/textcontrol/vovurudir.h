#pragma once

#include "script/scriptdocument.h"
#include "script/scriptformat.h"

#include <QByteArray>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QTextEdit>
#include <QVariant>

class QMenu;
class VovuRudir;

// A display line: StartPos is its first character, EndPos one past its last;
// the line end that closes a paragraph belongs to the paragraph's last line.
struct VovuRudirLine {
    int StartPos = 0;
    int EndPos = 0;
};

struct VovuRudirStreamItem {
    QByteArray Text; // UTF-8
};

// Style attributes by four-letter selector: "ftid" (font id, WGFontID),
// "font" (font name), "ptsz" (size in pixels), "bold" (Boolean) and "pjst"
// (paragraph alignment: "left", "cent", "rght", "full"). Start -1 is the
// selection, -2 the typing style (with a selection Qt has no separate typing
// style, so both then reach the selected text); "pjst" on either acts on the
// paragraphs that hold the selection.
class VovuRudirStyledText
{
public:
    explicit VovuRudirStyledText(VovuRudir *control) : m_control(control) {}

    void Style(int start, int length, const QString &selector, const QVariant &value);
    // The attribute of the first character of the range (of the typing style
    // for -2); an invalid QVariant for an unknown selector.
    QVariant Style(int start, int length, const QString &selector) const;
    // The text of the range, line ends as LF; empty for an empty range.
    VovuRudirStreamItem TextAndStyles(int start, int length) const;
    // The number of display lines.
    int LineCount() const;

private:
    VovuRudir *m_control;
};

// The styled-text control of both script columns: a view of a script
// document (plain styled text with inline picture objects, one U+FFFC each,
// UTF-16 positions, LF line ends) with overridable event handlers. Only plain
// text ever comes in from the clipboard; drops and middle-click paste are off,
// so an object enters only through InsertObject, the control's or the
// document's (or undo/redo of its own insertion or deletion).
class VovuRudir : public QTextEdit
{
    Q_OBJECT

public:
    // A control with a document of its own.
    explicit VovuRudir(QWidget *parent = nullptr);
    // A control showing the given document, which it does not own.
    explicit VovuRudir(ScriptDocument *document, QWidget *parent = nullptr);

    ScriptDocument *scriptDocument() const { return m_document; }

    // Runs an edit of the document at the caret: the edit gets a copy of the
    // control's cursor (selection and typing style), and the control takes
    // the cursor, and the document's default font, back afterwards.
    template <typename Edit> void EditAtCaret(Edit edit)
    {
        QTextCursor cursor = textCursor();
        edit(cursor);
        followdocumentfont();
        placecaret(cursor);
    }

    // Text and selection. Setters of text insert plain text: U+2028 and U+2029
    // become LF, U+FFFC is dropped.
    QString Text() const;
    void setText(const QString &text); // replaces everything
    int Length() const;
    QString SelText() const;
    void setSelText(const QString &text); // replaces the selection, caret after it
    // Adds text at the end in the typing style, leaving the caret and the
    // view alone (a moved caret would lay out all the text to show it).
    void AppendText(const QString &text);
    int SelStart() const;
    void setSelStart(int position); // caret there, nothing selected
    int SelLength() const;
    void setSelLength(int length); // from SelStart on
    void SelectAll();
    void Clear(); // deletes the selection

    // The default font of the text: name and size in pixels, set together so
    // that the control takes the new font once.
    QString TextFont() const;
    int TextSize() const;
    void setTextFont(const QString &name, int pixels);

    VovuRudirStyledText Style();

    // Inline objects, in text order from 0.
    VovuRudirObject InsertObject(const QImage &picture); // replaces the selection
    int GetObjectCount() const;
    VovuRudirObject GetObject(int index) const;
    // The first object whose position is greater than the one given (-1: the first).
    VovuRudirObject FindNextObject(int position) const;
    VovuRudirObject ObjectAtOffset(int position) const;
    // Every object with its position, in text order, found in one walk: for
    // callers that visit them all, where FindNextObject and Offset would walk
    // again for each.
    using PlacedObject = ScriptDocument::PlacedObject;
    QList<PlacedObject> ObjectsInOrder() const;

    // Geometry, in pixels relative to the control.
    QPoint CharPosToXY(int position) const;
    // CharPosToXY's y alone: from the block's place and the line's, without
    // shaping the line to find x.
    int CharPosToY(int position) const;
    int CharPosAtXY(int x, int y) const;
    int LineNumAtCharPos(int position) const;
    VovuRudirLine LineRangeAtIndex(int line) const;

    // Undo and Redo (the commands and their keys) act on a history: the
    // control's own document's, or the one set here (not owned), as for a
    // view of one record of a script whose history is the script's.
    void setHistory(QTextDocument *history) { m_history = history; }
    bool CanUndo() const;
    bool CanRedo() const;
    void Undo();
    void Redo();
    QString UndoMessage() const; // Qt names no undo steps
    bool CanPaste() const;
    // The clipboard's plain text, as every paste and drop puts text in: its
    // too long paragraphs broken as opening breaks them, and refused whole
    // when it would take the text past the limits.
    void Paste();
    // Whether what a paste brings (text runs and records) may replace the
    // selection: not when the text would then be past TextLimits, which the
    // user is told.
    bool MayPaste(const QList<scriptformat::BodyItem> &pasted) const;

    void ScrollToSelelection();
    void ReFresh();
    // Lets the view scroll the given number of pixels past the end of the
    // text, so that what stands beside the end (taller than the text there)
    // can be brought into view.
    void setScrollRoom(int pixels);
    int ScrollRoom() const { return m_scrollroom; }
    // The height of the text as laid out so far, in pixels.
    int TextHeight() const;

    // Menus are about to show while the control has the focus; true keeps the
    // control's own menu handling out.
    virtual bool EnableMenuItems();

signals:
    // An edit of the text, as QTextDocument::contentsChange reports it, raised
    // just before TextChange so that what is kept beside the text is up to
    // date when TextChange's handler reads it.
    void contentsEdited(int position, int removed, int added);

protected:
    // Handlers for subclasses, each raised from the Qt event or document
    // signal it stands for.
    virtual void Open() {}
    virtual void GotFocus() {}
    virtual void LostFocus() {}
    // key: one character; the Enter key is "\x03", Return "\r", Tab "\t",
    // Escape "\x1b", the arrows "\x1c" to "\x1f". True consumes the key.
    virtual bool KeyDown(const QString &key);
    virtual void TextChange(int offset, int delta);
    virtual void ScrollChange(int dx, int dy);
    virtual void ContentSizeChange(int viewWidth, int destHeight);
    // Items appended to base are shown when this returns true.
    virtual bool ConstructContextualMenu(QMenu *base, int x, int y);
    virtual bool ContextualMenuAction(QAction *hitItem);
    // Raised after the press has selected the object.
    virtual void MouseDownObject(const VovuRudirObject &obj, int mouseX, int mouseY, int modifiers,
                                 int clickTime);
    // Within MouseDownObject: whether the press asks for a contextual menu (the
    // right button). Its QContextMenuEvent follows the press.
    bool IsContextualClick() const { return m_contextualclick; }

    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    // A double click on an object is a click on it: selecting it as a word
    // would let the next key replace it.
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    QMimeData *createMimeDataFromSelection() const override;

private:
    // The view goes to the end of the range, the room after the text
    // included, as far as that room grows on the way.
    void showend();
    friend class VovuRudirStyledText;

    void followdocumentfont();
    // Runs a step of a click with the view held where it is: a click never
    // scrolls, so what the step would scroll to is put back, unreported.
    template <typename Step> void holdview(Step step);
    // Gives the control the cursor. Inside an undo step the document is not
    // laid out again until the step ends, so a paragraph whose text got
    // shorter still has the lines of its old text; showing the caret would
    // measure the new text by them, reading past its end. Such lines are
    // dropped first, as the layout drops them once it hears of the change.
    // Nor is the caret's place known until then: the view is held, and the
    // caret shown once the step has closed and been laid out.
    void placecaret(const QTextCursor &cursor);
    // Qt takes objects touching a word, and a line with its objects, as what
    // a double or triple click selects: only the stretch between objects
    // that holds the click stays selected, so no typed key replaces one.
    void keepclickedstretch(const QPointF &viewportPoint);
    VovuRudirObject objectat(const QPointF &viewportPoint) const;
    void insertplain(const QString &text);
    void insertpasted(const QString &text);
    void applyscrollroom();
    // A drag of the scroll bar maps the pointer on the range it has when it
    // starts: the range is made whole first, so that the drag's end is the
    // end of the text and of what stands beside it.
    void settlerange();

    ScriptDocument *m_document;
    QPointer<QTextDocument> m_history;
    bool m_opened = false;
    bool m_focused = false;
    bool m_contextualclick = false;
    int m_scrollroom = 0;
    int m_roomshown = 0; // the room in the range, held while the scroll bar is dragged
    bool m_settlingrange = false;
    int m_textmaximum = 0; // the scroll maximum the text alone gives
    bool m_settingroom = false;
    bool m_holdingview = false;
    int m_reportedrevision = 0;  // the document's revision when it last reported its edits
    bool m_caretwaiting = false; // the caret is to be shown when the open step closes
    int m_lastx = 0;
    int m_lasty = 0;
};
