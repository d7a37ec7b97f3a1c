/*
 * Tests MovieSound, which opens a file's sound track and decodes it resampled to a given rate. It
 * hands out the bytes through read and can seek. open gives null when there is no sound track to
 * play.
 */
#include "platform/moviesound.h"
#include "support/testmedia.h"

#include <QTest>

namespace {

qsizetype bytesleft(MovieSound &sound)
{
    qsizetype total = 0;
    // Reads in 64 KiB chunks until an empty one, which marks the end, and adds up the bytes.
    for (QByteArray chunk = sound.read(65536); !chunk.isEmpty(); chunk = sound.read(65536))
        total += chunk.size();
    return total;
}

} // namespace

class TestMovieSound : public QObject
{
    Q_OBJECT
private slots:
    // 3 s of a 440 Hz tone at 8000 a second, played at 48000 in stereo.
    void decodesAtTheAskedRate()
    {
        const auto sound = MovieSound::open(TestMedia::soundonly(), 48000);
        QVERIFY(sound);
        // Asks for 4000 sample frames, and the full size must come back at once.
        const QByteArray first = sound->read(4000 * MovieSound::bytespersample);
        QCOMPARE(first.size(), 4000 * MovieSound::bytespersample);
        // A tone, not silence, on both channels.
        const auto *samples = reinterpret_cast<const qint16 *>(first.constData());
        int loudest = 0;
        // The first 2000 values are skipped; the rest span both interleaved channels.
        for (int i = 2000; i < 8000; ++i)
            loudest = std::max(loudest, std::abs(int(samples[i])));
        QVERIFY(loudest > 2000); // ffmpeg's tone is an eighth of full scale
        const qsizetype total = first.size() + bytesleft(*sound);
        const qsizetype expected = 3 * 48000 * MovieSound::bytespersample;
        // Expects 3 s at 48000 frames a second, within 2 % (expected / 50).
        QVERIFY2(qAbs(total - expected) < expected / 50, qPrintable(QString::number(total)));
    }

    void seekGoesOnFromTheTime()
    {
        const auto sound = MovieSound::open(TestMedia::soundonly(), 44100);
        QVERIFY(sound);
        // Reading first means the seek starts from a position already partway through decoding.
        sound->read(100000);
        QVERIFY(sound->seek(2.0));
        // After seeking to 2.0 s of a 3 s sound, one second is left, 44100 frames, within 5 %.
        const qsizetype expected = 44100 * MovieSound::bytespersample;
        const qsizetype left = bytesleft(*sound);
        QVERIFY2(qAbs(left - expected) < expected / 20, qPrintable(QString::number(left)));
    }

    void noSoundTrack_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("pictures only") << TestMedia::movie45();
        QTest::newRow("not a movie") << TestMedia::notamovie();
        QTest::newRow("concat list") << TestMedia::concatlist();
        QTest::newRow("missing") << QStringLiteral("/nowhere/gone.mov");
    }
    void noSoundTrack()
    {
        QFETCH(QString, path);
        QVERIFY(!MovieSound::open(path, 48000));
    }
};

QTEST_GUILESS_MAIN(TestMovieSound)
#include "tst_moviesound.moc"
