#include "script/scriptdocument.h"
#include "script/timing.h"
#include "script/videotally.h"

#include <QRandomGenerator>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QtTest>

namespace {

QString clip(int seconds)
{
    return QStringLiteral("<tarvoobj><tarvoobj><type>SOT</type><clip><seconds>%1</seconds></clip>"
                          "</tarvoobj></tarvoobj>")
        .arg(seconds);
}

// A tag with the record given, at the cursor, as an insert puts it there.
VovuRudirObject puttag(ScriptDocument &document, QTextCursor &cursor, const QString &record)
{
    QImage picture(20, 20, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    VovuRudirObject tag = document.InsertObject(cursor, picture);
    tag.setAttribute(record);
    return tag;
}

// The video time of the tags in the text, every one read.
qint64 recounted(const ScriptDocument &document)
{
    return timing::videoseconds(timing::tagrecords(document));
}

} // namespace

// The video time follows every edit at the cost of the tags the edit moved.
class TestVideoTally : public QObject
{
    Q_OBJECT
private slots:
    void followsEdits_data();
    void followsEdits();
    void editElsewhereReadsNoTagAgain();
    void countedFromTheFileOrReadAgain();
    void randomEditsKeepTheSum();
};

void TestVideoTally::followsEdits_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<qint64>("seconds");
    // The script: "ab" 10 "cd" 20 "ef" 40, tags at 2, 5 and 8.
    QTest::newRow("delete a tag") << "delete 5 1" << qint64(50);
    QTest::newRow("delete text and two tags") << "delete 1 6" << qint64(40);
    QTest::newRow("delete everything") << "delete 0 9" << qint64(0);
    QTest::newRow("undo a delete") << "delete 1 6,undo" << qint64(70);
    QTest::newRow("redo a delete") << "delete 1 6,undo,redo" << qint64(40);
    QTest::newRow("bold across tags") << "bold 0 9" << qint64(70);
    QTest::newRow("insert a tag") << "tag 0 5" << qint64(75);
    QTest::newRow("insert, then undo") << "tag 9 5,undo" << qint64(70);
    QTest::newRow("type between tags") << "type 3 xyz" << qint64(70);
    QTest::newRow("record changed") << "record 1 25" << qint64(75);
    QTest::newRow("record changed, undo") << "record 1 25,undo" << qint64(70);
    QTest::newRow("move a tag by cut and paste") << "move 2 1 9" << qint64(70);
}

void TestVideoTally::followsEdits()
{
    QFETCH(QString, edit);
    QFETCH(qint64, seconds);
    ScriptDocument document;
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("ab"));
    puttag(document, cursor, clip(10));
    cursor.insertText(QStringLiteral("cd"));
    puttag(document, cursor, clip(20));
    cursor.insertText(QStringLiteral("ef"));
    puttag(document, cursor, clip(40));
    VideoTally tally(&document);
    connect(
        &document, &QTextDocument::contentsChange, this,
        [&tally](int position, int removed, int added) { tally.edited(position, removed, added); });
    connect(&document, &ScriptDocument::recordChanged, this,
            [&tally](const VovuRudirObject &tag) { tally.rereadTag(tag); });
    QCOMPARE(tally.seconds(), qint64(70));

    for (const QString &step : edit.split(QLatin1Char(','))) {
        const QStringList words = step.split(QLatin1Char(' '));
        const auto number = [&words](int i) { return words.value(i).toInt(); };
        QTextCursor at(&document);
        at.setPosition(number(1));
        if (words.first() == QLatin1String("delete") || words.first() == QLatin1String("bold") ||
            words.first() == QLatin1String("move"))
            at.setPosition(number(1) + number(2), QTextCursor::KeepAnchor);
        if (words.first() == QLatin1String("delete")) {
            at.removeSelectedText();
        } else if (words.first() == QLatin1String("bold")) {
            QTextCharFormat bold;
            bold.setFontWeight(QFont::Bold);
            at.mergeCharFormat(bold);
        } else if (words.first() == QLatin1String("tag")) {
            puttag(document, at, clip(number(2)));
        } else if (words.first() == QLatin1String("type")) {
            at.insertText(words.value(2));
        } else if (words.first() == QLatin1String("record")) {
            document.setRecord(document.GetObject(number(1)), clip(number(2)));
        } else if (words.first() == QLatin1String("move")) {
            const QTextDocumentFragment cut = at.selection();
            at.removeSelectedText();
            at.setPosition(number(3) - number(2));
            at.insertFragment(cut);
        } else if (words.first() == QLatin1String("undo")) {
            document.undo();
        } else if (words.first() == QLatin1String("redo")) {
            document.redo();
        }
        QCOMPARE(tally.seconds(), recounted(document));
    }
    QCOMPARE(tally.seconds(), seconds);
}

// Typing and deleting text beside tags reads none of them: a record changed
// without the document's signal still counts as it was.
void TestVideoTally::editElsewhereReadsNoTagAgain()
{
    ScriptDocument document;
    QTextCursor cursor(&document);
    VovuRudirObject tag = puttag(document, cursor, clip(10));
    cursor.insertText(QStringLiteral("words"));
    VideoTally tally(&document);
    QCOMPARE(tally.seconds(), qint64(10));
    tag.setAttribute(clip(99));
    QTextCursor at(&document);
    at.setPosition(3);
    at.insertText(QStringLiteral("more "));
    QVERIFY(!tally.edited(3, 0, 5));
    at.setPosition(3);
    at.setPosition(5, QTextCursor::KeepAnchor);
    at.removeSelectedText();
    QVERIFY(!tally.edited(3, 2, 0));
    QCOMPARE(tally.seconds(), qint64(10));
    tally.rereadTag(tag);
    QCOMPARE(tally.seconds(), qint64(99));
}

void TestVideoTally::countedFromTheFileOrReadAgain()
{
    ScriptDocument document;
    QTextCursor cursor(&document);
    puttag(document, cursor, clip(10));
    puttag(document, cursor, clip(20));
    VideoTally tally(&document);
    // The figures a file's tree gave are taken as they are.
    tally.setcounted({1, 2});
    QCOMPARE(tally.seconds(), qint64(3));
    // A list that does not match the tags is not.
    tally.setcounted({1});
    QCOMPARE(tally.seconds(), qint64(30));
}

// Edits of every kind, in a fixed order chosen at random, each followed by a
// check against a count of every tag.
void TestVideoTally::randomEditsKeepTheSum()
{
    ScriptDocument document;
    VideoTally tally(&document);
    connect(
        &document, &QTextDocument::contentsChange, this,
        [&tally](int position, int removed, int added) { tally.edited(position, removed, added); });
    connect(&document, &ScriptDocument::recordChanged, this,
            [&tally](const VovuRudirObject &tag) { tally.rereadTag(tag); });
    QRandomGenerator random(7);
    for (int step = 0; step < 400; ++step) {
        const int length = document.characterCount() - 1;
        QTextCursor at(&document);
        at.setPosition(int(random.bounded(quint32(length + 1))));
        const quint32 kind = random.bounded(8u);
        switch (kind) {
        case 0:
            at.insertText(QStringLiteral("word\n"));
            break;
        case 1:
        case 2:
            puttag(document, at, clip(int(random.bounded(100u))));
            break;
        case 3:
            at.setPosition(qMin(length, at.position() + int(random.bounded(6u))),
                           QTextCursor::KeepAnchor);
            at.removeSelectedText();
            break;
        case 4:
            document.undo();
            break;
        case 5:
            document.redo();
            break;
        case 6:
            if (document.GetObjectCount() > 0)
                document.setRecord(
                    document.GetObject(int(random.bounded(quint32(document.GetObjectCount())))),
                    clip(int(random.bounded(100u))));
            break;
        case 7: {
            at.setPosition(qMin(length, at.position() + int(random.bounded(8u))),
                           QTextCursor::KeepAnchor);
            QTextCharFormat italic;
            italic.setFontItalic(random.bounded(2u) == 0);
            at.mergeCharFormat(italic);
            break;
        }
        }
        QVERIFY2(tally.seconds() == recounted(document),
                 qPrintable(QStringLiteral("step %1, kind %2").arg(step).arg(kind)));
    }
}

QTEST_MAIN(TestVideoTally)
#include "tst_videotally.moc"
