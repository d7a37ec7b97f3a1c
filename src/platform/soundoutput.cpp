#include "platform/soundoutput.h"

#include "platform/debuglog.h"
#include "platform/folders.h"

#include <QDir>
#include <QFile>
#include <dlfcn.h>

namespace {

QString &folderReplacement()
{
    static QString folder;
    return folder;
}

// The module stays loaded for the rest of the process once it loads; a
// failed load is tried again at the next open.
SoundOutput::Opener opener()
{
    static SoundOutput::Opener loaded = nullptr;
    if (loaded)
        return loaded;
    const QString path = QDir(SoundOutput::moduleFolder()).filePath(SoundOutput::modulename);
    void *module = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        DebugLog::write(QStringLiteral("Sound unavailable: ") + QString::fromLocal8Bit(dlerror()));
        return nullptr;
    }
    loaded = reinterpret_cast<SoundOutput::Opener>(dlsym(module, SoundOutput::openername));
    if (!loaded)
        DebugLog::write(QStringLiteral("Sound unavailable: no opener in ") + path);
    return loaded;
}

} // namespace

std::unique_ptr<SoundOutput> SoundOutput::open(int samplerate)
{
    const Opener open = opener();
    return std::unique_ptr<SoundOutput>(open ? open(samplerate) : nullptr);
}

QString SoundOutput::moduleFolder()
{
    if (!folderReplacement().isEmpty())
        return folderReplacement();
    const QDir appDir(Folders::applicationFolder());
    if (appDir.exists(QLatin1String(modulename)))
        return appDir.path();
    return QDir::cleanPath(
        appDir.filePath(QStringLiteral("../") + QStringLiteral(TARVO_MODULES_INSTALL_DIR)));
}

void SoundOutput::setModuleFolder(const QString &folder)
{
    folderReplacement() = folder;
}
