#pragma once

#include "eventdialogs/timecodetrack.h"

#include <QPoint>
#include <QRect>
#include <QWidget>

class MoviePlayer;

// The floating clip preview window: one movie player filling it. At most
// one exists; closing it lets its player and movie go.
class MovieWin : public QWidget
{
    Q_OBJECT

public:
    // The preview window, built hidden when there is none.
    static MovieWin *instance();
    // The preview window if one is open, else null.
    static MovieWin *existing();

    MoviePlayer *MoviePlayer1 = nullptr;
    PreviewMovie preview; // the movie on show, with its timecode track

    // Shows a movie and plays it from its start.
    void playmovie(PreviewMovie movie);

protected:
    // Escape closes it, as it closes the other windows that float over a script.
    void keyPressEvent(QKeyEvent *event) override;

private:
    MovieWin();
};

namespace scriptglobals {

// Opens the movie at path in the preview window and plays it, with its
// timecode over the picture. The window stands beside the column, a screen
// rectangle it keeps clear, with its top level with the box: on the right
// where there is room, else on the left, and wholly on the box's screen. A
// missing or unreadable file, or one that is not a movie, gives a message
// naming it and no window; an empty path does nothing.
void openpreview(QPoint box, const QRect &column, const QString &path);

} // namespace scriptglobals
