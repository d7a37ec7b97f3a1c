/*
 * Tests OpenVovuRudir, which reads a text or RTF file into an ImportedText holding either plain
 * text or an error message. The kind is judged from the content, not the name. Line ends become
 * \n, and byte order marks and object replacement characters are dropped. Text without a marker
 * that is not valid UTF-8 is read as Windows-1252, RTF keeps only its text, and the file is left
 * as it was. Errors name only the file's last path part, with a reason.
 */
#include "platform/openvovurudir.h"

#include "support/testfiles.h"

#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

class TestOpenVovuRudir : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void readsFile_data();
    void readsFile();
    void leavesFileUnchanged();
    void unreadable_data();
    void unreadable();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// QTest runs init before every test function and every data row, so each row gets a new empty
// folder. unreadable relies on this to create its pipe and folder afresh.
void TestOpenVovuRudir::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestOpenVovuRudir::readsFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("UTF-8 text with CRLF")
        << u"story.txt"_s << QByteArray("\xEF\xBB\xBFOne\r\nTwo \xC3\xA9\r\n")
        << u"One\nTwo \u00E9\n"_s;
    // 0xE9 alone is not valid UTF-8, so it is read as the Windows-1252 é, and the lone CR becomes
    // \n.
    QTest::newRow("Windows-1252 text with CR")
        << u"old.text"_s << QByteArray("caf\xE9\rbar") << u"caf\u00E9\nbar"_s;
    // A UTF-32 little-endian byte order mark starts the data. Each character takes 4 bytes, so the
    // explicit length 20 keeps the zero bytes.
    QTest::newRow("UTF-32 text") << u"wide.txt"_s
                                 << QByteArray("\xFF\xFE\0\0O\0\0\0k\0\0\0\r\0\0\0\n\0\0\0", 20)
                                 << u"Ok\n"_s;
    // Font and colour tables and formatting are dropped; \par gives a newline and \'e9 gives é.
    QTest::newRow("RTF")
        << u"story.rtf"_s
        << QByteArray(
               "{\\rtf1\\ansi{\\fonttbl{\\f0 Times;}}{\\colortbl;\\red255\\green0\\blue0;}\r\n"
               "\\f0\\b Bold\\b0  and \\cf1 red\\cf0\\par\r\nnext\\'e9\\par\r\n}")
        << u"Bold and red\nnext\u00E9\n"_s;
    QTest::newRow("RTF whatever the name")
        << u"notes.txt"_s << QByteArray("{\\rtf1 a\\par b}") << u"a\nb"_s;
    QTest::newRow("text named .rtf")
        << u"plain.rtf"_s << QByteArray("just {text}\n") << u"just {text}\n"_s;
    QTest::newRow("script file as text")
        << u"show.tsc"_s << QByteArray("<tarvoscript/>\n") << u"<tarvoscript/>\n"_s;
    QTest::newRow("empty file") << u"empty.txt"_s << QByteArray() << QString();
    QTest::newRow("object characters dropped from text") << u"objects.txt"_s
                                                         << QByteArray("a\xEF\xBF\xBC"
                                                                       "b")
                                                         << u"ab"_s;
    QTest::newRow("object characters dropped from RTF")
        << u"objects.rtf"_s << QByteArray("{\\rtf1 a\\u-4?b}") << u"ab"_s;
}

void TestOpenVovuRudir::readsFile()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    const QString path = m_dir->filePath(name);
    TestFiles::write(path, bytes);

    const ImportedText result = OpenVovuRudir(path);
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.text, text);
}

void TestOpenVovuRudir::leavesFileUnchanged()
{
    const QString path = m_dir->filePath(u"keep.rtf"_s);
    const QByteArray bytes("{\\rtf1 Keep\\par}\r\n");
    TestFiles::write(path, bytes);
    // The modification time must not change, so the file is not even rewritten with the same
    // bytes.
    const QDateTime modified = QFileInfo(path).lastModified();

    QVERIFY(OpenVovuRudir(path).ok());
    QCOMPARE(TestFiles::read(path), bytes);
    QCOMPARE(QFileInfo(path).lastModified(), modified);
}

void TestOpenVovuRudir::unreadable_data()
{
    QTest::addColumn<QString>("relativePath");
    QTest::addColumn<QString>("error");

    QTest::newRow("missing")
        << u"missing.txt"_s
        << u"The file \"missing.txt\" could not be read. No such file or directory."_s;
    // file.txt is a regular file, so a path below it fails with the ENOTDIR message.
    QTest::newRow("below a regular file")
        << u"file.txt/inner.txt"_s
        << u"The file \"inner.txt\" could not be read. Not a directory."_s;
    QTest::newRow("folder") << u"folder.rtf"_s
                            << u"The file \"folder.rtf\" could not be read. It is a folder."_s;
    QTest::newRow("binary")
        << u"picture.txt"_s
        << u"The file \"picture.txt\" could not be read. It is neither plain text nor RTF."_s;
    QTest::newRow("pipe")
        << u"pipe.txt"_s << u"The file \"pipe.txt\" could not be read. It is not a regular file."_s;
}

void TestOpenVovuRudir::unreadable()
{
    QFETCH(QString, relativePath);
    QFETCH(QString, error);
    TestFiles::write(m_dir->filePath(u"file.txt"_s), "text");
    QVERIFY(QDir(m_dir->path()).mkdir(u"folder.rtf"_s));
    TestFiles::write(m_dir->filePath(u"picture.txt"_s),
                     QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    // The fresh folder from init is what lets mkfifo succeed for every row.
    QCOMPARE(::mkfifo(QFile::encodeName(m_dir->filePath(u"pipe.txt"_s)).constData(), 0600), 0);

    // The message names only the last part of the path, never the folder.
    const ImportedText result = OpenVovuRudir(m_dir->filePath(relativePath));
    QVERIFY(!result.ok());
    QCOMPARE(result.error, error);
    // On failure the text is empty.
    QVERIFY(result.text.isEmpty());
}

QTEST_GUILESS_MAIN(TestOpenVovuRudir)
#include "tst_openvovurudir.moc"
