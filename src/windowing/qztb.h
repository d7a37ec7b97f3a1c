#pragma once

#include <QAction>

// A button of the document window's toolbar: its command number and the
// columns in which it can be used.
class QZTB : public QAction
{
    Q_OBJECT
public:
    using QAction::QAction;

    int itemid = 0;          // 1 Anchor ... 8 DVE, 10 Prompt, 20 SpellCheck
    bool leftshow = false;   // enabled while a left field has the focus
    bool rightshow = false;  // enabled while the right column has the focus
    bool windowshow = false; // acts on the whole window: enabled while no column has the focus
};
