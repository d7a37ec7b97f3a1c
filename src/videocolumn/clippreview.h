#pragma once

#include <QPoint>
#include <QString>

#include <functional>

// What a Shift-click on a clip's event box asks of the clip preview, which is
// built above the left column. A replaceable hook; with none installed the
// request does nothing.
namespace clippreview
{

using Previewer = std::function<void(QPoint screenposition, const QString &moviepath)>;

void setpreviewer(Previewer previewer);

// Plays a clip in the preview window, its top-left corner at a screen position.
void openpreview(QPoint screenposition, const QString &moviepath);

} // namespace clippreview
