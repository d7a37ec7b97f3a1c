#pragma once

#include "videocolumn/eventdialoghost.h"

// The program's edit dialogs, one shared instance each, created on first use
// and destroyed when closed.
class EventDialogs : public EventDialogHost
{
public:
    EventEditDialog *FontEditWin() override;
    EventEditDialog *REMOTEEditWin() override;
    EventEditDialog *dveeditwin() override;
    EventEditDialog *VidpathEditWin() override;
    EventEditDialog *AnchorEditWin() override;
    EventEditDialog *BoxEditWin() override;

    // Makes the left fields open these dialogs.
    static void install();
};
