#pragma once

#include <QAction>
#include <QPointer>
#include <QWidget>

// The class of the Windows menu and of its entries. An entry remembers the
// window it stands for and that window's place in the window list at the
// moment the menu was built.
class WindowMenuItem : public QAction
{
    Q_OBJECT
public:
    using QAction::QAction;

    int myindex = 0;
    QPointer<QWidget> mywindow;
};
