#pragma once

#include <QList>
#include <optional>

// Where the left fields stand, from the event tags in view alone: nothing
// above the view is remembered, so nothing adds up down a long script.
//
// `tagtops` holds the line tops of the event tags in text order, from the
// first one that may be in view, in the column's coordinates (negative
// above the view); `heights` the height of each tag's field (read only for
// the tags in view). The result has one entry for each tag up to the first
// below the view (top > `viewheight`), which ends the list: none for a tag
// above the view, else the top of its field, at the tag's line or `gap`
// below the bottom of the field before it, whichever is lower.
QList<std::optional<int>> leftFieldTops(const QList<int> &tagtops, const QList<int> &heights,
                                        int viewheight, int gap);

// The least scroll, from `scroll` on, at which the field of the text's last
// tag stands whole in a view `viewheight` high: the tags from the first in
// view to the text's last, with their fields' heights, as above but in the
// text's coordinates. When no scroll shows it whole, the one that puts the
// last tag's line at the top of the view.
int leftFieldsEndScroll(const QList<int> &tagtops, const QList<int> &heights, int scroll,
                        int viewheight, int gap);
