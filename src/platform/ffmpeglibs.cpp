/*
 * Loads the FFmpeg shared libraries by their versioned names, each after those it needs, and
 * resolves every function that TARVO_FFMPEG_FUNCTIONS lists into one static table. This happens on
 * the first call to get, and only once. A missing library or function logs one line, and get then
 * returns null for the rest of the process. installed only looks for the library files in the
 * dynamic linker's folders, without loading anything.
 */
#include "platform/ffmpeglibs.h"

#include "platform/debuglog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <dlfcn.h>

extern "C" {
#include <libavcodec/version.h>
#include <libavformat/version.h>
#include <libavutil/version.h>
#include <libswresample/version.h>
#include <libswscale/version.h>
}

namespace ffmpeglibs {

namespace {

// In loading order: each library after those it needs.
enum Library { avutil, swresample, avcodec, avformat, swscale, librarycount };

// The major numbers come from the headers built against, so only libraries of those major versions
// are loaded.
const char *const sonames[librarycount] = {
    "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR),
    "libswresample.so." AV_STRINGIFY(LIBSWRESAMPLE_VERSION_MAJOR),
    "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
    "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
    "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR),
};

// The libraries stay loaded for the rest of the process.
const Functions *load()
{
    void *handles[librarycount];
    for (int i = 0; i < librarycount; ++i) {
        // RTLD_NOW resolves each library's own symbols at load, so a broken library fails here
        // rather than at a later call; RTLD_LOCAL keeps its symbols out of the global namespace.
        handles[i] = dlopen(sonames[i], RTLD_NOW | RTLD_LOCAL);
        if (!handles[i]) {
            DebugLog::write(QStringLiteral("Movies unavailable: ") +
                            QString::fromLocal8Bit(dlerror()));
            return nullptr;
        }
    }
    // Static, so the returned pointer stays valid for the process; it is filled only once, since
    // get calls load only once.
    static Functions functions;
// For each listed function, looks the name up in its library and casts it to the member's type;
// the first name not found logs and gives up.
#define TARVO_FFMPEG_LOAD(library, name)                                                           \
    functions.name = reinterpret_cast<decltype(functions.name)>(dlsym(handles[library], #name));   \
    if (!functions.name) {                                                                         \
        DebugLog::write(QStringLiteral("Movies unavailable: no " #name " in ") +                   \
                        QLatin1String(sonames[library]));                                          \
        return nullptr;                                                                            \
    }
    TARVO_FFMPEG_FUNCTIONS(TARVO_FFMPEG_LOAD)
#undef TARVO_FFMPEG_LOAD
    // Files that are no movie are an answer here, not news for the terminal.
    functions.av_log_set_level(AV_LOG_FATAL);
    return &functions;
}

// The folders the dynamic linker searches: LD_LIBRARY_PATH, those its
// configuration names, and the system's own.
QStringList linkerfolders()
{
    QStringList folders = QString::fromLocal8Bit(qgetenv("LD_LIBRARY_PATH"))
                              .split(QLatin1Char(':'), Qt::SkipEmptyParts);
    QStringList configs{QStringLiteral("/etc/ld.so.conf")};
    // Matched by hand: a name filter would compile a regular expression, and
    // this runs at start-up.
    for (const QFileInfo &config :
         QDir(QStringLiteral("/etc/ld.so.conf.d")).entryInfoList(QDir::Files))
        if (config.fileName().endsWith(QLatin1String(".conf")))
            configs.append(config.filePath());
    for (const QString &config : std::as_const(configs)) {
        QFile file(config);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        while (!file.atEnd()) {
            // Only lines naming an absolute folder are kept. Include lines and comments are not
            // followed; the conf.d files gathered above are read directly instead.
            const QString line = QString::fromLocal8Bit(file.readLine()).trimmed();
            if (line.startsWith(QLatin1Char('/')))
                folders.append(line);
        }
    }
    // The system folders come last, after those the environment and configuration name.
    folders << QStringLiteral("/lib") << QStringLiteral("/usr/lib");
    return folders;
}

} // namespace

const Functions *get()
{
    // The static is initialised once, even with several threads, so a failed load is remembered,
    // not retried.
    static const Functions *const loaded = load();
    return loaded;
}

bool installed()
{
    const QStringList folders = linkerfolders();
    // Every library must be found in some folder. A true answer says the files exist, not that get
    // will load them.
    for (const char *soname : sonames) {
        const auto found = [&](const QString &folder) {
            return QFileInfo::exists(folder + QLatin1Char('/') + QLatin1String(soname));
        };
        if (std::none_of(folders.cbegin(), folders.cend(), found))
            return false;
    }
    return true;
}

} // namespace ffmpeglibs
