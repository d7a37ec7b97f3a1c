#include "editor/editorservices.h"

namespace editorservices {

namespace {
Prompter &prompter()
{
    static Prompter p;
    return p;
}
SpellChecker &spellchecker()
{
    static SpellChecker s;
    return s;
}
Previewer &previewer()
{
    static Previewer p;
    return p;
}
} // namespace

void setprompter(Prompter p)
{
    prompter() = std::move(p);
}

void setspellchecker(SpellChecker s)
{
    spellchecker() = std::move(s);
}

void setpreviewer(Previewer p)
{
    previewer() = std::move(p);
}

void prompt(const QString &scriptxml)
{
    if (prompter())
        prompter()(scriptxml);
}

void spellcheck(docwin *window)
{
    if (spellchecker())
        spellchecker()(window);
}

void openpreview(QPoint screenposition, const QString &moviepath)
{
    if (previewer())
        previewer()(screenposition, moviepath);
}

} // namespace editorservices
