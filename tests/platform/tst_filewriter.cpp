/*
 * Tests FileWriter::replace, which swaps a file's whole content and reports a Result: ok(), a
 * failure kind (Create, Write or NotAFile), the errno value and the system's message for it. The
 * tests check that the file's mode and symbolic links survive and that pipes and folders are left
 * untouched. They also check that a failed write keeps the old content and leaves no temporary
 * file. Finally, a later save clears what a killed save left, while sparing a locked file and one
 * with another ending.
 */
#include "platform/filewriter.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

class TestFileWriter : public QObject
{
    Q_OBJECT

private slots:
    void replacesTheWholeFileKeepingItsMode()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.tsc");
        // The old content is longer than the new, so any leftover tail would show in the
        // comparison.
        TestFiles::write(path, "a much longer old content");
        ::chmod(QFile::encodeName(path).constData(), 0640);
        QVERIFY(FileWriter::replace(path, "new").ok());
        QCOMPARE(TestFiles::read(path), QByteArray("new"));
        // The 0x7777 mask keeps only the permission flags. With the file owned by the test's user,
        // 0640 reads as read and write for owner and user, and read for group.
        QCOMPARE(QFileInfo(path).permissions() & 0x7777,
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                     QFileDevice::WriteUser | QFileDevice::ReadGroup);
        // Only a.tsc remains, so no temporary file was left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList("a.tsc"));
    }

    void aLinkKeepsPointingAtTheNewContent()
    {
        QTemporaryDir dir;
        const QString real = dir.filePath("real.tsc");
        TestFiles::write(real, "old");
        QVERIFY(QFile::link(real, dir.filePath("link.tsc")));
        // Writing through the link changes the file it points at, and the link itself stays a link
        // rather than becoming a regular file.
        QVERIFY(FileWriter::replace(dir.filePath("link.tsc"), "new").ok());
        QCOMPARE(TestFiles::read(real), QByteArray("new"));
        QVERIFY(QFileInfo(dir.filePath("link.tsc")).isSymLink());
    }

    void refusesWhatIsNoRegularFile_data()
    {
        QTest::addColumn<bool>("pipe"); // else a folder
        QTest::addColumn<bool>("link");
        QTest::newRow("pipe") << true << false;
        QTest::newRow("link to a pipe") << true << true;
        QTest::newRow("folder") << false << false;
        QTest::newRow("link to a folder") << false << true;
    }

    // A device, a pipe or a folder, also at the end of a link, is left as it
    // is, and the failure names it: a rename would put a regular file there.
    void refusesWhatIsNoRegularFile()
    {
        QFETCH(bool, pipe);
        QFETCH(bool, link);
        QTemporaryDir dir;
        const QString target = dir.filePath("target");
        const QByteArray name = QFile::encodeName(target);
        // The target is made a named pipe or a folder, and a link to it is added when the row
        // asks.
        QVERIFY(pipe ? ::mkfifo(name.constData(), 0600) == 0 : QDir().mkdir(target));
        const QString path = link ? dir.filePath("link.tsc") : target;
        if (link)
            QVERIFY(QFile::link(target, path));

        const FileWriter::Result result = FileWriter::replace(path, "new");
        QCOMPARE(result.failure, FileWriter::Result::NotAFile);
        // The reason names the resolved target, so a path given through a link is reported as the
        // file it leads to.
        QVERIFY2(result.reason.startsWith(QFileInfo(target).canonicalFilePath() +
                                          QStringLiteral(" is not a regular file")),
                 qPrintable(result.reason));
        struct stat info {
        };
        // lstat on the target shows it kept its kind, so nothing was renamed over it.
        QCOMPARE(::lstat(name.constData(), &info), 0);
        QVERIFY(pipe ? S_ISFIFO(info.st_mode) : S_ISDIR(info.st_mode));
        QCOMPARE(QFileInfo(path).isSymLink(), link);
        const QStringList left =
            QDir(dir.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        // No entry with tarvo-save in its name, the marker the temporary files carry, may be left
        // behind.
        QCOMPARE(left.filter(QStringLiteral("tarvo-save")), QStringList());
    }

    void failuresCarryTheSystemsReason_data()
    {
        QTest::addColumn<QString>("below");
        QTest::addColumn<QString>("reason");
        // Both rows fail at the Create step. A folder that does not exist gives ENOENT; a path
        // through a regular file gives ENOTDIR. The reasons are the system's messages for those
        // codes.
        QTest::newRow("missing folder") << "missing/x.tsc"
                                        << "No such file or directory";
        QTest::newRow("below a file") << "file/x.tsc"
                                      << "Not a directory";
    }

    void failuresCarryTheSystemsReason()
    {
        QFETCH(QString, below);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        TestFiles::write(dir.filePath("file"), "x");
        const FileWriter::Result result = FileWriter::replace(dir.filePath(below), "new");
        QCOMPARE(result.failure, FileWriter::Result::Create);
        QCOMPARE(result.reason, reason);
        QVERIFY(result.error != 0);
    }

    void aFailedWriteLeavesTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.tsc");
        TestFiles::write(path, "old");
        // SIGXFSZ is ignored, so going past the file size limit makes the write fail with EFBIG
        // instead of killing the process.
        const auto oldhandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit drops, to 100 bytes. The 5000-byte write therefore fails, while the
        // hard limit stays so the old limit can be set back.
        const rlimit small{100, limit.rlim_max};
        setrlimit(RLIMIT_FSIZE, &small);
        const FileWriter::Result result = FileWriter::replace(path, QByteArray(5000, 'x'));
        // Limit and handler are restored before any comparison, since a failed QCOMPARE returns
        // from the function and would leave them in place.
        setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, oldhandler);
        QCOMPARE(result.failure, FileWriter::Result::Write);
        QCOMPARE(result.error, EFBIG);
        QCOMPARE(result.reason, QString("File too large"));
        // The old content is intact, and the temporary file was removed.
        QCOMPARE(TestFiles::read(path), QByteArray("old"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList("a.tsc"));
    }

    // A save killed before it finished leaves its temporary file; the next
    // save removes it, but not one that a save under way holds, nor other files.
    void theNextSaveRemovesWhatAKilledOneLeft()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.tsc");
        TestFiles::write(path, "old");
        // The child keeps the default SIGXFSZ action, so writing past 100 bytes kills it in the
        // middle of the save.
        const pid_t child = ::fork();
        if (child == 0) {
            // Killed by the file size limit in the middle of writing.
            const rlimit nocore{0, 0};
            // A zero core limit keeps the killed child from writing a core file.
            setrlimit(RLIMIT_CORE, &nocore);
            const rlimit small{100, 100};
            setrlimit(RLIMIT_FSIZE, &small);
            FileWriter::replace(path, QByteArray(5000, 'x'));
            ::_exit(0);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status));
        // Two files are left: a.tsc and the temporary file of the killed save.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);

        const QString busy = dir.filePath(".a.tsc.tarvo-save-BUSY00");
        TestFiles::write(busy, "being written");
        // An exclusive flock on this separate open file stands for a save under way; replace must
        // see the lock and keep the file.
        const int fd = ::open(QFile::encodeName(busy).constData(), O_RDONLY);
        QVERIFY(::flock(fd, LOCK_EX) == 0);
        // This file has the same prefix but another ending, and replace must keep it too.
        TestFiles::write(dir.filePath(".a.tsc.tarvo-save-mine"), "someone else's");
        QVERIFY(FileWriter::replace(path, "new").ok());
        ::close(fd);
        QCOMPARE(TestFiles::read(path), QByteArray("new"));
        // Sorted by name, the busy file and the other one stay, while the killed save's file is
        // gone.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 QStringList({".a.tsc.tarvo-save-BUSY00", ".a.tsc.tarvo-save-mine", "a.tsc"}));
    }
};

QTEST_GUILESS_MAIN(TestFileWriter)
#include "tst_filewriter.moc"
