#pragma once

#include "platform/screensaver.h"
#include "prompter/promptconverter.h"
#include "prompter/promptscreen.h"
#include "prompter/promptsession.h"
#include "prompter/prompttiles.h"
#include "prompter/scrolldriver.h"

#include <QDateTime>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class MyAppleRemote;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class myclockcanvas;
class mynamecanvas;

// The prompt area: shows the view of the frame at the row the scroll loop
// last showed, from the tiles, at every paint.
class PromptCanvas : public QWidget
{
    Q_OBJECT

public:
    PromptCanvas(const PromptTiles &tiles, QWidget *parent);
    void showrow(qint64 row);
    qint64 shownrow() const { return m_row; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const PromptTiles &m_tiles;
    qint64 m_row = 0;
};

// The prompter window "Tarvo Prompt": full screen, black, a control bar along
// the top and the prompt area below it. At most one is open at a time.
class PromptWin : public QWidget
{
    Q_OBJECT

public:
    // The open window, or a new one when none is open.
    static PromptWin *instance();
    // The open window, or none.
    static PromptWin *existing();
    // The monotonic clock (nanoseconds) the next windows pace their scrolling
    // by; an empty one brings back the system's.
    static void setclock(ScrollDriver::Clock clock);

    ~PromptWin() override;

    // Takes script XML and prompts it. The text on view goes on scrolling
    // until the new one is converted and laid out.
    void loadfromtarvoclient(const QString &text);
    // The window that handed over the script: it gets the keyboard back when
    // the prompter closes.
    void setReturnWindow(QWidget *window);
    void logit(const QString &message);
    // Selects a speed step and shows it.
    void changescroll(int step);
    // Converts acktext into the prompt text, on the converter's thread.
    void replacetags3();
    // Lays the prompt text out for the prompt area.
    void wastetobuffer(int index);
    // Starts the scroll loop unless it goes already, and runs.
    void startrunning();
    // Shows running or paused on the button, and scrolls or stops to match.
    void showrunning();
    // Toggles between running and paused, and shows it.
    void flippause();
    // The clock tick, at the time given.
    void clocktick(const QDateTime &now);

    PromptSession &session() { return m_session; }
    ScrollDriver &driver() { return m_driver; }
    PromptTiles &tiles() { return m_tiles; }
    PromptCanvas *canvas() const { return Canvas1; }
    const ScreenSaverInhibitor &awake() const { return m_awake; }
    const QString &acktext() const { return m_acktext; }
    // Whether a script handed over is still being converted.
    bool loading() const { return m_loading; }
    const QString &curtime() const { return m_curtime; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    PromptWin();
    void scrollstep();
    void scrolled();
    void StartStopBt_Action();
    void ResetBT_Action();
    void Timer1_Action();
    void showlayoutfailure();
    // Takes the converted prompt text and lays it out.
    void textconverted(const PromptText &converted);

    PromptSession m_session;
    PromptScreen m_screen;
    PromptTiles m_tiles;
    ScrollDriver m_driver;
    PromptConverter m_converter;
    // The display stays on while the text scrolls.
    ScreenSaverInhibitor m_awake;
    MyAppleRemote *a = nullptr;
    QString m_acktext;
    QPointer<QWidget> m_returnWindow;
    bool m_loading = false;
    QString m_curtime;
    QDateTime m_mydate;
    bool m_logon = false;

    QTimer Timer1;
    QPushButton *StartStopBt = nullptr;
    QPushButton *ResetBT = nullptr;
    QLabel *speeddis = nullptr;
    QCheckBox *Loopcb = nullptr;
    QLabel *StaticText1 = nullptr;
    myclockcanvas *timefield = nullptr;
    mynamecanvas *curfile_dis = nullptr;
    PromptCanvas *Canvas1 = nullptr;
    QPlainTextEdit *logfield = nullptr;
    QLabel *m_notice = nullptr;
};
