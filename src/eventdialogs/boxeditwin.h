#pragma once

#include "eventdialogs/graphicedit.h"
#include "platform/vovurudir.h"

#include <QDialog>
#include <QPointer>

class docwin;
class leftfield;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The edit dialog of graphic (BOX) events: hit time, graphic type, the
// picture file with a preview, and notes.
class BoxEditWin : public QDialog
{
    Q_OBJECT

public:
    // The one dialog, built when there is none; closing destroys it.
    static BoxEditWin *instance();
    static BoxEditWin *existing();

    int mypictoffset = 0;
    QPointer<docwin> parentwindow;
    QPointer<leftfield> parentfield;
    QString basecode;
    VovuRudirObject parentobj;

    void parseincoming(const QString &record);

    void graphictype_Change();
    void PushButton1_Action(); // Choose File
    void Font_OK_Action();
    void Font_Cancel_Action();

    const QImage &mypictbuffer() const { return edit.mypictbuffer; }

    QLineEdit *Fonttime = nullptr;
    QComboBox *graphictype = nullptr;
    QLineEdit *graphicnote = nullptr;
    QLabel *Graphicname = nullptr;
    QLabel *GraphicPath = nullptr;
    QLabel *templatenumber = nullptr;
    QWidget *Canvas1 = nullptr;
    QPushButton *PushButton1 = nullptr;
    QPushButton *Font_OK = nullptr;
    QPushButton *Font_Cancel = nullptr;

private:
    BoxEditWin();

    GraphicEdit edit;
};
