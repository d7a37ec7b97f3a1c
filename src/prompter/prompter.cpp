#include "prompter/prompter.h"

#include "editor/editorservices.h"
#include "prompter/promptwin.h"

namespace prompter {

void install()
{
    editorservices::setprompter([](const QString &scriptxml) {
        PromptWin *window = PromptWin::instance();
        window->show();
        window->raise();
        PromptWin::instance()->loadfromtarvoclient(scriptxml);
    });
}

} // namespace prompter
