#include "videocolumn/leftfieldlayout.h"

#include <QtGlobal>
#include <limits>

QList<std::optional<int>> leftFieldTops(const QList<int> &tagtops, const QList<int> &heights,
                                        int viewheight, int gap)
{
    QList<std::optional<int>> tops;
    std::optional<int> bottom; // of the last field placed
    for (qsizetype i = 0; i < tagtops.size(); ++i) {
        const int y = tagtops.at(i);
        if (y > viewheight)
            break;
        if (y < 0) {
            // A tag above the view gets no field and pushes none.
            tops.append(std::nullopt);
            continue;
        }
        const int top = bottom ? qMax(y, *bottom + gap) : y;
        tops.append(top);
        bottom = top + heights.value(i);
    }
    return tops;
}

int leftFieldsEndScroll(const QList<int> &tagtops, const QList<int> &heights, int scroll,
                        int viewheight, int gap)
{
    if (tagtops.isEmpty())
        return scroll;
    // Scrolled down to just above tag k, the chain of fields starts there;
    // it ends no lower the further down it starts.
    for (qsizetype k = 0; k < tagtops.size(); ++k) {
        const int from = k == 0 ? scroll : tagtops.at(k - 1) + 1;
        if (tagtops.at(k) < from)
            continue; // on the line of the tag before
        const QList<std::optional<int>> tops =
            leftFieldTops(tagtops.mid(k), heights.mid(k), std::numeric_limits<int>::max(), gap);
        const int bottom = *tops.constLast() + heights.value(tagtops.size() - 1);
        const int at = qMax(from, bottom - viewheight);
        if (at <= tagtops.at(k))
            return at;
    }
    return qMax(scroll, tagtops.constLast());
}
