#pragma once

class QToolBar;
class QWidget;

// Display settings of a window's toolbar, in the numbers of the Options menu.
// A number outside the ones listed leaves the toolbar as it is.
namespace ToolbarUtilities {

// 1 icon and label, 2 icon only, 3 label only.
void DisplayMode(QToolBar *toolbar, int mode);
// 1 normal, 2 small.
void DisplaySize(QToolBar *toolbar, int size);
// Title bars here have no toolbar button to show or hide: does nothing.
void HasToolbarButton(QWidget *window, bool on);

} // namespace ToolbarUtilities
