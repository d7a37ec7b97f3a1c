#pragma once

#include "script/scriptdocument.h"
#include "script/viewtype.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QRect>
#include <QTextCursor>
#include <QTimer>
#include <functional>
#include <optional>
#include <utility>

class QWidget;
class VovuRudir;
class leftfield;

// The left column: it owns the left fields and places one beside each event
// tag of the right column that is in view, at the tag's line, or lower when
// the field above reaches further down (leftFieldTops). A tag above the view
// gets no field, so where the fields stand depends only on what is in view.
// It follows the right column's edits and scrolls and the script's record
// changes itself; what else it needs of its window comes through hooks.
class LeftColumn : public QObject
{
    Q_OBJECT

public:
    struct Hooks {
        // A new field of the window, its signals connected.
        std::function<leftfield *()> newfield;
        // The width every field takes.
        std::function<int()> fieldwidth;
        // The field that has the focus, if any (a left field or the right column).
        std::function<QWidget *()> focused;
    };

    // `column` holds the fields beside the right column `text`.
    LeftColumn(VovuRudir *text, QWidget *column, Hooks hooks, QObject *parent);

    // The fields, in the order of the tags they stand beside; those after
    // the last tag in view are hidden.
    const QList<leftfield *> &fields() const { return m_fields; }

    // A whole pass from the first tag after `start` (0: from the start of the
    // text); `reset` empties the list first.
    void doscan(int start, bool reset);
    // Gives every field the width of the column, then places them in one pass.
    void resizeFields();
    // Draws every field anew in the window's view of the boxes, the focused
    // one included, then places them.
    void redrawFields();
    // The pass after an edit of the right column, once the tags stand where
    // the edit put them.
    void scanafteredit();
    bool isscanning() const { return m_scanning; }
    // An insertion is filling the right column or one of the fields: the
    // passes wait for it to end, and so does the window's handling of edits.
    bool doinginsert() const;

    // The gap the pass leaves between a field's bottom and the next one's top
    // (negative: the next may start that much above it).
    static int gap();

protected:
    // Notes the presses on the fields.
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // The focused field became entry `index` of the list.
    void focusedmoved(int index);

private:
    // The event tags from the view's top down to the first below it, with
    // their lines' tops in the view.
    struct TagsInView {
        QList<VovuRudirObject> tags;
        QList<int> tops;
        bool last = false; // the last of them is the text's last tag
    };
    // What the tags in view depend on: while none of it changes, as while
    // only a field's height does, they are the ones the last pass found.
    struct TagsKey {
        int search = 0;
        int textchanges = 0;
        int scroll = 0;
        int height = 0;
        QRect viewport;
        int layouts = 0;
        bool operator==(const TagsKey &) const = default;
    };
    TagsInView tagsinview(int search);
    // The layout pass's work. When the text's last tag is in view, returns
    // the scroll at which its field stands whole in view.
    std::optional<int> placefields(int search);
    // The field that serves the tag as entry n: the focused field for its
    // own tag, else a field that is not focused, made entry n.
    leftfield *fieldfor(const VovuRudirObject &tag, int n, leftfield *focused);
    // That field, showing the tag's record.
    leftfield *takefield(const VovuRudirObject &tag, int n, leftfield *focused);
    // The focused left field, if the focus is in one of the list.
    leftfield *focusedfield() const;
    // Keeps the focused field with its tag when the tag is not in view:
    // where the tag's line is, outside the column, so it keeps the focus.
    void parkfocused(leftfield *focused, int placed);
    // Scrolls the right column, which the left one follows, until the caret
    // of the focused field is in view.
    void followcaret(leftfield *field);
    // Remembers where the tag of a field that took the focus stands.
    void markfocused(leftfield *field);
    // A focused field whose tag is no longer in the text goes, and the
    // right column takes the focus where the tag stood.
    void handfocusback();
    void hidefrom(int n, const leftfield *keep);
    // Lets the right column scroll on until the last tag's field is in view.
    void fitscrollroom(std::optional<int> endscroll);
    // A field fitted its height to its content.
    void fieldresized(leftfield *field);
    // The tag's record changed: its fields show the new one.
    void recordchanged(const VovuRudirObject &tag);
    // The layout has taken the right column's last edit.
    void rightlaidout();
    // The text has changed inside an edit that has not ended: Qt reports
    // and lays out the change when it ends.
    bool editunreported() const;

    VovuRudir *m_text;
    QWidget *m_column;
    QList<leftfield *> m_fields;
    Hooks m_hooks;
    bool m_scanning = false;
    // Qt reports an edit before it lays the text out anew: until it has, a
    // pass would place the fields beside the tags where they stood before.
    bool m_layoutbehind = false;
    bool m_scandue = false; // an edit waits for the layout, and then for a pass
    int m_reported = 0;     // the text's revision its last reported change left
    // Changes of the text's content or formats: an edit block that changed
    // neither, as a step of a field's record in the text's history, moves no tag.
    int m_textchanges = 0;
    // Passes of the text's layout. Its size would say as much, but asking it
    // lays out the whole text, where a pass needs only the view's part.
    int m_layouts = 0;
    bool m_following = false; // the view is being scrolled to the focused caret
    int m_placed = 0;         // fields the last pass placed beside tags
    // The height each field had when the last pass placed it beside its tag.
    QHash<const leftfield *, int> m_placedheights;
    std::optional<std::pair<TagsKey, TagsInView>> m_lasttags;
    QTextCursor m_focusedplace; // at the focused field's tag, moved by the edits since
    QTimer m_clickwait;         // runs while a press may be the first of several clicks
};
