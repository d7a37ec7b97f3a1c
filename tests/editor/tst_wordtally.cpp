/*
 * Checks that a WordTally, fed each contentsChange of a QTextDocument, keeps the same word count
 * as a full recount of the raw text. Tallied pairs a document with its tally and forwards every
 * change's position, removed and added counts. apply turns one Edit into a clamped cursor
 * selection followed by typing, or into an undo or redo. The table-driven test compares the tally
 * after every step and checks a known final count. The random test does the same over 2000 seeded
 * edits.
 */
#include "editor/wordtally.h"
#include "script/timing.h"

#include <QRandomGenerator>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

// The tally against a count of the whole text after every edit.
class TestWordTally : public QObject
{
    Q_OBJECT
private slots:
    void startsfromthetext();
    void followsedits_data();
    void followsedits();
    void followsrandomedits();
};

namespace {

// The tally is declared after the document, so it is built from a document that already exists,
// and it is destroyed first.
struct Tallied {
    QTextDocument document;
    WordTally tally{&document};
    Tallied()
    {
        // A document reports its edits only once it has a layout, as a
        // shown one always has.
        document.documentLayout();
        // The document is the context object, so the connection goes away with the document.
        QObject::connect(&document, &QTextDocument::contentsChange, &document,
                         [this](int position, int removed, int added) {
                             tally.edited(position, removed, added);
                         });
    }
    // The reference count, recomputed from scratch over the whole text each time it is called.
    int counted() const { return timing::countwordsin(document.toRawText()); }
};

// One edit: select from..from+length (clamped), then type text (may be
// empty), or undo / redo.
struct Edit {
    int from;
    int length;
    QString text;
};

void apply(QTextDocument &document, const Edit &edit)
{
    if (edit.text == QLatin1String("<undo>")) {
        document.undo();
        return;
    }
    if (edit.text == QLatin1String("<redo>")) {
        document.redo();
        return;
    }
    // characterCount includes the closing paragraph separator, so the last place a cursor can go
    // is one less. For "abc", characterCount is 4 and end is 3. Clamping to end keeps oversized
    // selections such as {0, 100} valid.
    const int end = document.characterCount() - 1;
    QTextCursor cursor(&document);
    cursor.setPosition(qBound(0, edit.from, end));
    cursor.setPosition(qBound(0, edit.from + edit.length, end), QTextCursor::KeepAnchor);
    // With empty text this only deletes the selection.
    cursor.insertText(edit.text);
}

} // namespace

Q_DECLARE_METATYPE(Edit)

void TestWordTally::startsfromthetext()
{
    QTextDocument document;
    document.setPlainText("one two\n\nthree four five\nsix");
    const WordTally tally(&document);
    QCOMPARE(tally.words(), 6);
}

void TestWordTally::followsedits_data()
{
    QTest::addColumn<QList<Edit>>("edits");
    QTest::addColumn<int>("words");
    // The starting text holds five words: one, two, three, four, five.
    const QString start = "one two\nthree four\nfive";
    QTest::newRow("type a word") << QList<Edit>{{0, 0, start}, {3, 0, " more"}} << 6;
    QTest::newRow("split a word with Return") << QList<Edit>{{0, 0, start}, {1, 0, "\n"}} << 6;
    // Position 7 is the newline after "two". Removing it gives "twothree", which leaves four
    // words.
    QTest::newRow("join two lines") << QList<Edit>{{0, 0, start}, {7, 1, ""}} << 4;
    // Removing indices 4 to 15 leaves "one ur\nfive", which is three words.
    QTest::newRow("delete across lines") << QList<Edit>{{0, 0, start}, {4, 12, ""}} << 3;
    QTest::newRow("replace lines by lines")
        << QList<Edit>{{0, 0, start}, {4, 12, "a\nb c\nd\n\ne"}} << 7;
    QTest::newRow("delete everything") << QList<Edit>{{0, 0, start}, {0, 100, ""}} << 0;
    // The first undo restores the deletion and the second removes the start text. The redo puts
    // the start text back, giving its five words.
    QTest::newRow("undo and redo")
        << QList<Edit>{{0, 0, start}, {4, 12, ""}, {0, 0, "<undo>"}, {0, 0, "<undo>"},
                       {0, 0, "<redo>"}}
        << 5;
}

void TestWordTally::followsedits()
{
    QFETCH(QList<Edit>, edits);
    QFETCH(int, words);
    Tallied t;
    for (const Edit &edit : edits) {
        apply(t.document, edit);
        QCOMPARE(t.tally.words(), t.counted());
    }
    QCOMPARE(t.tally.words(), words);
}

void TestWordTally::followsrandomedits()
{
    const QStringList pieces{"", "a", " ", "word ", "\n", "two words\n", "\n\n", "x\ty",
                             QString(QChar::ObjectReplacementCharacter), "end\nof line\nthree "};
    // A fixed seed makes every run repeat the same edit sequence.
    QRandomGenerator random(12);
    Tallied t;
    for (int step = 0; step < 2000; ++step) {
        const int length = t.document.characterCount();
        // from may run one past the text and length up to 11; apply clamps both. The pieces
        // include the empty string, which makes a pure deletion.
        Edit edit{int(random.bounded(length + 1)), int(random.bounded(12)),
                  pieces.at(int(random.bounded(qsizetype(pieces.size()))))};
        // About one step in ten is an undo or a redo instead of an edit.
        if (random.bounded(10) == 0)
            edit.text = random.bounded(2) ? "<undo>" : "<redo>";
        apply(t.document, edit);
        QCOMPARE(t.tally.words(), t.counted());
    }
}


QTEST_MAIN(TestWordTally)
#include "tst_wordtally.moc"
