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
};

namespace {

const QString tagchar = QString(QChar(0xFFFC));

QStringList wordsfrom(const QString &text, int from)
{
    QStringList found;
    for (SpellWord w = nextspellword(text, from); w.isValid();
         w = nextspellword(text, w.start + w.length))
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
    QTest::newRow("runs with digits are passed over")
        << QString("the 2nd MP3 file 42 times") << QStringList{"the", "file", "times"};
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
    QTest::newRow("at a word's end moves on") << 10 << QStringList{"don't"};
    QTest::newRow("after the apostrophe") << 15 << QStringList{"don't"};
    QTest::newRow("at the end") << 16 << QStringList();
    QTest::newRow("beyond the end") << 99 << QStringList();
    QTest::newRow("before the start") << -3 << QStringList{"alpha", "beta", "don't"};
}

void TestSpellWords::positionInsideAWord()
{
    QFETCH(int, from);
    QFETCH(QStringList, expected);
    QCOMPARE(wordsfrom(QStringLiteral("alpha beta don't"), from), expected);
}

QTEST_GUILESS_MAIN(TestSpellWords)
#include "tst_spellwords.moc"
