#pragma once

#include "script/viewtype.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QTextCursor>
#include <QTimer>
#include <functional>
#include <optional>

class QWidget;
class VovuRudir;
class VovuRudirObject;
class leftfield;

// Places the left column: one left field beside each event tag of the right
// column that is in view, at the tag's line, or lower when the field above
// reaches further down. The chain of fields starts at the first tag less than
// a screen above the view, so pushes do not add up down a long script. It
// works on the right column's document, layout and scroll; what else it needs
// of its window comes through hooks.
class LeftColumnPlacer : public QObject
{
    Q_OBJECT

public:
    struct Hooks {
        // A new field of the window, its signals connected.
        std::function<leftfield *()> newfield;
        // The width every field takes.
        std::function<int()> fieldwidth;
        // The window's view.
        std::function<ViewType()> view;
        // The field that has the focus, if any (a left field or the right column).
        std::function<QWidget *()> focused;
    };

    // `fields` is the window's list of left fields, in the order of the tags
    // they stand beside; `column` holds them. The parent outlives them all.
    LeftColumnPlacer(VovuRudir *text, QWidget *column, QList<leftfield *> &fields, Hooks hooks,
                     QObject *parent);

    // A whole pass from the first tag after `start` (0: from the start of the
    // text); `reset` empties the list first.
    void doscan(int start, bool reset);
    // The pass after a field's height changed: when nothing else changed
    // since the last pass, the fields above it stay as they are.
    void fieldresized(leftfield *field);
    // Gives every field the width of the column, then places them in one pass.
    void resizeFields();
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
    // What a layout pass that reached the end of the text found: whether
    // there is any tag, and the field of the last one when it got one. A
    // pass that stopped at a field pushed below the view gives that field's
    // top and last known height instead.
    struct PassEnd {
        bool tags = false;
        const leftfield *last = nullptr;
        std::optional<QRect> pushed;
    };
    // The layout pass's work; nothing when it stopped at a tag below the view.
    // From the first tag after the search position, as entry `first` of
    // the fields, with the field above ending at `chainbottom`.
    std::optional<PassEnd> placefields(int search, int first, int chainbottom);
    // What a pass's placing depends on besides the fields themselves.
    struct PassInputs {
        quint64 edits;
        int scroll;
        QSize size;
        // The text's wrap width and scroll height as Qt has laid it out so
        // far: asking for its full size would lay the whole text out.
        QSizeF textsize;
        QFont font;
        int width;
        int fontsize;
        ViewType view;
        bool operator==(const PassInputs &) const = default;
    };
    PassInputs passinputs() const;
    // The field that serves the tag as entry n: the focused field for its
    // own tag, else a field that is not focused, made entry n.
    leftfield *fieldfor(const VovuRudirObject &tag, int n, leftfield *focused);
    // That field, showing the tag's record, at the top given.
    leftfield *takefield(const VovuRudirObject &tag, int n, leftfield *focused, int top);
    // The focused left field, if the focus is in one of the list.
    leftfield *focusedfield() const;
    // Keeps the focused field with its tag when the tag is not in view:
    // where the tag's line is, outside the column, so it keeps the focus.
    void parkfocused(leftfield *focused, int placed);
    // Scrolls the right column, which the left one follows, until the caret
    // of the focused field is in view.
    void followcaret(leftfield *field);
    // Where the text's last tag stands in the view when it is above it; 0
    // when the text has none, or it is in view or below.
    int lasttagy() const;
    // Remembers where the tag of a field that took the focus stands.
    void markfocused(leftfield *field);
    // A focused field whose tag is no longer in the text goes, and the
    // right column takes the focus where the tag stood.
    void handfocusback();
    void hidefrom(int n, const leftfield *keep);
    // Lets the right column scroll on until the last left field is in view.
    void fitscrollroom(const PassEnd &end);
    // Keeps what stands before an edit of the right column, and moves what
    // stands after it with the text.
    void rightedited(int position, int removed, int added);
    // Drops the marks of the tags from the paragraph of `position` on.
    void keepchainbefore(int position);
    // The layout has taken the right column's last edit.
    void rightlaidout();
    // The text has changed inside an edit that has not ended: Qt reports
    // and lays out the change when it ends.
    bool editunreported() const;

    VovuRudir *m_text;
    QWidget *m_column;
    QList<leftfield *> &m_fields;
    Hooks m_hooks;
    bool m_scanning = false;
    std::optional<PassInputs> m_lastpass; // as the last whole pass found them
    // Each tag a whole pass walked, in text order, with where the chain of
    // fields stood after it, in the text's coordinates (the view at its
    // top). While the inputs but the scroll and the text stay the same, a
    // pass starts at the first tag that can reach into the view; an edit
    // keeps the marks of the tags in the paragraphs before it.
    struct ChainMark {
        int position;
        int y;
        int after;
        int reach; // the furthest `after` of this mark and those before it
        bool operator==(const ChainMark &) const = default;
    };
    QList<ChainMark> m_chain;
    std::optional<PassInputs> m_chainkey; // its scroll, edits and text height left at 0
    // The line, in the text's coordinates, above which the pass that made
    // the marks cut the chain (none: it cut nothing); their bottoms hold for
    // a pass that cuts at the same line.
    std::optional<int> m_chaincut;
    quint64 m_rightedits = 0; // edits of the right column so far
    // Qt reports an edit before it lays the text out anew: until it has, a
    // pass would place the fields beside the tags where they stood before.
    bool m_layoutbehind = false;
    bool m_scandue = false;     // an edit waits for the layout, and then for a pass
    int m_reported = 0;         // the text's revision its last reported change left
    bool m_following = false;   // the view is being scrolled to the focused caret
    int m_placed = 0;           // fields the last pass placed beside tags
    QTextCursor m_focusedplace; // at the focused field's tag, moved by the edits since
    QTimer m_clickwait;         // runs while a press may be the first of several clicks
    // The height each tag's field had when it was last placed, by the tag's
    // position: where the fields of tags above the view end.
    QHash<int, int> m_fieldheights;
};
