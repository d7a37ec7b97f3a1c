#pragma once

#include <QColor>
#include <QList>
#include <QString>

// The run state of one prompter window: the text it prompts, how it looks,
// where it stands and how fast it goes. Used on the GUI thread only.
struct PromptSession {
    // The prompt text: plain text, one LF per line end.
    QString myinbuffer;
    // Whether the window puts four line ends in front of the prompt text.
    bool pad = true;
    QString myfontname = QStringLiteral("Geneva");
    // The type size in pixels; also the first line's baseline in the frame.
    int myfontsize = 36;
    QColor mytextcolor = QColor(255, 255, 255);
    QColor mybackcolor = QColor(0, 0, 0);

    // The frame row shown at the top of the prompt area. Unbounded both ways.
    qint64 curpos = 0;
    // The scroll loop goes on while true.
    bool mygoing = false;
    // Scrolling (true) or paused (false).
    bool myrunning = false;
    // The current speed step (-10 .. 10), its move in pixels per step and its
    // extra wait per step.
    int myspeed = 0;
    int promptmove = 0;
    int promptdelay = 0;
    // Move and delay per speed step, indexed from step 0; always of equal length.
    QList<int> speedmove;
    QList<int> speeddelay;

    // Rebuilds speedmove and speeddelay from the speed lists of the preferences.
    void setupspeeds();
    // Selects a speed step: clamps it to -10 .. 10 and to the tables' length, and
    // sets myspeed, promptmove and promptdelay to agree.
    void selectspeed(int step);
};
