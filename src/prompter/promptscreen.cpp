/*
 * Picks the screen the prompter uses and where its prompt area sits, and lists the screens'
 * geometries with the main screen first.
 */
#include "prompter/promptscreen.h"

#include <QGuiApplication>
#include <QScreen>

PromptScreen choosescreen(const QList<QRect> &geometries)
{
    PromptScreen result;
    if (geometries.isEmpty()) {
        // With no screens, index stays 0 and the type size stays at 36.
        result.geometry = QRect(0, 0, 800, 600);
    } else {
        result.index = geometries.size() >= 2 ? 1 : 0;
        result.geometry = geometries.at(result.index);
        // A 1080-row screen gives 90-pixel type.
        result.fontsize = result.geometry.height() / 12;
    }
    const QSize size = result.geometry.size();
    // A 1920x1080 screen gives QRect(20, 50, 1820, 1030); the max keeps a tiny screen's canvas at
    // least one pixel wide and high.
    result.canvas = QRect(20, 50, std::max(size.width() - 100, 1), std::max(size.height() - 50, 1));
    return result;
}

QList<QRect> screengeometries()
{
    QList<QRect> result;
    QScreen *primary = QGuiApplication::primaryScreen();
    // When there is no main screen, the list simply holds every screen.
    if (primary)
        result.append(primary->geometry());
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen != primary)
            result.append(screen->geometry());
    }
    return result;
}
