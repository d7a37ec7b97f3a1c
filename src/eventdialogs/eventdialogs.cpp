#include "eventdialogs/eventdialogs.h"

#include "eventdialogs/fonteditwin.h"
#include "eventdialogs/liveeventdialog.h"
#include "shell/onewindow.h"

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

// The clip and graphic dialogs are not built yet: their boxes open nothing.
EventEditDialog *EventDialogs::VidpathEditWin()
{
    return nullptr;
}

EventEditDialog *EventDialogs::AnchorEditWin()
{
    return onewindow<::AnchorEditWin>();
}

EventEditDialog *EventDialogs::BoxEditWin()
{
    return nullptr;
}

void EventDialogs::install()
{
    static EventDialogs dialogs;
    EventDialogHost::setCurrent(&dialogs);
}
