/*
 * Keeps one installed dialog host behind a function-local static pointer; current() gives it, or a
 * shared host whose dialog accessors all give nullptr while none is installed.
 */
#include "videocolumn/eventdialoghost.h"

namespace {

class NoDialogs : public EventDialogHost
{
public:
    EventEditDialog *FontEditWin() override { return nullptr; }
    EventEditDialog *REMOTEEditWin() override { return nullptr; }
    EventEditDialog *dveeditwin() override { return nullptr; }
    EventEditDialog *VidpathEditWin() override { return nullptr; }
    EventEditDialog *AnchorEditWin() override { return nullptr; }
    EventEditDialog *BoxEditWin() override { return nullptr; }
};

// Returns a reference, so setCurrent assigns the static pointer itself.
EventDialogHost *&installed()
{
    static EventDialogHost *host = nullptr;
    return host;
}

} // namespace

EventDialogHost &EventDialogHost::current()
{
    static NoDialogs none;
    return installed() ? *installed() : none;
}

void EventDialogHost::setCurrent(EventDialogHost *host)
{
    installed() = host;
}
