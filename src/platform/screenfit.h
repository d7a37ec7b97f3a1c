#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where small windows go so that they stay wholly on the screen.
namespace ScreenFit {

// The available area (without panels) of the screen that shows the point,
// or of the primary screen when none does.
QRect availableAt(QPoint point);

// The top-left corner nearest to where a window was wanted at which it lies
// within the area; a window larger than the area keeps its top-left corner
// on it.
QPoint within(const QRect &wanted, const QRect &area);

// A list that opens at a caret whose top is at caret: from there down when
// it fits below, else ending just above the caret; kept within the area.
QPoint atCaret(QPoint caret, QSize size, const QRect &area);

// A panel that stands beside a window's frame, its top at top: on the right
// when it fits there, else on the left when it fits there, else on the
// right pulled onto the area (over the window).
QPoint beside(const QRect &frame, int top, QSize size, const QRect &area);

} // namespace ScreenFit
