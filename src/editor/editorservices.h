#pragma once

#include <QPoint>
#include <QString>
#include <functional>

class docwin;

// What the document window asks of the parts that are not built into it:
// the prompter, the spell-check drawer and the clip preview. Each is a
// replaceable hook; with none installed the request does nothing.
namespace editorservices {

using Prompter = std::function<void(const QString &scriptxml)>;
using SpellChecker = std::function<void(docwin *window)>;
using Previewer = std::function<void(QPoint screenposition, const QString &moviepath)>;

void setprompter(Prompter prompter);
void setspellchecker(SpellChecker checker);
void setpreviewer(Previewer previewer);

// Shows the prompter and hands it the script.
void prompt(const QString &scriptxml);
// Shows the spell-check drawer within the window and starts it.
void spellcheck(docwin *window);
// Plays a clip in the preview window, its top-left corner at a screen position.
void openpreview(QPoint screenposition, const QString &moviepath);

} // namespace editorservices
