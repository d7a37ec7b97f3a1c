/*
 * Implements the host's factory for each edit dialog by handing its type to onewindow; install
 * registers one static instance of this host as the current one.
 */
#include "eventdialogs/eventdialogs.h"

#include "eventdialogs/boxeditwin.h"
#include "eventdialogs/fonteditwin.h"
#include "eventdialogs/liveeventdialog.h"
#include "eventdialogs/vidpatheditwin.h"
#include "windowing/onewindow.h"

EventEditDialog *EventDialogs::FontEditWin()
{
    return onewindow<::FontEditWin>();
}

EventEditDialog *EventDialogs::REMOTEEditWin()
{
    return onewindow<::REMOTEEditWin>();
}

EventEditDialog *EventDialogs::dveeditwin()
{
    return onewindow<::dveeditwin>();
}

EventEditDialog *EventDialogs::VidpathEditWin()
{
    return onewindow<::VidpathEditWin>();
}

EventEditDialog *EventDialogs::AnchorEditWin()
{
    return onewindow<::AnchorEditWin>();
}

EventEditDialog *EventDialogs::BoxEditWin()
{
    return onewindow<::BoxEditWin>();
}

void EventDialogs::install()
{
    // A function-local static lives until the program exits, so the pointer handed to setCurrent
    // stays valid.
    static EventDialogs dialogs;
    EventDialogHost::setCurrent(&dialogs);
}
