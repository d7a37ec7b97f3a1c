/*
 * Checks sound output both without and with its module. With an empty module folder, open fails
 * and logs one reason. With the built module folder and a test sound server, an opened output adds
 * one server stream and plays a tone written to it in pieces. The stream goes away once the output
 * is destroyed.
 */
#include "platform/modules.h"
#include "platform/soundoutput.h"
#include "support/logcapture.h"
#include "support/soundserver.h"

#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <cmath>

// A second of a 440 Hz tone, 16-bit stereo at the rate given.
static QByteArray tone(int samplerate)
{
    // Four bytes a frame, two channels of 16 bits, so 48000 frames make 192000 bytes.
    QByteArray samples(samplerate * 4, Qt::Uninitialized);
    auto *out = reinterpret_cast<qint16 *>(samples.data());
    // Left and right get the same sample, at amplitude 8000 of the 32767 a qint16 holds.
    for (int i = 0; i < samplerate; ++i)
        out[2 * i] = out[2 * i + 1] =
            qint16(8000 * std::sin(2 * M_PI * 440 * i / double(samplerate)));
    return samples;
}

// The module, once loaded, stays loaded: the case without it comes first.
class TestSoundOutput : public QObject
{
    Q_OBJECT
private slots:
    void noModuleNoOutput()
    {
        QTemporaryDir empty;
        Modules::setFolder(empty.path());
        LogCapture log;
        QVERIFY(!SoundOutput::open(48000));
        // Exactly one line is logged, and it must carry the reason after the prefix.
        QCOMPARE(log.lines.size(), 1);
        QVERIFY2(log.lines[0].startsWith(QStringLiteral("Sound unavailable: ")),
                 qPrintable(log.lines[0]));
    }

    void playsToTheDefaultOutput()
    {
        SoundServer server;
        QVERIFY2(server.failure().isEmpty(), qPrintable(server.failure()));
        Modules::setFolder(QStringLiteral(TARVO_MODULES_DIR));
        {
            // The inner scope destroys the output before the last check, so the stream count can
            // fall to zero.
            const std::unique_ptr<SoundOutput> output = SoundOutput::open(48000);
            QVERIFY(output);
            QCOMPARE(server.streams(), 1);
            const QByteArray samples = tone(48000);
            qsizetype written = 0;
            // The output takes what it has room for and plays it on.
            QTRY_VERIFY_WITH_TIMEOUT(
                [&] {
                    // Never writes past the tone's end; once all of it is written, room is zero
                    // and only processed() is polled.
                    const qsizetype room = std::min(output->room(), samples.size() - written);
                    if (room > 0) {
                        output->write(samples.mid(written, room));
                        written += room;
                    }
                    // The lambda runs again until this is true or 10000 ms pass.
                    return output->processed() > 100000;
                }(),
                10000);
            QVERIFY(written > 0);
        }
        // Retried, since the server may see the stream close some time after the output is
        // destroyed.
        QTRY_COMPARE(server.streams(), 0);
    }
};

QTEST_MAIN(TestSoundOutput)
#include "tst_soundoutput.moc"
