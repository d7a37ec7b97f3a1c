/*
 * Registers the prompter with the editor services, so that asking to prompt a script opens the
 * prompter window and loads that script into it.
 */
#include "prompter/prompter.h"

#include "editor/editorservices.h"
#include "prompter/promptwin.h"

#include <QApplication>

namespace prompter {

void install()
{
    editorservices::setprompter([](const QString &scriptxml) {
        QWidget *from = QApplication::activeWindow();
        PromptWin *window = PromptWin::instance();
        // The window that asked is remembered, unless the prompter itself is the active window.
        if (from != window)
            window->setReturnWindow(from);
        window->show();
        window->raise();
        PromptWin::instance()->loadfromtarvoclient(scriptxml);
    });
}

} // namespace prompter
