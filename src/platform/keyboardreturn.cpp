#include "platform/keyboardreturn.h"

#include <QApplication>
#include <QWidget>

void returnKeyboard(QWidget *window, const QWidget *closed)
{
    // Asked again when the window seems to have it already: the click that
    // closed the other one may still be on its way to giving that one the
    // keyboard.
    const QWidget *active = QApplication::activeWindow();
    if (window && (!active || active == closed || active == window))
        window->activateWindow();
}
