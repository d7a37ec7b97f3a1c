#pragma once

// Makes the document window's Prompt command open the prompter window and
// hand it the script.
namespace prompter {

void install();

} // namespace prompter
