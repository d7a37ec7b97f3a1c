#pragma once

#include "foundation/scriptglobals.h"

#include <QString>

// The prompter's preferences, which outlive every prompter window.
namespace PromptGlobals {

// Comma lists of whole numbers, one field per speed step: the pixels the
// prompt advances per scroll step, and the extra waits after each step. The
// preferences fill them, so they live with the shared defaults.
inline QString &mymoves = scriptglobals::defaults.mymoves;
inline QString &mydelays = scriptglobals::defaults.mydelays;

// The bounds a speed list's fields are held to, so that no hand-edited value
// can make a step overflow or stall the prompter.
constexpr int largestmove = 10000;
constexpr int largestdelay = 100000;

// A field of a speed list: its leading decimal number (0 when there is none),
// truncated towards zero and held to lowest .. highest.
int speedfield(const QString &field, int lowest, int highest);

} // namespace PromptGlobals
