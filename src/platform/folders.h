#pragma once

#include <QString>

// The user's special folders as absolute paths. An empty path stands for "no
// folder" wherever the program keeps a folder.
namespace Folders {

QString desktopFolder();
QString documentsFolder();
// Where preference files live: $XDG_CONFIG_HOME, by default ~/.config.
QString preferencesFolder();
// The folder that holds the application's executable.
QString applicationFolder();
// The picture files the program reads: beside the executable in a build tree,
// under the install prefix's share folder when installed.
QString resourcesFolder();
// Puts another folder in place of the resources folder (tests bring their own
// pictures); an empty path brings back the one above.
void setResourcesFolder(const QString &folder);

} // namespace Folders
