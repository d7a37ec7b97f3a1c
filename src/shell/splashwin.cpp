/*
 * Builds the about dialog: a fixed-size black window with white labels at set pixel positions, a
 * product picture and a painted system logo. The two static accessors go through the onewindow
 * helpers. The version line joins TARVO_VERSION, the build's release stage and the compile date
 * parsed from __DATE__.
 */
#include "shell/splashwin.h"

#include "windowing/onewindow.h"
#include "windowing/pictures.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QVersionNumber>

namespace {

// The release stage of this build: 0 DEV, 1 Alpha, 2 Beta, 3 Final.
constexpr int stagecode = 1;

QDate builddate()
{
    // __DATE__ pads a day below ten with a space, which simplified() collapses to fit "d". The C
    // locale reads the English month abbreviation whatever the system language.
    return QLocale::c().toDate(QString::fromLatin1(__DATE__).simplified(),
                               QStringLiteral("MMM d yyyy"));
}

// Draws the operating system's logo, transparent where its mask says.
class LogoCanvas : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The image is drawn at its own size from the top-left corner, not scaled to the canvas.
        QPainter(this).drawImage(0, 0, MacOSX_Universal_60px());
    }
};

QLabel *text(QWidget *window, const char *name, const QString &content, const QRect &geometry,
             const QString &family, int pixels, Qt::Alignment alignment)
{
    // The window owns each label as its parent. Sizes are in pixels, and word wrap lets text break
    // within the rectangle.
    auto *label = new QLabel(content, window);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    QFont font(family);
    font.setPixelSize(pixels);
    label->setFont(font);
    label->setAlignment(alignment);
    label->setWordWrap(true);
    return label;
}

} // namespace

SplashWin *SplashWin::instance()
{
    return onewindow<SplashWin>();
}

SplashWin *SplashWin::showwindow()
{
    return showonewindow<SplashWin>();
}

SplashWin::SplashWin()
{
    setWindowTitle(QStringLiteral("Tarvo Script"));
    makefixedwindow(this, 482, 316);
    setWindowModality(Qt::ApplicationModal);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::black);
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
    // Without autofill, the palette's black Window colour would not be painted behind the
    // children.
    setAutoFillBackground(true);

    auto *imagewell = new QLabel(this);
    imagewell->setObjectName(QStringLiteral("ImageWell1"));
    imagewell->setGeometry(20, 20, 140, 205);
    imagewell->setAlignment(Qt::AlignCenter);
    imagewell->setPixmap(QPixmap::fromImage(splash()));

    const QString arial = QStringLiteral("Arial");
    QLabel *name = text(this, "StaticText1", QStringLiteral("Tarvo Script"),
                        QRect(173, 20, 289, 36), arial, 36, Qt::AlignCenter);
    // Bold is added here because text() sets a plain font of its own.
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    // The year comes from the clock when the window is built, not from the build.
    text(this, "StaticText2",
         QStringLiteral("\u00a9 %1 Tarvo Script Team\nAll rights reserved.")
             .arg(QDate::currentDate().year()),
         QRect(173, 73, 289, 43), arial, 18, Qt::AlignHCenter | Qt::AlignTop);
    text(this, "StaticText3",
         QStringLiteral("tarvoscript@example.org\nwww.example.org/tarvoscript"),
         QRect(173, 182, 289, 43), arial, 18, Qt::AlignHCenter | Qt::AlignTop);
    // Missing parts read as zero, so a TARVO_VERSION of "2.1" shows as "V 2.1.0".
    const QVersionNumber version = QVersionNumber::fromString(QStringLiteral(TARVO_VERSION));
    text(this, "versioninfo",
         versionlines(version.majorVersion(), version.minorVersion(), version.microVersion(),
                      stagecode, builddate()),
         QRect(173, 127, 289, 43), arial, 16, Qt::AlignHCenter | Qt::AlignTop);

    auto *logo = new LogoCanvas(this);
    logo->setObjectName(QStringLiteral("Canvas1"));
    logo->setGeometry(51, 237, 100, 61);
    logo->setFocusPolicy(Qt::NoFocus);

    text(
        this, "StaticText4",
        QStringLiteral(
            "Linux is the registered trademark of Linus Torvalds in the U.S. and other countries."),
        QRect(173, 247, 263, 40), QApplication::font().family(), 11, Qt::AlignLeft | Qt::AlignTop);
}

QString SplashWin::versionlines(int major, int minor, int revision, int stage,
                                const QDate &builddate)
{
    // Example: stage 2 gives "V 1.2.3 Beta". Stage 7 or -1 fails the bounds test and leaves "V
    // 1.2.3".
    static const char *const stages[] = {" DEV", " Alpha", " Beta", " Final"};
    QString lines = QStringLiteral("V %1.%2.%3").arg(major).arg(minor).arg(revision);
    if (stage >= 0 && stage < 4)
        lines += QLatin1String(stages[stage]);
    return lines + QLatin1Char('\n') + QLocale::system().toString(builddate, QLocale::LongFormat);
}

void SplashWin::mousePressEvent(QMouseEvent *event)
{
    close();
    event->ignore();
}
