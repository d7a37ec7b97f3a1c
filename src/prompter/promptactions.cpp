/*
 * Turns a typed key or a remote button code into a PromptAction, then performs it on the open
 * prompter window. The maps only choose the action; performaction reads and changes the window's
 * session. A key or code that is not in a map gives Nothing, which performaction ignores.
 */
#include "prompter/promptactions.h"

#include "prompter/promptwin.h"
#include "prompter/remotecodes.h"

#include <iterator>

PromptAction keyaction(const QString &key)
{
    struct Entry {
        QChar key;
        PromptAction action;
    };
    using A = PromptAction;
    // In the order the keys are tried. The reverse steps are the shifted
    // digits of a US keyboard.
    static const Entry table[] = {
        {QChar(30), {A::Slower}}, {QChar(31), {A::Faster}}, {QChar(27), {A::Close}},
        {QChar(28), {A::Top}},    {u'+', {A::Faster}},      {u'-', {A::Slower}},
        {u'1', {A::Step, 1}},     {u'2', {A::Step, 2}},     {u'3', {A::Step, 3}},
        {u'4', {A::Step, 4}},     {u'5', {A::Step, 5}},     {u'6', {A::Step, 6}},
        {u'7', {A::Step, 7}},     {u'8', {A::Step, 8}},     {u'9', {A::Step, 9}},
        {u'0', {A::Step, 0}},     {u'!', {A::Step, -1}},    {QChar(64), {A::Step, -2}},
        {u'#', {A::Step, -3}},    {u'$', {A::Step, -4}},    {u'%', {A::Step, -5}},
        {u'^', {A::Step, -6}},    {u'&', {A::Step, -7}},    {u'*', {A::Step, -8}},
        {u' ', {A::Pause}},
    };
    // An empty string or several characters match no entry.
    if (key.size() != 1)
        return {};
    // The table is searched in order, and the first match returns.
    for (const Entry &entry : table) {
        if (entry.key == key.at(0))
            return entry.action;
    }
    return {};
}

PromptAction remoteaction(int button)
{
    using A = PromptAction;
    // A held button acts like a press, except for Right and Left, which act only when held.
    switch (button) {
    case RemoteCodes::VolumePlus:
    case RemoteCodes::VolumePlusHeld:
        return {A::Faster};
    case RemoteCodes::VolumeMinus:
    case RemoteCodes::VolumeMinusHeld:
        return {A::Slower};
    case RemoteCodes::Menu:
    case RemoteCodes::MenuHeld:
        return {A::Close};
    case RemoteCodes::Play:
        return {A::Pause};
    case RemoteCodes::RightHeld:
        // Jumps straight to speed step 5, whatever the current speed.
        return {A::Step, 5};
    case RemoteCodes::LeftHeld:
        return {A::Top};
    default:
        return {};
    }
}

void performaction(const PromptAction &action)
{
    // With no prompter window open, every action is dropped.
    PromptWin *window = PromptWin::existing();
    if (!window)
        return;
    switch (action.kind) {
    case PromptAction::Nothing:
        break;
    case PromptAction::Slower:
        // Slower and Faster move one step from the current speed: from 3, Faster asks for 4.
        window->changescroll(window->session().myspeed - 1);
        break;
    case PromptAction::Faster:
        window->changescroll(window->session().myspeed + 1);
        break;
    case PromptAction::Close:
        window->close();
        break;
    case PromptAction::Top:
        // Moves the view back to the top of the frame without changing the speed.
        window->session().curpos = 0;
        break;
    case PromptAction::Step:
        // Step sets the speed to the given step itself, not relative to the current one.
        window->changescroll(action.step);
        break;
    case PromptAction::Pause:
        window->flippause();
        break;
    }
}

void mykeydown(const QString &key)
{
    performaction(keyaction(key));
}
