#pragma once

#include <QToolBar>

// The class of the document window's toolbar.
class DWTB : public QToolBar
{
    Q_OBJECT
public:
    using QToolBar::QToolBar;
};
