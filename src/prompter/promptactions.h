#pragma once

#include <QString>

// What a key or a remote button asks of the prompter.
struct PromptAction {
    enum Kind { Nothing, Slower, Faster, Close, Top, Step, Pause };
    Kind kind = Nothing;
    int step = 0; // for Step

    bool operator==(const PromptAction &other) const
    {
        return kind == other.kind && step == other.step;
    }
};

// The key map: the action of one typed character (the arrows and Escape as
// their control characters 28 to 31 and 27). The first match wins.
PromptAction keyaction(const QString &key);

// The remote map: the action of a remote button code.
PromptAction remoteaction(int button);

// Performs an action on the open prompter window; nothing when none is open.
void performaction(const PromptAction &action);

// The key map acting on one typed character of the prompter window.
void mykeydown(const QString &key);
