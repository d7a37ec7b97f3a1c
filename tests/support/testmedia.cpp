/*
 * Makes test media on first request and returns their paths in a media folder below the test
 * output folder. Each public function names its file and gives made a way to produce it. Most of
 * them run ffmpeg on a lavfi source; a few write bytes or paint a QImage. made leaves an existing
 * file untouched, so each file is made once across runs, and it builds a new one under a name
 * holding the process id before renaming it into place. When a file cannot be made, qFatal stops
 * the test program.
 */
#include "support/testmedia.h"

#include "support/testfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <cstdlib>
#include <functional>

namespace TestMedia {

namespace {

QString mediadir()
{
    const QString dir = TestFiles::outputDir() + QStringLiteral("/media");
    QDir().mkpath(dir);
    return dir;
}

// Writes through a private name then renames, so test programs running at
// the same time never see half a file.
QString made(const QString &name, const std::function<bool(const QString &)> &make)
{
    const QString path = mediadir() + QLatin1Char('/') + name;
    // An existing file is reused as it is, so a change to how a file is made takes effect only
    // once the old file is deleted from the media folder.
    if (QFile::exists(path))
        return path;
    // For example, process 4321 builds movie45.mov as part-4321-movie45.mov in the same folder.
    const QString part =
        mediadir() + QStringLiteral("/part-%1-").arg(QCoreApplication::applicationPid()) + name;
    // Removes a file left over by an earlier process with the same id.
    QFile::remove(part);
    if (!make(part)) {
        qFatal("could not make the test file %s", qPrintable(name));
    }
    // When the rename fails, the path returned leads to the other program's file.
    if (!QFile::rename(part, path)) // another program made it first
        QFile::remove(part);
    return path;
}

bool ffmpeg(const QStringList &arguments, const QString &out)
{
    QProcess process;
    process.start(QStringLiteral("ffmpeg"),
                  QStringList{"-v", "error", "-nostdin", "-y"} + arguments + QStringList{out});
    // Succeeds only on a normal exit with code 0 within 120000 ms, which is 2 minutes.
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

QString testmovie(const QString &name, const QString &source, const QStringList &extra = {})
{
    return made(name, [&](const QString &out) {
        // The lavfi source is the one input; extra holds the codec and format options, which go
        // before the output name.
        return ffmpeg(QStringList{"-f", "lavfi", "-i", source} + extra, out);
    });
}

} // namespace

QString movie45()
{
    // geq sets the red of each picture to 5 times its whole second, so the last second, 44, gives
    // red 220, still below 255.
    return testmovie(QStringLiteral("movie45.mov"),
                     QStringLiteral("color=c=black:s=160x120:r=5:d=45,format=rgb24,"
                                    "geq=r='5*floor(T)':g='128':b='64'"),
                     {"-c:v", "mjpeg", "-q:v", "3", "-f", "mov"});
}

QString movie125()
{
    return testmovie(QStringLiteral("movie125.mov"),
                     QStringLiteral("testsrc=duration=125.4:size=160x120:rate=5"),
                     {"-c:v", "mjpeg", "-q:v", "8", "-f", "mov"});
}

QString movie600()
{
    return testmovie(QStringLiteral("movie600.mov"),
                     QStringLiteral("testsrc=duration=600:size=160x120:rate=1"),
                     {"-c:v", "mjpeg", "-q:v", "8", "-f", "mov"});
}

QString movie1256()
{
    return testmovie(QStringLiteral("movie1256.mov"),
                     QStringLiteral("testsrc=duration=125.6:size=160x120:rate=5"),
                     {"-c:v", "mjpeg", "-q:v", "8", "-f", "mov"});
}

QString soundmovie()
{
    return made(QStringLiteral("soundmovie.mov"), [](const QString &out) {
        return ffmpeg({"-f", "lavfi", "-i", "testsrc=duration=20:size=160x120:rate=5", "-f",
                       "lavfi", "-i", "sine=frequency=440:duration=20:sample_rate=48000", "-c:v",
                       "mjpeg", "-q:v", "8", "-c:a", "pcm_s16le", "-f", "mov"},
                      out);
    });
}

QString slowmovie()
{
    // A rate of 2/5 is 0.4 pictures a second, so 10 s hold 4 pictures.
    return testmovie(QStringLiteral("slowmovie.mov"),
                     QStringLiteral("testsrc=duration=10:size=160x120:rate=2/5"),
                     {"-c:v", "mjpeg", "-q:v", "8", "-f", "mov"});
}

QString widemovie()
{
    return testmovie(QStringLiteral("widemovie.mov"),
                     QStringLiteral("color=c=0x408040:s=640x480:r=5:d=2"),
                     {"-c:v", "mjpeg", "-q:v", "3", "-f", "mov"});
}

QString moviefile(const QString &extension)
{
    if (extension == QLatin1String("m4a"))
        return testmovie(QStringLiteral("sound.m4a"),
                         QStringLiteral("sine=frequency=440:duration=2:sample_rate=8000"),
                         {"-c:a", "aac", "-f", "ipod"});
    // dv and dif both write PAL DV under their own extension; moviefile("dv") and dvstream make
    // the same stream.dv.
    if (extension == QLatin1String("dv") || extension == QLatin1String("dif"))
        return testmovie(QStringLiteral("stream.") + extension,
                         QStringLiteral("testsrc=duration=2:size=720x576:rate=25"),
                         {"-target", "pal-dv", "-an", "-f", "dv"});
    // Maps the extension to an ffmpeg format name: qt writes mov, m4v writes mp4, and any other
    // extension, such as avi, is used as the format name as it is.
    const QString format = extension == QLatin1String("qt")    ? QStringLiteral("mov")
                           : extension == QLatin1String("m4v") ? QStringLiteral("mp4")
                                                               : extension;
    return testmovie(QStringLiteral("movie.") + extension,
                     QStringLiteral("testsrc=duration=2:size=176x144:rate=5"),
                     {"-c:v", "mpeg4", "-f", format});
}

QString dvstream()
{
    return testmovie(QStringLiteral("stream.dv"),
                     QStringLiteral("testsrc=duration=2:size=720x576:rate=25"),
                     {"-target", "pal-dv", "-an", "-f", "dv"});
}

QString soundonly()
{
    return testmovie(QStringLiteral("sound.mov"),
                     QStringLiteral("sine=frequency=440:duration=3:sample_rate=8000"),
                     {"-c:a", "pcm_s16le", "-f", "mov"});
}

QString notamovie()
{
    return made(QStringLiteral("notamovie.mov"), [](const QString &out) {
        // Success is judged by the file existing after the write.
        TestFiles::write(out, "This is a letter, not a movie.\n");
        return QFile::exists(out);
    });
}

QString concatlist()
{
    // movie45 is made first, so the list's one entry names a file that exists, by its full path.
    const QString target = movie45();
    return made(QStringLiteral("concat.mov"), [&](const QString &out) {
        TestFiles::write(out, "ffconcat version 1.0\nfile '" + QFile::encodeName(target) + "'\n");
        return QFile::exists(out);
    });
}

QString widejpeg()
{
    return made(QStringLiteral("wide.jpg"), [](const QString &out) {
        QImage image(400, 100, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.fillRect(0, 0, 200, 100, Qt::red);
        painter.fillRect(200, 0, 200, 100, Qt::blue);
        // The painter ends before the save, so every fill is in the image that is saved.
        painter.end();
        return image.save(out, "JPG", 90);
    });
}

QString tallpng()
{
    return made(QStringLiteral("tall.png"), [](const QString &out) {
        QImage image(100, 300, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.fillRect(0, 0, 100, 100, Qt::green);
        painter.end();
        return image.save(out, "PNG");
    });
}

QString corruptjpeg()
{
    return made(QStringLiteral("corrupt.jpg"), [](const QString &out) {
        // 4 header bytes and 300 'x' bytes follow, 304 bytes in all.
        TestFiles::write(out, QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(300, 'x'));
        return QFile::exists(out);
    });
}

QString largejpeg()
{
    // With no duration on the source, -frames:v 1 makes a single picture of 8000 x 6000, which is
    // 48 million pixels.
    return testmovie(QStringLiteral("large.jpg"), QStringLiteral("color=c=orange:s=8000x6000"),
                     {"-frames:v", "1", "-q:v", "5"});
}

QString largepng()
{
    return testmovie(QStringLiteral("large.png"), QStringLiteral("color=c=orange:s=8000x6000"),
                     {"-frames:v", "1"});
}

bool near(int value, int expected, int slack)
{
    // With the default slack of 24, near(232, 255) is true, since the difference is 23, while
    // near(230, 255) is false, since the difference is 25.
    return std::abs(value - expected) <= slack;
}

} // namespace TestMedia
