#include "platform/mvhdreader.h"
#include "platform/userfile.h"
#include "support/specialfiles.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// Reading a file the user named: regular files only, never waiting.
class TestUserFile : public QObject
{
    Q_OBJECT
private slots:
    void readsRegularFile();
    void refusesWhatIsNoFileToRead_data() { SpecialFiles::addRows(); }
    void refusesWhatIsNoFileToRead();
    void refusesFolder();
    void largerThanTheLimitIsRefused();
    void moreThanItsSizeSaysIsReadWhole();
    void stampTellsAnotherSave();

private:
    QTemporaryDir m_dir;
};

void TestUserFile::readsRegularFile()
{
    const QString path = m_dir.filePath("story.txt");
    TestFiles::write(path, "Good evening");
    const UserFile::Read file = UserFile::read(path, 100);
    QVERIFY2(file.ok(), qPrintable(file.error));
    QCOMPARE(file.bytes, QByteArray("Good evening"));
    QCOMPARE(file.size, 12);
    QCOMPARE(file.stamp, UserFile::stamp(path));
    const UserFile::Read missing = UserFile::read(m_dir.filePath("none.txt"), 100);
    QVERIFY(!missing.ok() && !missing.refused);
    QCOMPARE(missing.error, QString("No such file or directory"));
}

// Each kind once for the helper and once for the movie header reader, which
// reads a path of its own.
void TestUserFile::refusesWhatIsNoFileToRead()
{
    QFETCH(QString, kind);
    const QString path = m_dir.path() + "/special.tsc";
    QFile::remove(path);
    if (!SpecialFiles::make(kind, path))
        QSKIP("this system cannot make such a file");
    const PipeWaker waker(path);
    const UserFile::Read file = UserFile::read(path, 64 * 1024 * 1024);
    QVERIFY(!file.ok());
    QVERIFY(file.refused);
    QVERIFY2(file.error.contains(SpecialFiles::reason(kind)), qPrintable(file.error));
    QVERIFY(file.bytes.isEmpty());
    if (kind != "sparse")
        QVERIFY(!MvhdReader::read(path).found);
    QVERIFY(!waker.woke());
}

void TestUserFile::refusesFolder()
{
    const UserFile::Read file = UserFile::read(m_dir.path(), UserFile::anySize);
    QVERIFY(file.refused);
    QCOMPARE(file.error, QString("It is a folder"));
}

void TestUserFile::largerThanTheLimitIsRefused()
{
    const QString path = m_dir.filePath("long.txt");
    TestFiles::write(path, QByteArray(3000, 'x'));
    const UserFile::Read file = UserFile::read(path, 2048);
    QVERIFY(file.refused);
    QCOMPARE(file.size, 3000);
    QCOMPARE(file.error, QString("It is 2.9 kB, larger than the 2.0 kB it may be"));
    QVERIFY(UserFile::read(path, 3000).ok());
}

// A file whose size says less than it holds, as one that grows while it is
// read does: what it holds is read, up to the limit.
void TestUserFile::moreThanItsSizeSaysIsReadWhole()
{
    const QString path = QStringLiteral("/proc/self/status"); // size 0, text in it
    if (!QFileInfo(path).isFile() || QFileInfo(path).size() != 0)
        QSKIP("this system has no such file");
    const UserFile::Read file = UserFile::read(path, 1024 * 1024);
    QVERIFY2(file.ok(), qPrintable(file.error));
    QVERIFY(file.bytes.startsWith("Name:"));
    QVERIFY(file.bytes.endsWith('\n'));
    const UserFile::Read limited = UserFile::read(path, 16);
    QVERIFY(limited.refused);
    QVERIFY(limited.bytes.isEmpty());
}

void TestUserFile::stampTellsAnotherSave()
{
    const QString path = m_dir.filePath("script.tsc");
    TestFiles::write(path, "one");
    const UserFile::Stamp first = UserFile::stamp(path);
    QVERIFY(!first.isNull());
    QCOMPARE(UserFile::stamp(path), first);
    // Another program saving the way most do: a new file renamed over it.
    TestFiles::write(path + ".new", "two");
    QVERIFY(::rename(QFile::encodeName(path + ".new"), QFile::encodeName(path)) == 0);
    QVERIFY(UserFile::stamp(path) != first);
    QVERIFY(UserFile::stamp(m_dir.filePath("gone.tsc")).isNull());
}

QTEST_GUILESS_MAIN(TestUserFile)
#include "tst_userfile.moc"
