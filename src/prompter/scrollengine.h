#pragma once

#include <QtGlobal>

// One step of the scroll loop, free of windows and clocks: where the prompt
// stands after the step and what the step showed.
namespace ScrollEngine {

// The frame's height while its text is still being laid out: the end of the
// text lies somewhere below every row the prompter can reach yet.
constexpr qint64 heightnotknown = -1;

enum class Outcome {
    Paused,    // not running: nothing drawn, nothing moved
    Restarted, // the text had scrolled wholly out of view: back to the top
    EndOfText, // the view would run past the frame; the caller shows the
               // frame's last view (the returned row) and pauses
    Looped,    // the view would run past the frame; Loop is on: back to the top
    Shown,     // the view at the returned row was shown
};

struct Step {
    Outcome outcome = Outcome::Paused;
    qint64 shownrow = 0; // the frame row at the top of the view, for Shown and EndOfText
};

// Runs one step on curpos: the frame is frameheight rows high (or
// heightnotknown), the view viewheight rows, and each step moves by move.
Step step(qint64 &curpos, bool running, qint64 frameheight, int viewheight, bool loop, int move);

} // namespace ScrollEngine
