/*
 * Builds the speed tables from the preference lists and selects a speed step from them.
 */
#include "prompter/promptsession.h"

#include "prompter/promptglobals.h"

#include <cmath>

void PromptSession::setupspeeds()
{
    using namespace PromptGlobals;
    speedmove.clear();
    speeddelay.clear();
    // An empty moves list leaves both tables empty, so selectspeed then stops all movement.
    if (mymoves.isEmpty())
        return;
    const QStringList moves = mymoves.split(QLatin1Char(','));
    const QStringList delays = mydelays.split(QLatin1Char(','));
    for (qsizetype k = 0; k < moves.size(); ++k) {
        speedmove.append(speedfield(moves.at(k), -largestmove, largestmove));
        // A missing delay field counts as 0: moves "0,2,4" with delays "5" give delays 5, 0, 0.
        speeddelay.append(k < delays.size() ? speedfield(delays.at(k), -1, largestdelay) : 0);
    }
}

void PromptSession::selectspeed(int step)
{
    step = qBound(-10, step, 10);
    const int last = int(speedmove.size()) - 1;
    if (last < 0) {
        // No tables: nothing moves, whatever the step.
        myspeed = 0;
        promptmove = 0;
        promptdelay = 0;
        return;
    }
    // With three entries, last is 2, so step -5 becomes -2: the move is the negated third entry,
    // while the delay is the same as for +2.
    step = qBound(-last, step, last);
    const int index = std::abs(step);
    myspeed = step;
    promptmove = step < 0 ? -speedmove.at(index) : speedmove.at(index);
    promptdelay = speeddelay.at(index);
}
