/*
 * Checks that a MIME type stored as a user extended attribute reads back. A missing file is
 * refused with false and reads back an empty type.
 */
#include "platform/filemeta.h"
#include "support/testfiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class TestFileMeta : public QObject
{
    Q_OBJECT
private slots:
    void setsMimeTypeWhereSupported();
    void missingFileIsQuietlyRefused();
};

void TestFileMeta::setsMimeTypeWhereSupported()
{
    // The build tree is on a real disk; /tmp may be a file system without user attributes.
    QTemporaryDir dir(TestFiles::outputDir() + "/xattr-XXXXXX");
    const QString path = QDir(dir.path()).filePath("a.tsc");
    TestFiles::write(path, "<x/>");
    // False here means the file system would not keep the attribute, so the test is skipped rather
    // than failed.
    if (!FileMeta::setMimeType(path, "application/x-tarvoscript"))
        QSKIP("this file system keeps no user extended attributes");
    QCOMPARE(FileMeta::mimeType(path), QString("application/x-tarvoscript"));
}

void TestFileMeta::missingFileIsQuietlyRefused()
{
    QVERIFY(!FileMeta::setMimeType("/no/such/file.tsc", "application/x-tarvoscript"));
    // A file that cannot be read gives an empty string.
    QCOMPARE(FileMeta::mimeType("/no/such/file.tsc"), QString());
}

QTEST_GUILESS_MAIN(TestFileMeta)
#include "tst_filemeta.moc"
