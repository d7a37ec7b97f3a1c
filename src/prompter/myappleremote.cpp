/*
 * Performs the remote map's action for each button code received.
 */
#include "prompter/myappleremote.h"

#include "prompter/promptactions.h"

void MyAppleRemote::ButtonPressed(int button, bool pressed)
{
    Q_UNUSED(pressed);
    performaction(remoteaction(button));
}
