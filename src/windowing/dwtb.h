#pragma once

#include <QToolBar>

// The class of the document window's toolbar.
class DWTB : public QToolBar
{
    Q_OBJECT
public:
    explicit DWTB(QWidget *parent = nullptr) : QToolBar(parent)
    {
        // The style draws the buttons from kept pictures, which hold
        // grayscale antialiasing only; the rest of the font follows the
        // application's.
        QFont grayscale;
        grayscale.setStyleStrategy(QFont::NoSubpixelAntialias);
        setFont(grayscale);
    }
};
