/*
 * Holds one previewer for the whole program in a function-local static. openpreview calls it only
 * after one has been set.
 */
#include "videocolumn/clippreview.h"

namespace clippreview {

namespace {
Previewer &previewer()
{
    static Previewer p;
    return p;
}
} // namespace

void setpreviewer(Previewer p)
{
    previewer() = std::move(p);
}

void openpreview(QPoint box, const QRect &column, const QString &moviepath)
{
    if (previewer())
        previewer()(box, column, moviepath);
}

} // namespace clippreview
