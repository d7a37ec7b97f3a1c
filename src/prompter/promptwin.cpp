/*
 * The prompter window: a full-screen widget with a control bar and a canvas that paints the
 * current view of the laid-out text from PromptTiles. A script handed to loadfromtarvoclient goes
 * to PromptConverter, comes back in textconverted, and wastetobuffer lays it out into the tiles.
 * ScrollDriver paces calls to scrollstep, which asks ScrollEngine for the next row and shows it on
 * the canvas; after each batch of steps, scrolled prefetches tiles ahead of the view. A file-scope
 * pointer tracks the one open window, and a shared clock setting paces every window created after
 * it is set.
 */
#include "prompter/promptwin.h"

#include "platform/debuglog.h"
#include "platform/dialogs.h"
#include "platform/fontsubstitutes.h"
#include "platform/keyboardreturn.h"
#include "prompter/clockcanvas.h"
#include "prompter/myappleremote.h"
#include "prompter/promptactions.h"
#include "prompter/prompttext.h"
#include "prompter/scrollengine.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Set by instance, and cleared by closeEvent or the destructor, but only while it still points at
// the window being closed.
PromptWin *openwindow = nullptr;

// A function-local static, so a clock given to setclock stays for every window built later; while
// it is empty, the constructor falls back to systemclock.
ScrollDriver::Clock &clocksetting()
{
    static ScrollDriver::Clock clock;
    return clock;
}

// Each call starts a fresh timer, shared with the returned lambda so it outlives this call; the
// clock reads nanoseconds since this call.
ScrollDriver::Clock systemclock()
{
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    return [timer] { return timer->nsecsElapsed(); };
}

// The character the key map knows a key by: the arrows and Escape as their
// control characters, every other key as the text it types.
QString keycharacter(const QKeyEvent *event)
{
    // Escape becomes 27 and Left, Right, Up, Down become 28 to 31, so the key map gets single
    // characters for keys that type no text.
    switch (event->key()) {
    case Qt::Key_Escape:
        return QString(QChar(27));
    case Qt::Key_Left:
        return QString(QChar(28));
    case Qt::Key_Right:
        return QString(QChar(29));
    case Qt::Key_Up:
        return QString(QChar(30));
    case Qt::Key_Down:
        return QString(QChar(31));
    default:
        return event->text();
    }
}

// Returns a copy of base with only WindowText changed, to the colour passed in.
QPalette whiteon(const QPalette &base, const QColor &text)
{
    QPalette palette = base;
    palette.setColor(QPalette::WindowText, text);
    return palette;
}

} // namespace

PromptCanvas::PromptCanvas(const PromptTiles &tiles, QWidget *parent)
    : QWidget(parent), m_tiles(tiles)
{
    // The canvas never takes focus, so keys keep reaching PromptWin::keyPressEvent.
    setFocusPolicy(Qt::NoFocus);
    // PromptTiles::paint covers the whole device, so Qt need not erase the canvas first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PromptCanvas::showrow(qint64 row)
{
    // Scroll steps that leave the row unchanged cause no repaint.
    if (row == m_row)
        return;
    m_row = row;
    update();
}

void PromptCanvas::paintEvent(QPaintEvent *)
{
    // The view is painted again on every expose, running or paused, so the
    // text never vanishes behind a window that passed over it.
    QPainter painter(this);
    m_tiles.paint(painter, m_row);
}

PromptWin *PromptWin::instance()
{
    // Only the first call shows and activates the window; later calls return it as it is.
    if (!openwindow) {
        openwindow = new PromptWin;
        openwindow->showFullScreen();
        openwindow->activateWindow();
    }
    return openwindow;
}

PromptWin *PromptWin::existing()
{
    return openwindow;
}

void PromptWin::setclock(ScrollDriver::Clock clock)
{
    clocksetting() = std::move(clock);
}

// The driver uses the clock set by setclock, or a new system clock, and calls scrollstep at each
// due step.
PromptWin::PromptWin()
    : m_driver(clocksetting() ? clocksetting() : systemclock(), [this] { scrollstep(); })
{
    // Closing deletes the window, so the destructor also runs then.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Tarvo Prompt"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setFocusPolicy(Qt::StrongFocus);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0, 0, 0));
    setPalette(palette);
    setAutoFillBackground(true);

    // The remote listens from the window's opening to its closing; whether a
    // receiver answers changes nothing.
    a = new MyAppleRemote(this);
    a->startListening();
    a->isRemoteAvailable();

    // The chosen screen gives the font size, the window geometry and the canvas rectangle used for
    // layout.
    m_screen = choosescreen(screengeometries());
    m_session.myfontsize = m_screen.fontsize;
    setGeometry(m_screen.geometry);

    // Every bar button is built the same way: no focus, so keys stay with the window, and one
    // style sheet.
    auto barbutton = [this](const QString &caption, const QRect &geometry) {
        auto *button = new QPushButton(caption, this);
        button->setGeometry(geometry);
        button->setFocusPolicy(Qt::NoFocus);
        // One look for the toggle and the push button: the caption, not a
        // sunken face, says whether the prompter runs.
        button->setStyleSheet(QStringLiteral(
            "QPushButton { color: white; background: #202020; border: 1px solid #E2E2E2;"
            " border-radius: 4px; padding: 0; }"
            "QPushButton:pressed { background: #505050; }"));
        return button;
    };
    StartStopBt = barbutton(QStringLiteral("Running"), QRect(20, 2, 98, 43));
    StartStopBt->setObjectName(QStringLiteral("StartStopBt"));
    // Its checked state is set again by showrunning from myrunning at each toggle.
    StartStopBt->setCheckable(true);
    connect(StartStopBt, &QPushButton::clicked, this, &PromptWin::StartStopBt_Action);
    ResetBT = barbutton(QStringLiteral("Reset"), QRect(118, 2, 49, 43));
    ResetBT->setObjectName(QStringLiteral("ResetBT"));
    connect(ResetBT, &QPushButton::clicked, this, &PromptWin::ResetBT_Action);

    speeddis = new QLabel(QStringLiteral("8"), this);
    speeddis->setObjectName(QStringLiteral("speeddis"));
    speeddis->setGeometry(173, 6, 50, 34);
    speeddis->setAlignment(Qt::AlignCenter);
    QFont speedfont = speeddis->font();
    speedfont.setPixelSize(24);
    speeddis->setFont(speedfont);
    speeddis->setPalette(whiteon(speeddis->palette(), QColor(255, 255, 255)));

    Loopcb = new QCheckBox(this);
    Loopcb->setObjectName(QStringLiteral("Loopcb"));
    Loopcb->setGeometry(223, 5, 19, 20);
    Loopcb->setFocusPolicy(Qt::NoFocus);
    StaticText1 = new QLabel(QStringLiteral("Loop"), this);
    StaticText1->setGeometry(247, 5, 51, 20);
    StaticText1->setPalette(whiteon(StaticText1->palette(), QColor(0xF6, 0xFF, 0xFF)));

    timefield = new myclockcanvas(this);
    timefield->setObjectName(QStringLiteral("timefield"));
    // Wide enough for "23:59:59" in the clock's font.
    timefield->setGeometry(297, 5, 164, 35);
    curfile_dis = new mynamecanvas(this);
    curfile_dis->setObjectName(QStringLiteral("curfile_dis"));
    curfile_dis->setGeometry(469, 5, 159, 33);

    Canvas1 = new PromptCanvas(m_tiles, this);
    Canvas1->setObjectName(QStringLiteral("Canvas1"));
    Canvas1->setGeometry(m_screen.canvas);

    logfield = new QPlainTextEdit(this);
    logfield->setGeometry(20, 492, 608, 195);
    logfield->setReadOnly(true);
    logfield->setFocusPolicy(Qt::NoFocus);
    // Hidden; logit writes to it only while m_logon is set.
    logfield->hide();

    m_notice = new QLabel(this);
    m_notice->setObjectName(QStringLiteral("notice"));
    m_notice->setGeometry(640, 12, 600, 24);
    m_notice->setPalette(whiteon(m_notice->palette(), QColor(255, 200, 0)));
    m_notice->hide();

    // The speed table must exist before changescroll selects a step.
    m_session.setupspeeds();

    connect(&m_driver, &ScrollDriver::advanced, this, &PromptWin::scrolled);
    connect(&m_converter, &PromptConverter::converted, this, &PromptWin::textconverted);
    // A repaint as tiles arrive shows them even while the scroll is paused; the arrival also hides
    // a layout-failure notice.
    connect(&m_tiles, &PromptTiles::tileready, Canvas1, qOverload<>(&QWidget::update));
    connect(&m_tiles, &PromptTiles::tileready, m_notice, &QWidget::hide);
    connect(&m_tiles, &PromptTiles::laidout, this, [this](qint64 height) {
        logit(QStringLiteral("Current Height ") + QString::number(height));
    });
    connect(&m_tiles, &PromptTiles::failed, this, &PromptWin::showlayoutfailure);

    // Every 100 ms; clocktick repaints the clock only when its text changes.
    Timer1.setInterval(100);
    connect(&Timer1, &QTimer::timeout, this, &PromptWin::Timer1_Action);
    Timer1.start();
}

PromptWin::~PromptWin()
{
    if (openwindow == this)
        openwindow = nullptr;
}

void PromptWin::loadfromtarvoclient(const QString &text)
{
    // m_loading stays true until textconverted; startrunning goes ahead at once, so the text
    // already on view keeps moving.
    m_acktext = text;
    m_loading = true;
    replacetags3();
    startrunning();
}

void PromptWin::setReturnWindow(QWidget *window)
{
    m_returnWindow = window;
}

void PromptWin::logit(const QString &message)
{
    // The newest line goes on top, separated from older ones by a carriage return.
    const QString line =
        QLocale().toString(QTime::currentTime(), QLocale::LongFormat) + QLatin1Char(' ') + message;
    DebugLog::write(line);
    if (m_logon)
        logfield->setPlainText(line + QChar(13) + logfield->toPlainText());
}

void PromptWin::changescroll(int step)
{
    logit(QStringLiteral("Change Scroll"));
    // Selecting the step sets promptdelay and myspeed in the session; the driver then gets the new
    // period, and the label shows the speed.
    m_session.selectspeed(step);
    m_driver.setdelay(m_session.promptdelay);
    speeddis->setText(QString::number(m_session.myspeed));
}

void PromptWin::replacetags3()
{
    m_converter.convert(m_acktext);
}

void PromptWin::textconverted(const PromptText &converted)
{
    m_loading = false;
    m_session.myinbuffer = converted.text;
    // With pad set, four blank lines go before the text.
    if (m_session.pad)
        m_session.myinbuffer.prepend(QStringLiteral("\n\n\n\n"));
    // The text is laid out whatever problem the conversion reports; a problem only adds a message
    // box afterwards.
    wastetobuffer(0);
    if (converted.problem == PromptText::Problem::None)
        return;
    // The boxes belong to this window.
    activateWindow();
    // Text that is not XML gets a notice; any other problem gets an error dialog naming the
    // message, the line and the node.
    if (converted.problem == PromptText::Problem::NotXml) {
        Dialogs::current().msgBox(QStringLiteral(
            "Notice: This is an older style script which is not directly supported. You will "
            "probably have to insert any commands again."));
        return;
    }
    Dialogs::Message box;
    box.icon = Dialogs::Icon::Stop;
    box.title = QStringLiteral("Error Reading Script");
    box.message = QStringLiteral("Error: Could not read file contents... XML error: ");
    box.explanation = converted.errormessage + QLatin1Char(' ') +
                      QString::number(converted.errorline) + QStringLiteral(" Node: ") +
                      converted.errornode;
    Dialogs::current().messageDialog(box);
}

void PromptWin::wastetobuffer(int index)
{
    const QString text = m_session.myinbuffer;
    // Empty text changes nothing, so the tiles on view stay.
    if (text.isEmpty()) {
        logit(QStringLiteral("Empty Text ") + QString::number(index));
        return;
    }
    logit(QStringLiteral("Beginning wastetobuffer ") + QString::number(index));
    PromptLayout::Style style;
    style.font = FontSubstitutes::pixelfont(m_session.myfontname, m_session.myfontsize);
    style.text = m_session.mytextcolor;
    style.background = m_session.mybackcolor;
    style.baseline = m_session.myfontsize;
    // Width and view height come from the chosen screen's canvas rectangle, not from the canvas
    // widget's current size.
    style.width = m_screen.canvas.width();
    m_tiles.settext(text, style, m_screen.canvas.height());
}

void PromptWin::startrunning()
{
    // Only the first start resets the position to 0 and selects speed step 1; later calls just
    // resume.
    if (!m_session.mygoing) {
        m_session.mygoing = true;
        m_session.curpos = 0;
        changescroll(1);
    }
    m_session.myrunning = true;
    showrunning();
}

void PromptWin::showrunning()
{
    const bool running = m_session.myrunning;
    StartStopBt->setText(running ? QStringLiteral("Running") : QStringLiteral("Paused"));
    StartStopBt->setChecked(running);
    // The driver runs, and the display is kept awake, only while running and going are both set;
    // anything else stops the driver and lets the display sleep.
    if (running && m_session.mygoing) {
        m_driver.start();
        m_awake.hold(QStringLiteral("Prompting"));
    } else {
        m_driver.stop();
        m_awake.release();
    }
}

void PromptWin::flippause()
{
    m_session.myrunning = !m_session.myrunning;
    showrunning();
}

void PromptWin::scrollstep()
{
    // frameheight may be ScrollEngine::heightnotknown while the layout runs; the engine decides
    // the step from it.
    const ScrollEngine::Step step =
        ScrollEngine::step(m_session.curpos, m_session.myrunning, m_tiles.frameheight(),
                           m_screen.canvas.height(), Loopcb->isChecked(), m_session.promptmove);
    if (step.outcome == ScrollEngine::Outcome::Shown) {
        Canvas1->showrow(step.shownrow);
    } else if (step.outcome == ScrollEngine::Outcome::EndOfText) {
        Canvas1->showrow(step.shownrow);
        flippause();
    }
}

void PromptWin::scrolled()
{
    // Ask for what comes next in the direction of travel, drawn off the frame.
    m_tiles.prefetch(Canvas1->shownrow(), m_session.promptmove < 0 ? -1 : 1);
}

void PromptWin::StartStopBt_Action()
{
    flippause();
}

void PromptWin::ResetBT_Action()
{
    // Only the position changes; the view moves at the next scroll step, and none come while
    // paused.
    m_session.curpos = 0;
}

void PromptWin::Timer1_Action()
{
    clocktick(QDateTime::currentDateTime());
}

void PromptWin::clocktick(const QDateTime &now)
{
    // The date is kept at every tick, even when the shown text stays the same.
    m_mydate = now;
    const QString text = clocktext(now.time());
    if (text == m_curtime)
        return;
    m_curtime = text;
    timefield->update(text);
}

void PromptWin::showlayoutfailure()
{
    m_notice->setText(QStringLiteral("This text is too large to prompt; the last text stays."));
    m_notice->show();
}

void PromptWin::keyPressEvent(QKeyEvent *event)
{
    try {
        mykeydown(keycharacter(event));
    } catch (...) {
        // A key must never take the prompter down.
    }
    // Reported as not handled, whether the key map acted or not.
    event->ignore();
}

void PromptWin::closeEvent(QCloseEvent *event)
{
    // Everything that keeps running is stopped before the window goes: the scroll, the wake hold,
    // the clock timer and the remote.
    m_session.myrunning = false;
    m_session.mygoing = false;
    m_driver.stop();
    m_awake.release();
    Timer1.stop();
    a->stopListening();
    // From now on the accessor opens a new window.
    if (openwindow == this)
        openwindow = nullptr;
    // The window the script came from gets the keyboard back, so its toolbar
    // follows its focused field again.
    returnKeyboard(m_returnWindow, this);
    event->accept();
}

void PromptWin::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The canvas follows the window at (20, 50), 100 columns narrower and 50 rows shorter, never
    // below 1: a 1920 x 1080 window gives 1820 x 1030.
    Canvas1->setGeometry(20, 50, std::max(width() - 100, 1), std::max(height() - 50, 1));
}

void PromptWin::paintEvent(QPaintEvent *)
{
    // The rule along the bottom of the control bar, across the screen.
    QPainter painter(this);
    painter.setPen(QColor(0xE2, 0xE2, 0xE2));
    // The line at row 45 sits just under the buttons, whose geometry ends at row 2 + 43 = 45.
    painter.drawLine(0, 45, width() - 1, 45);
}
