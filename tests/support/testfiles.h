#pragma once

#include <QByteArray>
#include <QString>

namespace TestFiles {

QByteArray read(const QString &path);
void write(const QString &path, const QByteArray &bytes);
// A folder below the build tree where tests leave pictures and PDFs to look at.
QString outputDir();

} // namespace TestFiles
