#pragma once

#include "eventdialogs/eventdialogframe.h"

// The dialogs of the live-production events DVE, REMOTE and ANCHOR: a
// duration, a kind chosen from a fixed list and notes (ANCHOR also the
// anchor's name). One class, set up from a description of each type.
class LiveEventDialog : public EventDialogFrame
{
    Q_OBJECT

public:
    struct Description {
        FormDescription form;
        QString labelelement; // the chosen item's text
        QString indexelement; // the chosen item's index
        bool hasname = false; // anchorname
    };

protected:
    explicit LiveEventDialog(const Description &description);

    void fill(const XmlNode &holder) override;
    QHash<QString, QString> values() const override;

private:
    Description m_description;
};

class dveeditwin : public LiveEventDialog
{
    Q_OBJECT
public:
    dveeditwin();
};

class REMOTEEditWin : public LiveEventDialog
{
    Q_OBJECT
public:
    REMOTEEditWin();
};

class AnchorEditWin : public LiveEventDialog
{
    Q_OBJECT
public:
    AnchorEditWin();
};
