/*
 * Tests SpellWords, which walks a text from a given position and yields each word to spell-check
 * as a start and length. walk collects SpellWord values from next until it gets an invalid one,
 * and wordsfrom turns them into strings. The table-driven rows cover the word rules (apostrophes,
 * hyphens, digits, event tags, combining marks, surrogate pairs) and starts that fall mid-word or
 * outside the text. The last test checks every possible start against the walk from 0.
 */
#include "editor/spellwords.h"

#include <QTest>

// Which stretches of the right column count as words to spell-check.
class TestSpellWords : public QObject
{
    Q_OBJECT
private slots:
    void words_data();
    void words();
    void positionInsideAWord_data();
    void positionInsideAWord();
    void startsAnywhere_data();
    void startsAnywhere();
    void everyStartAgreesWithTheWalkFromTheStart_data();
    void everyStartAgreesWithTheWalkFromTheStart();
};

namespace {

// The character an event tag takes in the text; tags end words and are never part of one.
const QString tagchar = QString(QChar(0xFFFC));

QList<SpellWord> walk(const QString &text, int from)
{
    QList<SpellWord> found;
    SpellWords words(text, from);
    // next returns an invalid SpellWord once the text is used up, which ends the loop.
    for (SpellWord w = words.next(); w.isValid(); w = words.next())
        found << w;
    return found;
}

QStringList wordsfrom(const QString &text, int from)
{
    QStringList found;
    for (const SpellWord &w : walk(text, from))
        found << text.mid(w.start, w.length);
    return found;
}

} // namespace

void TestSpellWords::words_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("empty") << QString() << QStringList();
    QTest::newRow("only blanks and punctuation") << QString(" \n, . ! -- ") << QStringList();
    QTest::newRow("blanks and punctuation")
        << QString("Hello, wrold! Fine.") << QStringList{"Hello", "wrold", "Fine"};
    QTest::newRow("apostrophes inside join")
        << QString("don't l\u2019homme") << QStringList{"don't", "l\u2019homme"};
    // An apostrophe joins only between letters; at either end of a word it is dropped.
    QTest::newRow("apostrophes at the edges do not")
        << QString("'quoted' dogs' \u2019tis") << QStringList{"quoted", "dogs", "tis"};
    QTest::newRow("a lone apostrophe") << QString("a ' b") << QStringList{"a", "b"};
    QTest::newRow("hyphens split") << QString("well-known") << QStringList{"well", "known"};
    QTest::newRow("non-ASCII letters")
        << QString("na\u00efve caf\u00e9 \u00fcber Stra\u00dfe")
        << QStringList{"na\u00efve", "caf\u00e9", "\u00fcber", "Stra\u00dfe"};
    QTest::newRow("combining marks stay in the word")
        << QString("cafe\u0301 ok") << QStringList{"cafe\u0301", "ok"};
    QTest::newRow("letters beyond the basic plane")
        << QString("x\U0001D49Cy z") << QStringList{"x\U0001D49Cy", "z"};
    QTest::newRow("other scripts")
        << QString("\u043f\u0440\u0438\u0432\u0435\u0442 \u03b1\u03b2")
        << QStringList{"\u043f\u0440\u0438\u0432\u0435\u0442", "\u03b1\u03b2"};
    QTest::newRow("event tags end words and are skipped")
        << QString("one" + tagchar + "two\n" + tagchar + tagchar + " three")
        << QStringList{"one", "two", "three"};
    // A run that holds any digit yields no word at all, not even its letters.
    QTest::newRow("runs with digits are passed over")
        << QString("the 2nd MP3 file 42 times") << QStringList{"the", "file", "times"};
    // The apostrophe has no letter after it, only the tag, so it is not part of dogs.
    QTest::newRow("an apostrophe before a tag ends the word")
        << QString("dogs'" + tagchar + "cat") << QStringList{"dogs", "cat"};
}

void TestSpellWords::words()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QCOMPARE(wordsfrom(text, 0), expected);
}

void TestSpellWords::positionInsideAWord_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QStringList>("expected");

    // "alpha beta don't" : alpha 0-5, beta 6-10, don't 11-16
    QTest::newRow("at a word's start") << 6 << QStringList{"beta", "don't"};
    QTest::newRow("inside a word finds it whole") << 8 << QStringList{"beta", "don't"};
    // Starting at 10, the end of beta, means beta is already behind.
    QTest::newRow("at a word's end moves on") << 10 << QStringList{"don't"};
    // 15 lies past the apostrophe of don't, yet the word is still found whole from 11.
    QTest::newRow("after the apostrophe") << 15 << QStringList{"don't"};
    QTest::newRow("at the end") << 16 << QStringList();
    QTest::newRow("beyond the end") << 99 << QStringList();
    // A negative start behaves like a start at 0.
    QTest::newRow("before the start") << -3 << QStringList{"alpha", "beta", "don't"};
}

void TestSpellWords::positionInsideAWord()
{
    QFETCH(int, from);
    QFETCH(QStringList, expected);
    QCOMPARE(wordsfrom(QStringLiteral("alpha beta don't"), from), expected);
}

// A walk that starts inside the text, where the word the start falls in has
// to be found whole from the characters around it.
void TestSpellWords::startsAnywhere_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<QStringList>("expected");

    const QString tagged = "one" + tagchar + "two three"; // tag at 3, two 4-7
    QTest::newRow("on an event tag") << tagged << 3 << QStringList{"two", "three"};
    QTest::newRow("just after an event tag") << tagged << 4 << QStringList{"two", "three"};
    QTest::newRow("inside a word after an event tag") << tagged << 6 << QStringList{"two", "three"};
    QTest::newRow("inside a joined word after an event tag")
        << QString(tagchar + "l\u2019homme ok") << 3 << QStringList{"l\u2019homme", "ok"};
    QTest::newRow("on the apostrophe inside a word")
        << QString("alpha don't") << 9 << QStringList{"don't"};
    // The apostrophe at 4 ends dogs, so a start there is already past dogs.
    QTest::newRow("on an apostrophe that ends a word")
        << QString("dogs' cat") << 4 << QStringList{"cat"};
    QTest::newRow("after an apostrophe that opens a quote")
        << QString("'quoted' x") << 1 << QStringList{"quoted", "x"};
    // In a''b the doubled apostrophe joins nothing, so b stands alone.
    QTest::newRow("after two apostrophes") << QString("a''b c") << 3 << QStringList{"b", "c"};
    // Index 2 is the second half of the surrogate pair at 1-2, and the whole word from 0 is still
    // returned.
    QTest::newRow("between the halves of a letter beyond the basic plane")
        << QString("x\U0001D49Cy z") << 2 << QStringList{"x\U0001D49Cy", "z"};
    QTest::newRow("on a combining mark")
        << QString("cafe\u0301 ok") << 4 << QStringList{"cafe\u0301", "ok"};
    // A start inside MP3 skips that run whole.
    QTest::newRow("inside a run with a digit") << QString("MP3 file") << 1 << QStringList{"file"};
}

void TestSpellWords::startsAnywhere()
{
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(QStringList, expected);
    QCOMPARE(wordsfrom(text, from), expected);
}

void TestSpellWords::everyStartAgreesWithTheWalkFromTheStart_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("words, tags and apostrophes")
        << QString("'Tis " + tagchar + "don't" + tagchar + tagchar + "dogs' l\u2019homme''x a'b'c");
    QTest::newRow("digits, marks and other planes")
        << QString("2nd cafe\u0301\nx\U0001D49Cy " + tagchar + "MP3 \u043f\u0440\u0438 z");
}

// From every position, the walk finds what the walk from the start finds
// there: the same words, at the same places.
void TestSpellWords::everyStartAgreesWithTheWalkFromTheStart()
{
    QFETCH(QString, text);
    const QList<SpellWord> whole = walk(text, 0);
    // Runs from -1 to one past the end, so starts before and after the text are tried too.
    for (int from = -1; from <= text.size() + 1; ++from) {
        QList<SpellWord> expected;
        for (const SpellWord &w : whole) {
            // A word belongs to a start if it ends after that start: a start at a word's front or
            // inside it still finds the whole word, but a start at its end does not.
            if (w.start + w.length > from)
                expected << w;
        }
        const QList<SpellWord> found = walk(text, from);
        QCOMPARE(found.size(), expected.size());
        for (qsizetype i = 0; i < found.size(); ++i) {
            QCOMPARE(found.at(i).start, expected.at(i).start);
            QCOMPARE(found.at(i).length, expected.at(i).length);
        }
    }
}

QTEST_GUILESS_MAIN(TestSpellWords)
#include "tst_spellwords.moc"
