#pragma once

#include "shell/foundation/scriptglobals.h"

#include <QColor>
#include <QList>
#include <QString>

// The prompter's state that lives for the whole process and outlives every
// prompter window. Everything here is used on the GUI thread only.
namespace PromptGlobals
{

// Comma lists of whole numbers, one field per speed step: the pixels the
// prompt advances per scroll step, and the extra waits after each step. The
// preferences fill them, so they live with the shared defaults.
inline QString &mymoves = scriptglobals::defaults.mymoves;
inline QString &mydelays = scriptglobals::defaults.mydelays;

// The prompt text: plain text, one LF per line end.
inline QString myinbuffer;
// Whether the window puts four line ends in front of the prompt text.
inline bool pad = true;
inline QString myfontname = QStringLiteral("Geneva");
// The type size in pixels; also the first line's baseline in the frame.
inline int myfontsize = 36;
inline QColor mytextcolor = QColor(255, 255, 255);
inline QColor mybackcolor = QColor(0, 0, 0);

// The frame row shown at the top of the prompt area. Unbounded both ways.
inline qint64 curpos = 0;
// The scroll loop goes on while true.
inline bool mygoing = false;
// Scrolling (true) or paused (false).
inline bool myrunning = false;
// The current speed step (-10 .. 10), its move in pixels per step and its
// extra wait per step.
inline int myspeed = 0;
inline int promptmove = 0;
inline int promptdelay = 0;
// Move and delay per speed step, indexed from step 0; always of equal length.
inline QList<int> speedmove;
inline QList<int> speeddelay;

// The bounds a speed list's fields are held to, so that no hand-edited value
// can make a step overflow or stall the prompter.
constexpr int largestmove = 10000;
constexpr int largestdelay = 100000;

// Rebuilds speedmove and speeddelay from mymoves and mydelays.
void setupspeeds();
// A field of a speed list: its leading decimal number (0 when there is none),
// truncated towards zero and held to lowest .. highest.
int speedfield(const QString &field, int lowest, int highest);
// Selects a speed step: clamps it to -10 .. 10 and to the tables' length, and
// sets myspeed, promptmove and promptdelay to agree.
void selectspeed(int step);
// Toggles between running and paused, and shows it on the prompter window.
void flippause();
// The key map: acts on one typed character of the prompter window.
void mykeydown(const QString &key);

} // namespace PromptGlobals
