/*
 * Maps the Options menu's toolbar numbers onto Qt button styles and icon sizes; any other number
 * changes nothing.
 */
#include "windowing/toolbarutilities.h"

#include <QToolBar>

namespace ToolbarUtilities {

void DisplayMode(QToolBar *toolbar, int mode)
{
    switch (mode) {
    case 1:
        toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        break;
    case 2:
        toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        break;
    case 3:
        toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        break;
    default:
        break;
    }
}

void DisplaySize(QToolBar *toolbar, int size)
{
    switch (size) {
    case 1:
        // Normal icons are 32 pixels square, small ones 24.
        toolbar->setIconSize(QSize(32, 32));
        break;
    case 2:
        toolbar->setIconSize(QSize(24, 24));
        break;
    default:
        break;
    }
}

// Accepts any window and flag and changes nothing.
void HasToolbarButton(QWidget *, bool) {}

} // namespace ToolbarUtilities
