#pragma once

#include <QFileInfo>
#include <QString>
#include <QStringList>

// The file the user picks for an event's movie or picture; an empty
// QFileInfo when the user cancels, the file is gone, or a script could not
// keep its name (the user is told why).
QFileInfo choosemediafile(const QString &title, const QString &folder, const QStringList &filters);

// Tells the user that the chosen file cannot be used, and why.
void refusemediafile(const QFileInfo &file, const QString &why);
