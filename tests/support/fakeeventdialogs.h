/*
 * Hands the code under test one fixed Dialog per accessor, so a test can check the order of calls
 * across all six dialogs in one log. Setters that carry a window, place or object also keep the
 * last value in public fields for inspection. Construction makes the host current and destruction
 * clears it.
 */
#pragma once

#include "textcontrol/vovurudir.h"
#include "videocolumn/eventdialoghost.h"

#include <QStringList>

// Stands in for the edit dialogs: every call any of them gets goes into one
// shared log, as "<accessor> <call> <value>". Installs itself while it lives.
class FakeEventDialogs : public EventDialogHost
{
public:
    class Dialog : public EventEditDialog
    {
    public:
        // Holds a reference to the host's log, so a Dialog must not outlive its host.
        Dialog(QStringList &log, const QString &name) : m_log(log), m_name(name) {}

        void Show() override { note(QStringLiteral("Show")); }
        void setmypictoffset(int offset) override
        {
            note(QStringLiteral("mypictoffset %1").arg(offset));
        }
        void setparentwindow(QWidget *window) override
        {
            parentwindow = window;
            note(QStringLiteral("parentwindow"));
        }
        void setparentfield(const EventPlace &place) override
        {
            parentfield = place;
            // The log records only the place's index; the whole place is kept in parentfield.
            note(QStringLiteral("parentfield %1").arg(place.index));
        }
        void setparentobj(const VovuRudirObject &obj) override
        {
            parentobj = obj;
            note(QStringLiteral("parentobj %1").arg(obj.Offset()));
        }
        void setbasecode(const QString &type) override { note(QStringLiteral("basecode ") + type); }
        void parseincoming(const QString &record) override
        {
            note(QStringLiteral("parseincoming ") + record);
        }

        QWidget *parentwindow = nullptr;
        EventPlace parentfield;
        VovuRudirObject parentobj;

    private:
        // Each entry starts with the accessor name, so entries from different dialogs stay apart
        // in the shared log.
        void note(const QString &call) { m_log << m_name + QLatin1Char(' ') + call; }
        QStringList &m_log;
        QString m_name;
    };

    FakeEventDialogs() { EventDialogHost::setCurrent(this); }
    ~FakeEventDialogs() override { EventDialogHost::setCurrent(nullptr); }

    // Each call returns the same member, so state set on it persists across calls within a test.
    EventEditDialog *FontEditWin() override { return &font; }
    EventEditDialog *REMOTEEditWin() override { return &remote; }
    EventEditDialog *dveeditwin() override { return &dve; }
    EventEditDialog *VidpathEditWin() override { return &vidpath; }
    EventEditDialog *AnchorEditWin() override { return &anchor; }
    EventEditDialog *BoxEditWin() override { return &box; }

    // Declared before the dialogs because members are built in declaration order and each dialog
    // binds a reference to it.
    QStringList log;
    Dialog font{log, QStringLiteral("FontEditWin")};
    Dialog remote{log, QStringLiteral("REMOTEEditWin")};
    Dialog dve{log, QStringLiteral("dveeditwin")};
    Dialog vidpath{log, QStringLiteral("VidpathEditWin")};
    Dialog anchor{log, QStringLiteral("AnchorEditWin")};
    Dialog box{log, QStringLiteral("BoxEditWin")};
};
