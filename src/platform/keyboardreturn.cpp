#include "platform/keyboardreturn.h"

#include <QApplication>
#include <QWidget>

void returnKeyboard(QWidget *window, const QWidget *closed)
{
    const QWidget *active = QApplication::activeWindow();
    if (window && (!active || active == closed))
        window->activateWindow();
}
