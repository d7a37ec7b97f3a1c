/*
 * Tests Movie, which opens a movie file, reports its length, frame count, width and rate, and
 * decodes the picture at a time before stepping on frame by frame. It also tests MvhdReader, which
 * reads the time scale and poster time from a movie header. withheader builds test files by
 * patching the mvhd atom of a copy of a sample movie, in the version 0 layout or a widened version
 * 1 layout. Movie takes the time scale and poster time from that header and never writes the file.
 * Files that are not regular local movies must be refused. Damaged or absent headers read as time
 * scale 600 and poster time 0.
 */
#include "platform/movie.h"
#include "platform/mvhdreader.h"
#include "support/testfiles.h"
#include "support/testmedia.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <limits>

namespace {

// A copy of a movie whose header says the given time scale and poster time.
QString withheader(const QString &source, const QString &folder, quint32 timescale,
                   quint32 postertime, bool wideheader = false)
{
    QByteArray bytes = TestFiles::read(source);
    // The first "mvhd" bytes are taken as the header's type field. The assert needs a size field
    // before them and version 0 as the starting layout.
    const qsizetype at = bytes.indexOf("mvhd");
    Q_ASSERT(at > 0 && bytes.at(at + 4) == 0);
    if (wideheader) {
        // Rewrite as a version 1 header: 64-bit times and duration.
        const quint32 size = qFromBigEndian<quint32>(bytes.constData() + at - 4);
        QByteArray body = bytes.mid(at + 4, size - 8);
        // Version 1 keeps the flags but widens creation, modification and duration to 64 bits by
        // putting 4 zero bytes before each, 12 bytes in all; the time scale stays 32-bit.
        QByteArray wide(1, '\1');
        wide += body.mid(1, 3);
        wide += QByteArray(4, '\0') + body.mid(4, 4);  // creation
        wide += QByteArray(4, '\0') + body.mid(8, 4);  // modification
        wide += body.mid(12, 4);                       // time scale
        wide += QByteArray(4, '\0') + body.mid(16, 4); // duration
        wide += body.mid(20);
        QByteArray atom(4, '\0');
        qToBigEndian<quint32>(quint32(wide.size() + 8), atom.data());
        atom += "mvhd" + wide;
        // The moov atom grows by the 12 added bytes.
        const qsizetype moov = bytes.lastIndexOf("moov", at);
        qToBigEndian<quint32>(qFromBigEndian<quint32>(bytes.constData() + moov - 4) + 12,
                              bytes.data() + moov - 4);
        // The new atom starts where the old one did, so at still points at its type, and the
        // offsets below fall into the widened body.
        bytes.replace(at - 4, size, atom);
        // The time scale comes after 1 version byte, 3 flag bytes and two 8-byte times, at body
        // offset 20. The poster time then follows the 4-byte time scale, the 8-byte duration, 52
        // bytes of rate, volume, reserved and matrix, and 8 bytes of preview time and duration, at
        // offset 92.
        qToBigEndian<quint32>(timescale, bytes.data() + at + 4 + 20);
        qToBigEndian<quint32>(postertime, bytes.data() + at + 4 + 20 + 4 + 8 + 52 + 8);
    } else {
        // In version 0 the time scale is at body offset 12, and the poster time is at 12 + 4 + 4 +
        // 52 + 8 = 80, with a 4-byte duration.
        qToBigEndian<quint32>(timescale, bytes.data() + at + 4 + 12);
        qToBigEndian<quint32>(postertime, bytes.data() + at + 4 + 12 + 4 + 4 + 52 + 8);
    }
    const QString path = folder + QStringLiteral("/header.mov");
    TestFiles::write(path, bytes);
    return path;
}

} // namespace

class TestMovie : public QObject
{
    Q_OBJECT
private slots:
    void lengthsOfMovies_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<double>("frames");
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("rate");
        // Frames are seconds times rate: 45 × 5 = 225, 125.4 × 5 = 627, 600 × 1 = 600 and 2 × 25 =
        // 50.
        QTest::newRow("45 s") << TestMedia::movie45() << 45.0 << 225.0 << 160 << 5.0;
        QTest::newRow("125.4 s") << TestMedia::movie125() << 125.4 << 627.0 << 160 << 5.0;
        QTest::newRow("10 minutes") << TestMedia::movie600() << 600.0 << 600.0 << 160 << 1.0;
        QTest::newRow("DV") << TestMedia::dvstream() << 2.0 << 50.0 << 720 << 25.0;
    }
    void lengthsOfMovies()
    {
        QFETCH(QString, path);
        QFETCH(double, seconds);
        QFETCH(double, frames);
        QFETCH(int, width);
        QFETCH(double, rate);
        const auto movie = Movie::open(path);
        QVERIFY(movie);
        QCOMPARE(movie->path(), path);
        // The duration is compared within 0.01 s; the frame count must match exactly.
        QVERIFY2(qAbs(movie->DurationMBS() - seconds) < 0.01,
                 qPrintable(QString::number(movie->DurationMBS())));
        QCOMPARE(movie->DurationFramesMBS(), frames);
        QCOMPARE(movie->MovieWidth(), width);
        QCOMPARE(movie->framerate(), rate);
        QVERIFY(movie->hasvideo());
    }

    // Only regular local files, read by the QuickTime or DV demuxer, open:
    // a concat list named .mov would make FFmpeg read whatever it names.
    void opensOnlyMovieFiles_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("text named .mov") << TestMedia::notamovie();
        QTest::newRow("concat list named .mov") << TestMedia::concatlist();
        QTest::newRow("picture") << TestMedia::widejpeg();
        QTest::newRow("missing") << TestFiles::outputDir() + QStringLiteral("/media/gone.mov");
        QTest::newRow("empty") << QString();
        QTest::newRow("relative") << QStringLiteral("media/movie45.mov");
        QTest::newRow("folder") << QDir::tempPath();
        QTest::newRow("device") << QStringLiteral("/dev/zero");
        QTest::newRow("protocol") << QStringLiteral("http://localhost/movie.mov");
    }
    void opensOnlyMovieFiles()
    {
        QFETCH(QString, path);
        // Each row must come back null from open.
        QVERIFY(!Movie::open(path));
    }

    void nameWithColonOpensTheFile()
    {
        QTemporaryDir folder;
        // The name starts like an FFmpeg protocol prefix, yet open must read it as a local file.
        // The 225 frames show it is the 45 s movie.
        const QString path = folder.path() + QStringLiteral("/concat:take 1.mov");
        QVERIFY(QFile::copy(TestMedia::movie45(), path));
        const auto movie = Movie::open(path);
        QVERIFY(movie);
        QCOMPARE(movie->DurationFramesMBS(), 225.0);
    }

    void pictureAtTime_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<int>("red");
        // 12.9 s must give the same colour as 12 s, and a time past the 45 s end gives the last
        // picture.
        QTest::newRow("start") << 0.0 << 0;
        QTest::newRow("12 s") << 12.0 << 60;
        QTest::newRow("12.9 s") << 12.9 << 60;
        QTest::newRow("30 s, after a later one") << 30.0 << 150;
        QTest::newRow("past the end: the last picture") << 99.0 << 220;
    }
    void pictureAtTime()
    {
        QFETCH(double, seconds);
        QFETCH(int, red);
        const auto movie = Movie::open(TestMedia::movie45());
        QVERIFY(movie);
        movie->MoviePictureMBS(40); // pictures are found going back as well
        const QImage picture = movie->MoviePictureMBS(seconds);
        // Every picture comes at the movie's 160 by 120. The centre pixel's red is checked within
        // 8, and its green must stay near 128.
        QCOMPARE(picture.size(), QSize(160, 120));
        const QColor colour = picture.pixelColor(80, 60);
        QVERIFY2(TestMedia::near(colour.red(), red, 8), qPrintable(QString::number(colour.red())));
        QVERIFY(TestMedia::near(colour.green(), 128, 8));
    }

    void playbackGoesOnFromThePictureShown()
    {
        const auto movie = Movie::open(TestMedia::movie45());
        QVERIFY(movie);
        QVERIFY(!movie->MoviePictureMBS(12.0).isNull());
        QImage picture;
        double time = -1;
        // Each nextframe after the picture at 12.0 s moves on by one frame: 0.2 s at 5 frames a
        // second.
        QVERIFY(movie->nextframe(picture, time));
        QCOMPARE(time, 12.2);
        QVERIFY(movie->nextframe(picture, time));
        QCOMPARE(time, 12.4);
        QCOMPARE(picture.width(), 160);
        // At 5 frames a second the last frame is at 44.8 s. After the picture for 44.9 s,
        // nextframe has nothing more to give.
        QVERIFY(!movie->MoviePictureMBS(44.9).isNull());
        int left = 0;
        while (movie->nextframe(picture, time))
            ++left;
        QCOMPARE(left, 0);
    }

    void dvPicture()
    {
        const auto movie = Movie::open(TestMedia::dvstream());
        QVERIFY(movie);
        // DV pictures come at the stream's full 720 by 576.
        QCOMPARE(movie->MoviePictureMBS(1.0).size(), QSize(720, 576));
    }

    void soundWithoutPicture()
    {
        const auto movie = Movie::open(TestMedia::soundonly());
        QVERIFY(movie);
        QVERIFY(!movie->hasvideo());
        // Without a video stream, width and rate read 0, but the duration still comes from the
        // sound.
        QCOMPARE(movie->MovieWidth(), 0);
        QCOMPARE(movie->framerate(), 0.0);
        QVERIFY(qAbs(movie->DurationMBS() - 3.0) < 0.01);
        QVERIFY(movie->MoviePictureMBS(1).isNull());
        QImage picture;
        double time = 0;
        QVERIFY(!movie->nextframe(picture, time));
    }

    void headerOfMovies()
    {
        const MovieHeader plain = MvhdReader::read(TestMedia::movie45());
        QVERIFY(plain.found);
        // A movie with no poster time set reads 0.
        QCOMPARE(plain.postertime, 0u);
        const MovieHeader dv = MvhdReader::read(TestMedia::dvstream());
        // The DV stream has no mvhd atom, so found is false and the defaults 600 and 0 stand.
        QVERIFY(!dv.found);
        QCOMPARE(dv.timescale, 600u);
        QCOMPARE(dv.postertime, 0u);
        QVERIFY(!MvhdReader::read(TestMedia::notamovie()).found);
        QVERIFY(!MvhdReader::read(TestMedia::corruptjpeg()).found);
    }

    void posterTimeFromTheHeader_data()
    {
        QTest::addColumn<bool>("wide");
        QTest::newRow("version 0") << false;
        QTest::newRow("version 1") << true;
    }
    void posterTimeFromTheHeader()
    {
        QFETCH(bool, wide);
        QTemporaryDir folder;
        const QString path = withheader(TestMedia::movie45(), folder.path(), 1000, 12500, wide);
        const QByteArray before = TestFiles::read(path);
        const auto movie = Movie::open(path);
        QVERIFY(movie);
        QCOMPARE(movie->TimeScaleMBS(), 1000u);
        // Time scale 1000 and poster time 12500 give 12.5 s, which PosterTimeMBS reports in whole
        // seconds: 12.
        QCOMPARE(movie->PosterTimeMBS(), 12);
        QCOMPARE(movie->DurationFramesMBS(), 225.0);
        // setPosterTimeMBS changes only the value the movie holds, as the unchanged bytes below
        // show.
        movie->setPosterTimeMBS(30);
        QCOMPARE(movie->PosterTimeMBS(), 30);
        QCOMPARE(TestFiles::read(path), before); // the file is never written
    }

    // A poster time past an int's range in seconds was converted unchecked.
    void absurdPosterTimeIsClamped_data() { posterTimeFromTheHeader_data(); }
    void absurdPosterTimeIsClamped()
    {
        QFETCH(bool, wide);
        QTemporaryDir folder;
        // With time scale 1, 0xFFFFFFFF units are 4294967295 seconds, more than an int's
        // 2147483647, so the value must clamp to the int maximum.
        const QString path = withheader(TestMedia::movie45(), folder.path(), 1, 0xFFFFFFFF, wide);
        const auto movie = Movie::open(path);
        QVERIFY(movie);
        QCOMPARE(movie->PosterTimeMBS(), std::numeric_limits<int>::max());
        // A picture at that far time still comes back, as for any time past the end.
        QVERIFY(!movie->MoviePictureMBS(movie->PosterTimeMBS()).isNull());
    }

    void dvHasNoPosterTime()
    {
        const auto movie = Movie::open(TestMedia::dvstream());
        QVERIFY(movie);
        QCOMPARE(movie->TimeScaleMBS(), 600u);
        // Movie shows the header reader's defaults when there is no header.
        QCOMPARE(movie->PosterTimeMBS(), 0);
    }

    void damagedHeadersReadAsNone_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        // The rows follow their names: an atom size past the data, an mvhd too short for its
        // fields, an atom too small for its own header, and a complete header whose time scale is
        // zero.
        QTest::newRow("size past the end") << QByteArray("\0\0\1\0moov\0\0\0\x10mvhd", 16);
        QTest::newRow("short header") << QByteArray("\0\0\0\x14moov\0\0\0\x0cmvhd\0\0\0\0", 20);
        QTest::newRow("tiny atom") << QByteArray("\0\0\0\x04moov", 8);
        QTest::newRow("zero time scale") << [] {
            // 100 zero bytes make an mvhd of 8 + 100 = 108 bytes inside a moov of 8 + 108 = 116;
            // the time scale field lies among the zeros.
            QByteArray body(100, '\0');
            QByteArray mvhd = QByteArray("\0\0\0\x6cmvhd", 8) + body;
            return QByteArray("\0\0\0\x74moov", 8) + mvhd;
        }();
    }
    void damagedHeadersReadAsNone()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir folder;
        const QString path = folder.path() + QStringLiteral("/damaged.mov");
        TestFiles::write(path, bytes);
        const MovieHeader header = MvhdReader::read(path);
        QVERIFY(!header.found);
        // When found is false, the defaults come back, not partly read values.
        QCOMPARE(header.timescale, 600u);
        QCOMPARE(header.postertime, 0u);
    }
};

QTEST_GUILESS_MAIN(TestMovie)
#include "tst_movie.moc"
