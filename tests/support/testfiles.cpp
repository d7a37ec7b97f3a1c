/*
 * File helpers for tests: read gives empty bytes when the file cannot be opened, write does
 * nothing then, and outputDir makes its folder before it returns it.
 */
#include "support/testfiles.h"

#include <QDir>
#include <QFile>

namespace TestFiles {

QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

QString outputDir()
{
    const QString dir = QStringLiteral(TARVO_TEST_OUTPUT_DIR);
    QDir().mkpath(dir);
    return dir;
}

} // namespace TestFiles
