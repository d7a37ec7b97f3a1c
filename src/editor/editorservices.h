#pragma once

#include <QString>
#include <functional>

class docwin;

// What the document window asks of the parts that are not built into it:
// the prompter and the spell-check drawer. Each is a replaceable hook; with
// none installed the request does nothing.
namespace editorservices {

using Prompter = std::function<void(const QString &scriptxml)>;
using SpellChecker = std::function<void(docwin *window)>;

void setprompter(Prompter prompter);
void setspellchecker(SpellChecker checker);

// Shows the prompter and hands it the script.
void prompt(const QString &scriptxml);
// Shows the spell-check drawer within the window and starts it.
void spellcheck(docwin *window);

} // namespace editorservices
