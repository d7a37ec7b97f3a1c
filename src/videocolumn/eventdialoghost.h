#pragma once

#include "script/scriptdocument.h"

#include <QString>

class QWidget;

// Where an edited event lives: its event tag in the script, and its place
// among the tag's events (from 0).
struct EventPlace {
    VovuRudirObject tag;
    int index = -1;
};

// What a click on an event box sees of one edit dialog. Show returns at once;
// the caller then hands over where the event lives and, last, its record.
class EventEditDialog
{
public:
    virtual ~EventEditDialog() = default;

    virtual void Show() = 0;
    virtual void setmypictoffset(int offset) = 0;
    // The document window of the field.
    virtual void setparentwindow(QWidget *window) = 0;
    virtual void setparentfield(const EventPlace &place) = 0;
    virtual void setparentobj(const VovuRudirObject &obj) = 0;
    virtual void setbasecode(const QString &type) = 0;
    // Fills the form from an event record.
    virtual void parseincoming(const QString &record) = 0;
};

// The edit dialogs, one accessor per dialog: each gives the dialog's single
// instance, creating it when none is open, or nullptr where the program has
// no such dialog. With no host installed every accessor gives nullptr.
class EventDialogHost
{
public:
    virtual ~EventDialogHost() = default;

    virtual EventEditDialog *FontEditWin() = 0;
    virtual EventEditDialog *REMOTEEditWin() = 0;
    virtual EventEditDialog *dveeditwin() = 0;
    virtual EventEditDialog *VidpathEditWin() = 0;
    virtual EventEditDialog *AnchorEditWin() = 0;
    virtual EventEditDialog *BoxEditWin() = 0;

    static EventDialogHost &current();
    // Installs the host (not owned); nullptr brings back the empty one.
    static void setCurrent(EventDialogHost *host);
};
