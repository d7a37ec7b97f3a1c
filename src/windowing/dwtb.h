#pragma once

#include <QToolBar>

// The class of the document window's toolbar.
class DWTB : public QToolBar
{
    Q_OBJECT
public:
    explicit DWTB(QWidget *parent = nullptr) : QToolBar(parent)
    {
        // Every window shows the same buttons, which the style draws from
        // kept pictures of their looks; a picture holds grayscale
        // antialiasing only, so the captions are drawn that way everywhere.
        // Only the strategy is set: the rest of the font still follows the
        // application's.
        QFont grayscale;
        grayscale.setStyleStrategy(QFont::NoSubpixelAntialias);
        setFont(grayscale);
    }
};
