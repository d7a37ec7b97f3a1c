/*
 * Keeps each hook in a function-local static created on first use, so setting and calling need no
 * order against other static setup; an empty hook makes its call return without effect.
 */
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
} // namespace

void setprompter(Prompter p)
{
    prompter() = std::move(p);
}

void setspellchecker(SpellChecker s)
{
    spellchecker() = std::move(s);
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

} // namespace editorservices
