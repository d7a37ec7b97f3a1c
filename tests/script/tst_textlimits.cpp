/*
 * Checks the limits a script's text is held to and how over-long text is broken into lines.
 * TextLimits::refusal takes plain text or a script body of runs and tag records, and returns an
 * empty string when the text fits or a fixed sentence giving the count when it does not; both
 * forms must agree. breakLongParagraphs inserts line breaks into a ScriptDocument in place, within
 * a given range. narrowestWidth turns character and paragraph counts into a width.
 */
#include "script/scriptdocument.h"
#include "script/scriptformat.h"
#include "script/textlimits.h"

#include <QTest>
#include <QTextCursor>

// How much text a window takes, and how over-long paragraphs and words are
// broken as they are read.
class TestTextLimits : public QObject
{
    Q_OBJECT
private slots:
    void textRefusal_data();
    void textRefusal();
    void tagsCountAsTwoLines();
    void breaking_data();
    void breaking();
    void breakingStaysInTheRange();
    void narrowestWidth_data();
    void narrowestWidth();
};

void TestTextLimits::textRefusal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("refusal");
    const QString line = QStringLiteral("a\n");
    // A trailing line break adds no line: 25,000 "a\n" pairs count as 25,000 lines, the same as
    // 24,999 pairs followed by an open last line.
    QTest::newRow("at the line limit") << line.repeated(25000) << QString();
    QTest::newRow("at the line limit, the last line open")
        << line.repeated(24999) + QLatin1Char('a') << QString();
    QTest::newRow("one line more")
        << line.repeated(25000) + QLatin1Char('a')
        << QStringLiteral("It has 25,001 lines, more than the 25,000 it may have");
    // The 12,500 carriage returns and 12,501 paragraph separators make 25,001 line ends, so each
    // of them counts like a newline.
    QTest::newRow("every paragraph end counts")
        << QStringLiteral("a\r").repeated(12500) + QStringLiteral("a\u2029").repeated(12501)
        << QStringLiteral("It has 25,001 lines, more than the 25,000 it may have");
    // Each repeat ends in one line separator, so 25,001 repeats give 25,001 lines; the characters
    // next to it must add none.
    QTest::newRow("line separators among characters near them")
        << QStringLiteral("a\t\u2027\u202f\ufffdbc\u2028").repeated(25001)
        << QStringLiteral("It has 25,001 lines, more than the 25,000 it may have");
    QTest::newRow("at the character limit") << QString(4000000, QLatin1Char('a')) << QString();
    QTest::newRow("one character more")
        << QString(4000001, QLatin1Char('a'))
        << QStringLiteral("It has 4,000,001 characters of text, more than the 4,000,000 it "
                          "may have");
}

void TestTextLimits::textRefusal()
{
    QFETCH(QString, text);
    QFETCH(QString, refusal);
    QCOMPARE(TextLimits::refusal(text), refusal);
    // A script's body holding the same text in two runs is counted alike.
    QList<scriptformat::BodyItem> body(2);
    // Half the size can fall inside a line or a pair of characters: 4,000,001 splits into
    // 2,000,000 and 2,000,001. The count must therefore be summed over the runs, not judged run by
    // run.
    body[0].text = text.left(text.size() / 2);
    body[1].text = text.mid(text.size() / 2);
    QCOMPARE(TextLimits::refusal(body), refusal);
}

void TestTextLimits::tagsCountAsTwoLines()
{
    scriptformat::BodyItem tag;
    tag.kind = scriptformat::BodyItem::Record;
    // 12,500 records at two lines each reach the 25,000 limit exactly; a run after them, with no
    // line break, adds the one line over it.
    QList<scriptformat::BodyItem> body(12500, tag);
    QCOMPARE(TextLimits::refusal(body), QString());
    scriptformat::BodyItem run;
    run.text = QStringLiteral("after");
    body.append(run);
    QCOMPARE(TextLimits::refusal(body),
             QStringLiteral("It has 25,001 lines, more than the 25,000 it may have"));
}

void TestTextLimits::breaking_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("broken");
    const QString words = QStringLiteral("word ").repeated(2000); // 10,000
    const QString word = QString(500, QLatin1Char('x'));
    QTest::newRow("a paragraph at the limit") << words << words;
    // The paragraph is 10,003 characters long. The break goes after the last space, so the first
    // line keeps its trailing space and is exactly 10,000 characters.
    QTest::newRow("a paragraph longer, after its last space")
        << words + QStringLiteral("end") << words + QStringLiteral("\nend");
    // With the leading "a", the last space of words is character 10,001, so the break moves back
    // to the space before it. "a" plus 9,995 characters is 9,996, and the last "word" starts the
    // next line.
    QTest::newRow("the break never falls in a word")
        << QStringLiteral("a") + words + QStringLiteral("end")
        << QStringLiteral("a") + words.left(9995) + QStringLiteral("\nword end");
    QTest::newRow("each paragraph on its own")
        << words + QStringLiteral("\n") + words + QStringLiteral("end")
        << words + QStringLiteral("\n") + words + QStringLiteral("\nend");
    QTest::newRow("a word at the limit") << QStringLiteral("a ") + word + QStringLiteral(" b")
                                         << QStringLiteral("a ") + word + QStringLiteral(" b");
    QTest::newRow("a word longer, at the limit")
        << word + word + QStringLiteral("x")
        << word + QStringLiteral("\n") + word + QStringLiteral("\nx");
    // The limit is on the word, not the line: the cut falls after 500 x's although the line is 502
    // characters by then.
    QTest::newRow("a long word after others")
        << QStringLiteral("a ") + word + QStringLiteral("x")
        << QStringLiteral("a ") + word + QStringLiteral("\nx");
    // The added character lies above U+FFFF and takes two UTF-16 units. Cutting at 500 would split
    // the pair, so the cut falls at 499, before it.
    QTest::newRow("never inside a character")
        << QString(499, QLatin1Char('x')) + QStringLiteral("\U0001D400x")
        << QString(499, QLatin1Char('x')) + QStringLiteral("\n\U0001D400x");
    // Qt may break a line between any two of these: no word is too long.
    QTest::newRow("text without spaces that breaks anywhere")
        << QStringLiteral("\u6f22").repeated(10001)
        << QStringLiteral("\u6f22").repeated(10000) + QStringLiteral("\n\u6f22");
}

void TestTextLimits::breaking()
{
    QFETCH(QString, text);
    QFETCH(QString, broken);
    ScriptDocument document;
    QTextCursor cursor(&document);
    document.InsertPlain(cursor, text);
    TextLimits::breakLongParagraphs(document, 0, document.Length());
    QCOMPARE(document.Text(), broken);
}

void TestTextLimits::breakingStaysInTheRange()
{
    const QString words = QStringLiteral("word ").repeated(2001);
    ScriptDocument document;
    QTextCursor cursor(&document);
    document.InsertPlain(cursor, words + QStringLiteral("\n") + words);
    // Each copy is 10,005 characters long. The range starts one past the first copy and its
    // newline, so only the second paragraph is broken, at 10,000, leaving "word " on its own line.
    TextLimits::breakLongParagraphs(document, words.size() + 1, document.Length());
    QCOMPARE(document.Text(), words + QStringLiteral("\n") + words.left(10000) +
                                  QStringLiteral("\n") + words.mid(10000));
}

// The narrowest text width at which a column's text stays lower than Qt
// can lay out.
void TestTextLimits::narrowestWidth_data()
{
    QTest::addColumn<qsizetype>("characters");
    QTest::addColumn<qsizetype>("paragraphs");
    QTest::addColumn<int>("width");
    QTest::newRow("empty") << qsizetype(0) << qsizetype(1) << 0;
    // 421,052 lines of 19 pixels: 7,999,988.
    QTest::newRow("a line for each character fits") << qsizetype(421051) << qsizetype(1) << 0;
    QTest::newRow("one character more") << qsizetype(421052) << qsizetype(1) << 49;
    // Two lines for each 304.3 pixels of characters, one more character.
    QTest::newRow("the most a script may have")
        << qsizetype(TextLimits::maxCharacters) << qsizetype(400) << 321;
}

void TestTextLimits::narrowestWidth()
{
    QFETCH(qsizetype, characters);
    QFETCH(qsizetype, paragraphs);
    QFETCH(int, width);
    QCOMPARE(TextLimits::narrowestWidth(characters, paragraphs, 16, 19), width);
}

QTEST_MAIN(TestTextLimits)
#include "tst_textlimits.moc"
