#pragma once

#include <QImage>

// The pictures the program carries as files in its resources folder. Each
// accessor reads its file on first use and keeps the picture for every later
// call, so all callers share one picture. A missing or unreadable file gives
// a null picture, nothing is kept, and the next call tries again.

// Toolbar icons.
QImage ianchor();
QImage isot();
QImage ivo();
QImage ipackage();
QImage ifont();
QImage igraphic();
QImage iremote();
QImage idve();
QImage prompticon();
// Its white pixels are transparent, so the toolbar shows through.
QImage spellingicon();

// The about window's product picture.
QImage splash();
// The program's icon, shown by its windows.
QImage appicon();
// The operating system's logo, made transparent where osxlogomask is white;
// without its mask the logo is returned as stored.
QImage MacOSX_Universal_60px();
// Black where the logo is opaque, white where it is transparent.
QImage osxlogomask();

// Forgets every picture read so far (tests start from an empty cache).
void forgetpictures();
