#pragma once

#include <QList>
#include <QRect>

// Where the prompter goes: the second screen when there are two or more (the
// main screen being the first), else the main screen; the type size is a
// twelfth of that screen's height.
struct PromptScreen {
    int index = 0;
    QRect geometry;
    int fontsize = 36;
    // The prompt area: 20 pixels in from the left, below the 50-pixel bar,
    // 80 pixels short of the right edge, down to the bottom.
    QRect canvas;
};

// Chooses among the screens' geometries, the main screen's first. With no
// screen at all it keeps the prompter's form size.
PromptScreen choosescreen(const QList<QRect> &geometries);

// The geometries of the system's screens, the main screen first.
QList<QRect> screengeometries();
