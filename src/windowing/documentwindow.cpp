/*
 * Calls countwords on every window in the shared window list that is a DocumentWindow, passing
 * over all other windows.
 */
#include "windowing/documentwindow.h"

#include "windowing/windowlist.h"

#include <QWidget>

void DocumentWindow::countwordsinall()
{
    for (QWidget *window : WindowList::instance().windows()) {
        if (auto *document = dynamic_cast<DocumentWindow *>(window))
            document->countwords();
    }
}
