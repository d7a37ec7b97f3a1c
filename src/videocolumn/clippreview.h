#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>

// What a Shift-click on a clip's event box asks of the clip preview, which is
// built above the left column. A replaceable hook; with none installed the
// request does nothing.
namespace clippreview {

using Previewer = std::function<void(QPoint box, const QRect &column, const QString &moviepath)>;

void setpreviewer(Previewer previewer);

// Plays a clip in the preview window, which opens beside the left column (on
// the screen: from the window's edge up to the right column), clear of the
// boxes where the screen has room, its top level with the clicked box.
void openpreview(QPoint box, const QRect &column, const QString &moviepath);

} // namespace clippreview
