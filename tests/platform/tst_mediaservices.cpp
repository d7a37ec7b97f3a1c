#include "platform/mediaservices.h"

#include <QTest>
#include <dlfcn.h>

extern "C" {
#include <libavcodec/version.h>
#include <libavformat/version.h>
}

namespace {

bool loaded(const char *soname)
{
    void *handle = dlopen(soname, RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle;
}

const char *const avformat = "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR);
const char *const avcodec = "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR);

} // namespace

class TestMediaServices : public QObject
{
    Q_OBJECT
private slots:
    // Start-up asks whether the libraries are there without loading them;
    // the first movie loads them.
    void startupCheckLoadsNoMovieLibraries()
    {
        QVERIFY(MediaServices::movieLibrariesInstalled());
        QVERIFY(MediaServices::QuickTimePresentMBS());
        QVERIFY(!loaded(avformat));
        QVERIFY(!loaded(avcodec));
        QVERIFY(MediaServices::movieDecodersPresent());
        QVERIFY(loaded(avformat));
    }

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
