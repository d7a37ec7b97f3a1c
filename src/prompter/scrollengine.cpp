#include "prompter/scrollengine.h"

namespace ScrollEngine {

Step step(qint64 &curpos, bool running, qint64 frameheight, int viewheight, bool loop, int move)
{
    Step result;
    if (!running)
        return result;
    if (frameheight != heightnotknown && frameheight <= curpos) {
        curpos = 0;
        result.outcome = Outcome::Restarted;
    } else if (frameheight != heightnotknown && frameheight - viewheight < curpos) {
        if (loop) {
            curpos = 0;
            result.outcome = Outcome::Looped;
        } else {
            // The last move may fall short of the end: the pause shows the
            // frame down to its last row, descenders and all.
            result.outcome = Outcome::EndOfText;
            result.shownrow = frameheight - viewheight;
        }
    } else {
        result.outcome = Outcome::Shown;
        result.shownrow = curpos;
    }
    curpos += move;
    return result;
}

} // namespace ScrollEngine
