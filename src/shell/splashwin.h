#pragma once

#include <QDate>
#include <QDialog>

// The about window: product picture, name, notice, version, contact lines
// and the operating system's logo on black. It is application-modal while it
// is shown, and a mouse press anywhere on it closes it.
class SplashWin : public QDialog
{
    Q_OBJECT
public:
    // The one about window, created (not shown) when none is open.
    static SplashWin *instance();
    // The About command: shows the one window and brings it forward.
    static SplashWin *showwindow();

    SplashWin();

    // "V 1.2.3 Beta", a line break and the build date in the long date format;
    // stage 0 DEV, 1 Alpha, 2 Beta, 3 Final, any other code adds no word.
    static QString versionlines(int major, int minor, int revision, int stage,
                                const QDate &builddate);

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
