#pragma once

#include "eventdialogs/eventdialogframe.h"

class QLineEdit;

// The FONT event: keyed on-screen text of one, two or three lines, with its
// time kept exactly as typed.
class FontEditWin : public EventDialogFrame
{
    Q_OBJECT

public:
    FontEditWin();

    // Line 1, 2 or 3 by its index 0, 1 or 2.
    QLineEdit *Fontfield(int index) const;

protected:
    void fill(const XmlNode &holder) override;
    QHash<QString, QString> values() const override;
    QStringList lines() const override;
    void popupchanged(int index) override;
};
