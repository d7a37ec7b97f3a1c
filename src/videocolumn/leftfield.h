#pragma once

#include "script/viewtype.h"
#include "textcontrol/vovurudir.h"

#include <QPointer>
#include <QRect>
#include <functional>
#include <limits>

class XmlException;
struct EventPlace;

// One left-column field: a view of the notes and event boxes of one event
// tag of the right column. Each edit the user makes in it becomes, at once, a
// change of the tag's record in the script document (typing joins one undo
// step); a change of the record from anywhere (a dialog, undo, another field)
// comes back through renderfromparent. So the field never holds notes that
// are not in the script. It tells its window what happens to it by signals,
// which the window that creates it connects.
class leftfield : public VovuRudir
{
    Q_OBJECT

public:
    explicit leftfield(QWidget *parent = nullptr);

    QString origtext;                           // the tag record the field shows
    bool amrefreshing = false;                  // the height is being changed
    QPointer<QWidget> parentwin;                // the document window
    bool isrendering = false;                   // a rebuild is running
    VovuRudirObject parentwgobj;                // the event tag in the right column
    VovuRudirObject drawnfrom;                  // the event tag of the last rebuild
    int destinationheight = 0;                  // content height as last reported outside a rebuild
    int lastrenderwidth = 0;                    // the width at the last rebuild
    ViewType lastRenderView = ViewType::Normal; // the window's view at the last rebuild
    // A contextual click on an event box opened a dialog or a preview: the
    // contextual menu request that follows it shows no menu.
    bool openingedit = false;

    // Draws the event box of an event record at a width, in the window's view.
    std::function<QImage(const QString &record, int width)> eventboxpicture;
    // The window's view.
    std::function<ViewType()> windowView = [] { return ViewType::Normal; };
    // The left column on the screen, from the window's edge up to the right
    // column; the field alone outside a window.
    std::function<QRect()> columnonscreen = [this] {
        return QRect(mapToGlobal(QPoint(0, 0)), size());
    };

    // The tallest the field may be: the column's height in a window. A field
    // with more notes shows them within itself, as the caret or the wheel
    // moves over them, or the notes below the column could never be seen.
    std::function<int()> tallest = [] { return std::numeric_limits<int>::max(); };
    // The height that fits the content: content height + 30, at most the
    // tallest.
    int fittedheight() const;
    // Fits the height to the content.
    void sizeme();
    // Runs an edit of the field's text (an insertion, a paste, a deletion)
    // and makes the result one undoable change of the tag's record; edits
    // run within it join that change.
    template <typename Edit> void applyedit(Edit edit)
    {
        if (m_applying) {
            edit();
            return;
        }
        m_applying = true;
        edit();
        m_applying = false;
        store(ScriptDocument::RecordEdit::Step);
    }
    // The event box the user last clicked, which Delete and Backspace
    // remove; null when none.
    VovuRudirObject clickedbox() const { return m_clickedbox; }
    // Where an event inserted at a position goes: never before the tag's
    // main event (its first box), so the tag keeps its kind.
    int insertionpoint(int position) const;
    void puttext(const QString &text);
    void putpictstring(const QString &attribute, const QImage &picture);
    // Rebuilds the field from the event tag's record when the tag, its
    // record, the width or the window's view changed since the last rebuild;
    // leaves the caret at the start or, while the field has the focus, at
    // the end of what changed (where it was, when the text did not change).
    void renderfromparent();

    bool EnableMenuItems() override;

signals:
    // The field took the focus, or lost it.
    void focusgained(leftfield *field);
    void focuslost(leftfield *field);
    // The field fitted its height to its content.
    void heightchanged(leftfield *field);

protected:
    void Open() override;
    void GotFocus() override;
    void LostFocus() override;
    void TextChange(int offset, int delta) override;
    // Enter opens the "Insert Event" list at the caret; Delete and
    // Backspace remove a clicked box.
    bool KeyDown(const QString &key) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void ContentSizeChange(int viewWidth, int destHeight) override;
    bool ConstructContextualMenu(QMenu *base, int x, int y) override;
    bool ContextualMenuAction(QAction *hitItem) override;
    // Edits, previews or steps over the clicked event box.
    void MouseDownObject(const VovuRudirObject &obj, int mouseX, int mouseY, int modifiers,
                         int clickTime) override;

private:
    // Writes what the field shows into the tag's record.
    void store(ScriptDocument::RecordEdit edit);
    void endTypingStep();
    void setclickedbox(const VovuRudirObject &box);
    // The clicked box's event tag and place among the tag's events.
    EventPlace eventplace(const VovuRudirObject &box) const;
    void rebuild(const QString &record);
    void failed(const QString &record, const XmlException &e, bool sametag);
    ViewType currentView() const;
    // The caret at the start, nothing selected, the view at the top.
    bool atstart() const;

    // The last rebuild failed, so the field does not hold its tag's content
    // and must not be stored over the tag record; it is read-only meanwhile.
    bool renderfailed = false;
    bool drawn = false; // drawnfrom is set: the field was rebuilt from a tag
    bool m_applying = false;
    VovuRudirObject m_clickedbox;
    int m_menuposition = -1; // where the contextual menu was asked for
};
