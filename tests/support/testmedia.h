#pragma once

#include <QString>

// Media files made by the ffmpeg command the first time a test asks for
// them, kept below the build tree for the next run. Tiny pictures and low
// picture rates keep that quick.
namespace TestMedia {

// 45 s, 160 x 120 at 5 pictures a second; the red of each picture is
// 5 times its whole second, so the picture at a time can be told.
QString movie45();
QString movie125();   // 125.4 s, 160 x 120 at 5 a second
QString movie600();   // 10 minutes, 160 x 120 at 1 a second
QString movie1256();  // 125.6 s, 160 x 120 at 5 a second
QString soundmovie(); // 20 s, 160 x 120 at 5 a second, with a tone
QString slowmovie();  // 10 s, 160 x 120, one picture every 2.5 s
QString widemovie();  // 2 s, 640 x 480 at 5 a second
// 2 s, 160 x 120 at 5 a second (only sound for .m4a), in the file format
// that a name ending so usually holds.
QString moviefile(const QString &extension);
QString dvstream();    // 2 s of PAL DV, 720 x 576 at 25 a second
QString soundonly();   // 3 s QuickTime movie with a sound track and no picture
QString notamovie();   // a text file named .mov
QString concatlist();  // an FFmpeg concat list naming movie45, named .mov
QString widejpeg();    // 400 x 100 JPEG, left half red, right half blue
QString tallpng();     // 100 x 300 PNG, top third green, the rest white
QString corruptjpeg(); // JPEG header, then rubbish
QString largejpeg();   // 8000 x 6000 JPEG, orange
QString largepng();    // 8000 x 6000 PNG, orange

// Colour tests on JPEG pictures allow for the compression.
bool near(int value, int expected, int slack = 24);

} // namespace TestMedia
