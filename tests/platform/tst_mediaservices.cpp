#include "platform/mediaservices.h"

#include <QTest>

class TestMediaServices : public QObject
{
    Q_OBJECT
private slots:
    // The machine the tests run on has FFmpeg installed with its usual demuxers.
    void movieLibrariesArePresent()
    {
        QVERIFY(MediaServices::movieDecodersPresent());
        QVERIFY(MediaServices::QuickTimePresentMBS());
    }

    // A check put in place answers for the libraries until it is taken away.
    void startupCheckCanBeReplaced()
    {
        MediaServices::setPresenceCheck([] { return false; });
        QVERIFY(!MediaServices::QuickTimePresentMBS());
        QVERIFY(MediaServices::movieDecodersPresent());
        MediaServices::setPresenceCheck({});
        QVERIFY(MediaServices::QuickTimePresentMBS());
    }
};

QTEST_GUILESS_MAIN(TestMediaServices)
#include "tst_mediaservices.moc"
