/*
 * Checks that VideoTally's running total of video seconds always equals a full recount of the
 * tags. The tally learns of text changes through edited, wired to contentsChange, and of record
 * changes through rereadTag, wired to recordChanged. It starts either by walking an already filled
 * document's tags, or it is built before a single fill and then handed per-tag figures with
 * setcounted. The helpers place SOT records holding a given number of seconds as picture objects,
 * and recounted sums every tag record for comparison.
 */
#include "script/scriptdocument.h"
#include "script/timing.h"
#include "script/videotally.h"

#include <QRandomGenerator>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QtTest>
#include <optional>
#include <tuple>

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
    // The picture only gives InsertObject something to place; its content plays no part in the
    // count.
    QImage picture(20, 20, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    VovuRudirObject tag = document.InsertObject(cursor, picture);
    // The record is set on the tag itself, not through document.setRecord, so recordChanged is not
    // involved.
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
    void countedFromTheFileOrReadAgain_data();
    void countedFromTheFileOrReadAgain();
    void randomEditsKeepTheSum();
};

void TestVideoTally::followsEdits_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<bool>("filled");
    // The script: "ab" 10 "cd" 20 "ef" 40, tags at 2, 5 and 8.
    const QList<std::tuple<const char *, const char *, qint64>> edits{
        {"delete a tag", "delete 5 1", 50},
        {"delete text and two tags", "delete 1 6", 40},
        {"delete everything", "delete 0 9", 0},
        {"undo a delete", "delete 1 6,undo", 70},
        {"redo a delete", "delete 1 6,undo,redo", 40},
        {"bold across tags", "bold 0 9", 70},
        {"insert a tag", "tag 0 5", 75},
        {"insert, then undo", "tag 9 5,undo", 70},
        {"type between tags", "type 3 xyz", 70},
        {"type, then delete a tag", "type 3 xyz,delete 8 1", 50},
        {"record changed", "record 1 25", 75},
        {"record changed, undo", "record 1 25,undo", 70},
        {"move a tag by cut and paste", "move 2 1 9", 70},
    };
    // Each on a script whose tags the tally walked, and on one filled by a
    // single edit, its figures handed over as a file's tree gives them.
    for (const auto &[name, edit, seconds] : edits) {
        QTest::newRow(name) << edit << seconds << false;
        QTest::addRow("%s, filled at once", name) << edit << seconds << true;
    }
}

void TestVideoTally::followsEdits()
{
    QFETCH(QString, edit);
    QFETCH(qint64, seconds);
    QFETCH(bool, filled);
    ScriptDocument document;
    std::optional<VideoTally> tally;
    if (filled)
        tally.emplace(&document);
    connect(&document, &QTextDocument::contentsChange, this,
            [&tally](int position, int removed, int added) {
                // In the walked case no tally exists yet while the script is built, so those
                // changes are ignored.
                if (tally)
                    tally->edited(position, removed, added);
            });
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    cursor.insertText(QStringLiteral("ab"));
    puttag(document, cursor, clip(10));
    cursor.insertText(QStringLiteral("cd"));
    puttag(document, cursor, clip(20));
    cursor.insertText(QStringLiteral("ef"));
    puttag(document, cursor, clip(40));
    cursor.endEditBlock();
    if (filled)
        tally->setcounted({10, 20, 40});
    else
        tally.emplace(&document);
    connect(&document, &ScriptDocument::recordChanged, this,
            [&tally](const VovuRudirObject &tag) { tally->rereadTag(tag); });
    QCOMPARE(tally->seconds(), qint64(70));

    for (const QString &step : edit.split(QLatin1Char(','))) {
        const QStringList words = step.split(QLatin1Char(' '));
        const auto number = [&words](int i) { return words.value(i).toInt(); };
        QTextCursor at(&document);
        at.setPosition(number(1));
        // For these verbs the second number is a length; KeepAnchor keeps the start and selects
        // that many characters.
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
            // Here the number is an object index, not a text position: index 1 is the 20 tag, so
            // 70 - 20 + 25 = 75.
            document.setRecord(document.GetObject(number(1)), clip(number(2)));
        } else if (words.first() == QLatin1String("move")) {
            const QTextDocumentFragment cut = at.selection();
            at.removeSelectedText();
            // Removing the selection shifts later positions back by its length. So "move 2 1 9"
            // cuts the 10 tag and pastes it at 8, the end, and the sum stays 70.
            at.setPosition(number(3) - number(2));
            at.insertFragment(cut);
        } else if (words.first() == QLatin1String("undo")) {
            document.undo();
        } else if (words.first() == QLatin1String("redo")) {
            document.redo();
        }
        // The check runs after every step, so an error that a later step happens to cancel out
        // still fails.
        QCOMPARE(tally->seconds(), recounted(document));
    }
    QCOMPARE(tally->seconds(), seconds);
}

// Typing and deleting text beside tags reads none of them: a record changed
// without the document's signal still counts as it was.
void TestVideoTally::editElsewhereReadsNoTagAgain()
{
    ScriptDocument document;
    QTextCursor cursor(&document);
    VovuRudirObject tag = puttag(document, cursor, clip(10));
    cursor.insertText(QStringLiteral("words"));
    // No signal feeds this tally; edited is called by hand with each edit's position, removed and
    // added counts.
    VideoTally tally(&document);
    QCOMPARE(tally.seconds(), qint64(10));
    tag.setAttribute(clip(99));
    QTextCursor at(&document);
    at.setPosition(3);
    at.insertText(QStringLiteral("more "));
    // The tag sits at 0 and the text at 1 to 5, so this edit touches text only. edited returns
    // false, and the total staying at 10 shows the changed record was not read.
    QVERIFY(!tally.edited(3, 0, 5));
    at.setPosition(3);
    at.setPosition(5, QTextCursor::KeepAnchor);
    at.removeSelectedText();
    QVERIFY(!tally.edited(3, 2, 0));
    QCOMPARE(tally.seconds(), qint64(10));
    tally.rereadTag(tag);
    QCOMPARE(tally.seconds(), qint64(99));
}

void TestVideoTally::countedFromTheFileOrReadAgain_data()
{
    QTest::addColumn<bool>("filled");
    QTest::newRow("tags walked") << false;
    QTest::newRow("filled at once") << true;
}

void TestVideoTally::countedFromTheFileOrReadAgain()
{
    QFETCH(bool, filled);
    ScriptDocument document;
    std::optional<VideoTally> tally;
    if (filled)
        tally.emplace(&document);
    connect(&document, &QTextDocument::contentsChange, this,
            [&tally](int position, int removed, int added) {
                if (tally)
                    tally->edited(position, removed, added);
            });
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    // The two tags sit at positions 0 and 1.
    puttag(document, cursor, clip(10));
    puttag(document, cursor, clip(20));
    cursor.endEditBlock();
    if (!filled)
        tally.emplace(&document);
    // The figures a file's tree gave are taken as they are, and kept for
    // the tags an edit leaves.
    tally->setcounted({1, 2});
    QCOMPARE(tally->seconds(), qint64(3));
    cursor.setPosition(0);
    cursor.setPosition(1, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    // Removing the first tag leaves the figure 2 kept for the other tag, not its record's 20.
    QCOMPARE(tally->seconds(), qint64(2));
    // A list that does not match the tags is not.
    tally->setcounted({1, 2});
    // 20 is the remaining record's own value, so the tags were read again rather than the figures
    // kept.
    QCOMPARE(tally->seconds(), qint64(20));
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
    // The fixed seed makes the 400 steps the same on every run, so a failing step and kind can be
    // replayed.
    QRandomGenerator random(7);
    for (int step = 0; step < 400; ++step) {
        // characterCount includes the final paragraph separator a QTextDocument always holds, so
        // the last position is one less.
        const int length = document.characterCount() - 1;
        QTextCursor at(&document);
        at.setPosition(int(random.bounded(quint32(length + 1))));
        // Kinds 1 and 2 both insert a tag, giving tags twice the odds of any other edit.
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
            // Selects up to 5 characters forward, clamped to the end of the text.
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
            // Italic is turned on or off at random, changing formats across tags without touching
            // their records.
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
