#pragma once

#include "platform/appleremotembs.h"

// The prompter's remote control: each button acts through the remote map.
class MyAppleRemote : public AppleRemoteMBS
{
    Q_OBJECT

public:
    using AppleRemoteMBS::AppleRemoteMBS;

protected:
    void ButtonPressed(int button, bool pressed) override;
};
