#pragma once

#include "platform/keyboardreturn.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

// Windows of which at most one exists at a time. Asking for one while it is
// open gives the open one unchanged; closing it deletes it, so the next
// request creates and fills a new one.
template <class Window> Window *onewindow()
{
    static QPointer<Window> open;
    if (!open) {
        open = new Window;
        open->setAttribute(Qt::WA_DeleteOnClose);
        // Forget the window as soon as it closes, not only once it is deleted.
        QObject::connect(open, &QDialog::finished, [] { open = nullptr; });
    }
    return open;
}

// Shows the one window, creating it if need be, and brings it to the front.
// When it closes, the window it was opened from gets the keyboard back.
template <class Window> Window *showonewindow()
{
    QWidget *from = QApplication::activeWindow();
    Window *window = onewindow<Window>();
    if (from && from != window && !window->isVisible()) {
        QObject::connect(window, &QDialog::finished, from,
                         [from, window] { returnKeyboard(from, window); });
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

// A window of fixed size with a close box and a minimise button, no zoom.
void makefixedwindow(QWidget *window, int width, int height);
