#pragma once

#include <QString>

// The prompter's state that lives for the whole process.
namespace PromptGlobals {

// Comma lists of whole numbers, one field per speed step: the pixels the
// prompt advances per scroll step, and the extra waits after each step.
inline QString mymoves;
inline QString mydelays;

} // namespace PromptGlobals
