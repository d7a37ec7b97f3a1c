/*
 * Fixes a window's size and gives its title bar a minimise and a close button, but no maximise
 * button.
 */
#include "windowing/onewindow.h"

void makefixedwindow(QWidget *window, int width, int height)
{
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint);
    window->setFixedSize(width, height);
}
