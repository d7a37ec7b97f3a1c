#include "platform/mediaservices.h"

#include <QTest>

class TestMediaServices : public QObject
{
    Q_OBJECT
private slots:
    // The machine the tests run on has FFmpeg installed with its usual demuxers.
    void movieLibrariesArePresent() { QVERIFY(MediaServices::QuickTimePresentMBS()); }
};

QTEST_GUILESS_MAIN(TestMediaServices)
#include "tst_mediaservices.moc"
