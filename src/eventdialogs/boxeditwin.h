#pragma once

#include "eventdialogs/graphicedit.h"
#include "platform/vovurudir.h"
#include "videocolumn/eventdialoghost.h"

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
class BoxEditWin : public QDialog, public EventEditDialog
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

    // What a click on an event box hands over (see EventEditDialog).
    void Show() override;
    void setmypictoffset(int offset) override;
    void setparentwindow(docwin *window) override;
    void setparentfield(leftfield *field) override;
    void setparentobj(const VovuRudirObject &obj) override;
    void setbasecode(const QString &type) override;
    void parseincoming(const QString &record) override;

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
