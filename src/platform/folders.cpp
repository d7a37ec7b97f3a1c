/*
 * Answers the user's folders from Qt's standard paths and the executable's location. The resources
 * folder comes from a set replacement, else the build tree, else the install layout, in that
 * order.
 */
#include "platform/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace Folders {

QString desktopFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

QString documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString preferencesFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString applicationFolder()
{
    return QCoreApplication::applicationDirPath();
}

namespace {

QString &resourcesReplacement()
{
    static QString folder;
    return folder;
}

} // namespace

QString resourcesFolder()
{
    if (!resourcesReplacement().isEmpty())
        return resourcesReplacement();
    const QDir appDir(applicationFolder());
    // A resources folder beside the executable marks a build tree. Otherwise the installed folder
    // is found relative to the executable's parent folder, so the lookup follows the install
    // prefix wherever it lies.
    if (appDir.exists(QStringLiteral("resources")))
        return appDir.filePath(QStringLiteral("resources"));
    return QDir::cleanPath(
        appDir.filePath(QStringLiteral("../") + QStringLiteral(TARVO_RESOURCES_INSTALL_DIR)));
}

void setResourcesFolder(const QString &folder)
{
    resourcesReplacement() = folder;
}

} // namespace Folders
