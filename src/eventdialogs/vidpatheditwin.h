#pragma once

#include "eventdialogs/clipedit.h"
#include "platform/vovurudir.h"
#include "videocolumn/eventdialoghost.h"

#include <QDialog>
#include <QPointer>

class docwin;
class leftfield;
class MoviePlayer;
class QLabel;
class QLineEdit;
class QPushButton;

// The edit dialog of clip events (V/O, SOT, PKG): item length, the movie
// file with its length, a player and the poster frame, whose picture OK
// turns into the event's thumbnail.
class VidpathEditWin : public QDialog, public EventEditDialog
{
    Q_OBJECT

public:
    // The one dialog, built when there is none; closing destroys it.
    static VidpathEditWin *instance();
    static VidpathEditWin *existing();

    QString basecode;
    QPointer<docwin> parentwindow;
    QPointer<leftfield> parentfield;
    VovuRudirObject parentobj;

    // What a click on an event box hands over (see EventEditDialog).
    void Show() override;
    void setmypictoffset(int offset) override;
    void setparentwindow(docwin *window) override;
    void setparentfield(leftfield *field) override;
    void setparentobj(const VovuRudirObject &obj) override;
    void setbasecode(const QString &type) override;
    void parseincoming(const QString &record) override;

    void Font_OK_Action();
    void Font_Cancel_Action();
    void PushButton1_Action();  // Choose Video
    void BevelButton1_Action(); // Set Poster
    void BevelButton2_Action(); // Go Poster

    QLineEdit *votime = nullptr;
    QLabel *Clipname = nullptr;
    QLabel *ClipPath = nullptr;
    QLabel *clipframes = nullptr;
    QLabel *clipsecs = nullptr;
    QLabel *ClipLength = nullptr;
    MoviePlayer *MoviePlayer1 = nullptr;
    QPushButton *Font_OK = nullptr;
    QPushButton *Font_Cancel = nullptr;
    QPushButton *PushButton1 = nullptr;
    QPushButton *BevelButton1 = nullptr;
    QPushButton *BevelButton2 = nullptr;

private:
    VidpathEditWin();
    void showform();

    ClipEdit edit;
};
