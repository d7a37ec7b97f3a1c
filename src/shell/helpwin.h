#pragma once

#include <QDialog>

// The help window: the built-in help text, read-only, scrolling vertically.
class helpwin : public QDialog
{
    Q_OBJECT
public:
    // The one help window, created (not shown) when none is open.
    static helpwin *instance();
    // The help command: shows the one window and brings it forward.
    static helpwin *showwindow();

    helpwin();
};
