/*
 * Loads optional modules with dlopen from a replacement folder, the build tree or the install
 * layout, keeping each handle by module name and looking functions up in it, with failures written
 * to the debug log.
 */
#include "platform/modules.h"

#include "platform/debuglog.h"
#include "platform/folders.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <dlfcn.h>

namespace {

QString &folderReplacement()
{
    static QString folder;
    return folder;
}

QString pathOf(const QString &module)
{
    if (!folderReplacement().isEmpty())
        return QDir(folderReplacement()).filePath(module);
    const QDir appDir(Folders::applicationFolder());
    if (appDir.exists(module))
        return appDir.filePath(module);
    return QDir::cleanPath(appDir.filePath(
        QStringLiteral("../") + QStringLiteral(TARVO_MODULES_INSTALL_DIR) + '/' + module));
}

} // namespace

void *Modules::symbol(const char *module, const char *function, const QString &feature)
{
    static QHash<QByteArray, void *> loaded;
    // The map entry is filled in place, so a handle that loads stays kept; a failed load leaves
    // null there, which the next call tries again.
    void *&handle = loaded[module];
    if (!handle) {
        const QString path = pathOf(QLatin1String(module));
        // RTLD_NOW resolves every symbol at load, so a module with a missing dependency fails here
        // rather than at its first call; RTLD_LOCAL keeps its symbols out of later lookups by
        // other modules.
        handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            DebugLog::write(feature + QStringLiteral(" unavailable: ") +
                            QString::fromLocal8Bit(dlerror()));
            return nullptr;
        }
    }
    void *found = dlsym(handle, function);
    if (!found)
        DebugLog::write(feature + QStringLiteral(" unavailable: no %1 in %2")
                                      .arg(QLatin1String(function), QLatin1String(module)));
    return found;
}

void Modules::setFolder(const QString &folder)
{
    folderReplacement() = folder;
}
