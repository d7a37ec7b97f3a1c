#pragma once

#include <QFont>
#include <QString>

// The program names fonts ("Geneva", "Gill Sans") that are seldom installed. Each
// gets one fixed installed stand-in, so text widths and line heights, and with
// them the sizes of the pictures the program draws, are the same on every run.
namespace FontSubstitutes {

// Registers the stand-ins with Qt's font matching. Safe to call again.
void install();

// The installed family that text of this family is drawn in: the family
// itself, else its stand-in, else the font the system falls back to.
QString installedfamily(const QString &family);

// A font of that family at a size in pixels. The program's font sizes are
// points at 72 dpi, where a point is a pixel, so Qt is given them as pixels.
QFont pixelfont(const QString &family, int pixels);

} // namespace FontSubstitutes
