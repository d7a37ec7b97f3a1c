#pragma once

#include "eventdialogs/eventdialogframe.h"
#include "eventdialogs/graphicedit.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The edit dialog of graphic (BOX) events: hit time, graphic type, the
// picture file with a preview, and notes.
class BoxEditWin : public EventDialogFrame
{
    Q_OBJECT

public:
    BoxEditWin();

    void parseincoming(const QString &record) override;

    void PushButton1_Action(); // Choose File

    const QImage &mypictbuffer() const { return edit.mypictbuffer; }
    timefield *Fonttime() const { return time(); }
    QComboBox *graphictype() const { return popup(); }
    QLineEdit *graphicnote() const;
    QLabel *templatenumber() const;
    QLabel *Graphicname = nullptr;
    QLabel *GraphicPath = nullptr;
    QWidget *Canvas1 = nullptr;
    QPushButton *PushButton1 = nullptr;

protected:
    void fill(const XmlNode &holder) override;
    QHash<QString, QString> values() const override;

private:
    GraphicEdit edit;
};
