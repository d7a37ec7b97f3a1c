#pragma once

#include "eventdialogs/clipedit.h"
#include "eventdialogs/eventdialogframe.h"

class MoviePlayer;
class QLabel;
class QPushButton;

// The edit dialog of clip events (V/O, SOT, PKG): item length, the movie
// file with its length, a player and the poster frame, whose picture OK
// turns into the event's thumbnail.
class VidpathEditWin : public EventDialogFrame
{
    Q_OBJECT

public:
    VidpathEditWin();

    void parseincoming(const QString &record) override;

    void PushButton1_Action();  // Choose Video
    void BevelButton1_Action(); // Set Poster
    void BevelButton2_Action(); // Go Poster

    timefield *votime() const { return time(); }
    QLabel *Clipname = nullptr;
    QLabel *ClipPath = nullptr;
    QLabel *clipframes = nullptr;
    QLabel *clipsecs = nullptr;
    QLabel *ClipLength = nullptr;
    MoviePlayer *MoviePlayer1 = nullptr;
    // In the player's place when the clip's movie cannot be opened: says why.
    QLabel *ClipTrouble = nullptr;
    QPushButton *PushButton1 = nullptr;
    QPushButton *BevelButton1 = nullptr;
    QPushButton *BevelButton2 = nullptr;

protected:
    void done(int result) override;
    void fill(const XmlNode &holder) override;
    QHash<QString, QString> values() const override;

private:
    void showmovie();

    ClipEdit edit;
};
