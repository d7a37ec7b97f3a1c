/*
 * Tests the timing helpers: word counts for a text and per paragraph, read time from words and
 * speed, mm:ss text, video seconds summed from clip records, clamping to int, and the assembled
 * status line. The word counts are checked against fixed rows and also against wordsbyparagraph, a
 * count made one character at a time, over every UTF-16 unit and over seeded random texts.
 */
#include "script/timing.h"

#include <QRandomGenerator>
#include <QTest>

#include <numeric>

class TestTiming : public QObject
{
    Q_OBJECT
private slots:
    void countwordsin_data();
    void countwordsin();
    void countwordsinEveryCharacter();
    void countwordsinMixedTexts();
    void readseconds_data();
    void readseconds();
    void timetext_data();
    void timetext();
    void videoseconds();
    void itemlengths_data();
    void itemlengths();
    void hugeDurations();
    void timingline();
};

void TestTiming::countwordsin_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("words");
    const QChar tag = QChar::ObjectReplacementCharacter;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("one word") << "Hello" << 1;
    QTest::newRow("two words") << "Hello world" << 2;
    QTest::newRow("double blank") << "one two  three" << 3;
    QTest::newRow("words on two lines") << "Hello\nWorld" << 2;
    QTest::newRow("tabs and edges") << "\t a\tb \n" << 2;
    QTest::newRow("tag separates words") << QString("Hello") + tag + "World" << 2;
    // Tags separate words as blanks do, and are not words themselves.
    QTest::newRow("tag alone is no word") << QString(tag) + "\n" + tag << 0;
    QTest::newRow("non-ascii") << "Grüße aus Köln" << 3;
}

void TestTiming::countwordsin()
{
    QFETCH(QString, text);
    QFETCH(int, words);
    QCOMPARE(timing::countwordsin(text), words);
}

namespace {

// The separators the reference count uses: any Unicode space, or a tag.
bool separates(QChar c)
{
    return c.isSpace() || c == QChar::ObjectReplacementCharacter;
}

// The words of each paragraph, one character after the other.
std::vector<int> wordsbyparagraph(const QString &text)
{
    // Starts with one paragraph, so an empty text gives {0}.
    std::vector<int> paragraphs{0};
    bool inword = false;
    for (const QChar c : text) {
        // A paragraph separator opens the next count; it is also a space, so it ends any word in
        // progress.
        if (c == QChar::ParagraphSeparator)
            paragraphs.push_back(0);
        // A word is counted at its first non-separator character.
        if (!separates(c) && !inword)
            ++paragraphs.back();
        inword = !separates(c);
    }
    return paragraphs;
}

} // namespace

// Each UTF-16 unit between letters, alone and in a run long enough to be
// counted block by block.
void TestTiming::countwordsinEveryCharacter()
{
    // Every unit from 0 to 0xffff, lone surrogates included; those are not spaces, so they count
    // as word characters.
    for (char32_t u = 0; u <= 0xffff; ++u) {
        const QChar c{char16_t(u)};
        const bool blank = separates(c);
        QCOMPARE(timing::countwordsin(QStringLiteral("a") + c + QStringLiteral("b")),
                 blank ? 2 : 1);
        // Nine copies of word plus c give 45 units; if c separates, that is 9 words, otherwise one
        // long word.
        QCOMPARE(timing::countwordsin((QStringLiteral("word") + c).repeated(9)), blank ? 9 : 1);
    }
}

// Texts of every length up to a few blocks, of ASCII and other letters,
// blanks, tags and paragraph ends, against a count character by character.
void TestTiming::countwordsinMixedTexts()
{
    // Letters mixed with several kinds of blank, a non-ASCII letter, line and paragraph separators
    // and a tag, drawn when a character is not x.
    const QString alphabet = QStringLiteral("ab  \t\n\r\u00fc\u00a0\u3000\u2029\ufffc\u2028");
    // A fixed seed, so a failure comes back with the same texts.
    QRandomGenerator random(27);
    for (int length = 0; length < 80; ++length) {
        for (int round = 0; round < 50; ++round) {
            QString text;
            for (int i = 0; i < length; ++i) {
                // Two thirds of the characters are x, so words run several letters long.
                const bool letter = random.bounded(3) > 0;
                text += letter ? QChar(u'x') : alphabet.at(random.bounded(alphabet.size()));
            }
            const std::vector<int> expected = wordsbyparagraph(text);
            // Expected to give one count per paragraph, matching the reference count.
            QCOMPARE(timing::countparagraphwords(text), expected);
            QCOMPARE(timing::countwordsin(text),
                     std::accumulate(expected.begin(), expected.end(), 0));
        }
    }
}

void TestTiming::readseconds_data()
{
    QTest::addColumn<int>("words");
    QTest::addColumn<int>("wpm");
    QTest::addColumn<int>("seconds");
    // Seconds are words * 60 / wpm to the nearest whole: 120 * 60 / 200 = 36, 1 * 60 / 175 ≈ 0.34
    // gives 0, and 2 * 60 / 175 ≈ 0.69 gives 1.
    QTest::newRow("120 at 200") << 120 << 200 << 36;
    QTest::newRow("205 at 100 rounds to 123") << 205 << 100 << 123;
    QTest::newRow("1 at 175") << 1 << 175 << 0;
    QTest::newRow("2 at 175 rounds up") << 2 << 175 << 1;
    // A speed of zero or below gives 0.
    QTest::newRow("zero speed") << 50 << 0 << 0;
    QTest::newRow("negative speed") << 50 << -100 << 0;
}

void TestTiming::readseconds()
{
    QFETCH(int, words);
    QFETCH(int, wpm);
    QFETCH(int, seconds);
    QCOMPARE(timing::readseconds(words, wpm), seconds);
}

void TestTiming::timetext_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "00:00";
    QTest::newRow("36") << 36 << "00:36";
    QTest::newRow("605") << 605 << "10:05";
    // Minutes are not folded into hours: 6000 s is 100:00.
    QTest::newRow("6000") << 6000 << "100:00";
    // A negative time shows its sign in front of the mm:ss of its size.
    QTest::newRow("negative") << -65 << "-01:05";
}

void TestTiming::timetext()
{
    QFETCH(int, seconds);
    QFETCH(QString, text);
    QCOMPARE(timing::timetext(seconds), text);
}

void TestTiming::videoseconds()
{
    const QString pkg = "<tarvoobj><type>PKG</type><clip><seconds>90</seconds></clip></tarvoobj>";
    const QString sot = "<tarvoobj><type>sot</type><clip><seconds>29.6</seconds></clip></tarvoobj>";
    const QString vo = "<tarvoobj><type>V/O</type><clip><seconds>45</seconds></clip></tarvoobj>";
    const QString notes = "<tarvotext><text>60 seconds</text></tarvotext>";
    const QStringList records{
        "<tarvoobj>" + notes + pkg + "<tarvoobj><type>FONT</type></tarvoobj></tarvoobj>",
        "<tarvoobj>" + sot + vo + "</tarvoobj>",
        "<tarvoobj><tarvoobj><type>SOT</type><clip><seconds>abc</seconds></clip></tarvoobj>"
        "<tarvoobj><type>PKG</type></tarvoobj></tarvoobj>",
        "not xml <tarvoobj>", ""};
    // 120 is PKG 90 plus SOT 29.6 rounded to 30; the V/O clip, the notes text, the FONT event, the
    // PKG without a clip, the unreadable seconds, and the malformed and empty records add nothing.
    QCOMPARE(timing::videoseconds(records), qint64(120));
    QCOMPARE(timing::videoseconds({}), qint64(0));
}

// A clip event counts its item length when the producer gave one, else its
// movie's length; both are kept in the record.
void TestTiming::itemlengths_data()
{
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<qint64>("seconds");
    // Builds one clip record nested two levels deep, leaving out duration or seconds when it is
    // passed null.
    const auto clip = [](const char *type, const char *duration, const char *seconds) {
        QString fields;
        if (duration)
            fields += QStringLiteral("<duration>%1</duration>").arg(QLatin1String(duration));
        if (seconds)
            fields += QStringLiteral("<seconds>%1</seconds>").arg(QLatin1String(seconds));
        return QStringLiteral("<tarvoobj><tarvoobj><type>%1</type><clip><name></name>%2</clip>"
                              "</tarvoobj></tarvoobj>")
            .arg(QLatin1String(type), fields);
    };
    QTest::newRow("SOT cut short, PKG without movie")
        << QStringList{clip("SOT", "0:04", "10"), clip("PKG", "1:00", nullptr)} << qint64(64);
    QTest::newRow("length longer than the movie")
        << QStringList{clip("PKG", "2:05", "30.5")} << qint64(125);
    QTest::newRow("untouched length counts the movie")
        << QStringList{clip("SOT", "0:00", "29.6")} << qint64(30);
    QTest::newRow("no length element") << QStringList{clip("SOT", nullptr, "45")} << qint64(45);
    QTest::newRow("empty length") << QStringList{clip("PKG", "", "12")} << qint64(12);
    QTest::newRow("unreadable length") << QStringList{clip("PKG", "1:_5", "7")} << qint64(7);
    // 12:30 is 12 * 60 + 30 = 750.
    QTest::newRow("ten minutes and more")
        << QStringList{clip("PKG", "12:30", nullptr)} << qint64(750);
    QTest::newRow("blanks around, one digit of seconds")
        << QStringList{clip("SOT", " \t1:5\n", "7")} << qint64(65);
    // Lengths not in m:ss form fall back to the movie's seconds: three seconds digits, missing
    // minutes, hours, too many minute digits, or a blank inside.
    QTest::newRow("three digits of seconds") << QStringList{clip("SOT", "1:005", "7")} << qint64(7);
    QTest::newRow("no minutes") << QStringList{clip("SOT", ":30", "7")} << qint64(7);
    QTest::newRow("hours") << QStringList{clip("SOT", "1:05:00", "7")} << qint64(7);
    QTest::newRow("ten digits of minutes")
        << QStringList{clip("SOT", "1234567890:00", "7")} << qint64(7);
    QTest::newRow("blank inside") << QStringList{clip("SOT", "1 :05", "7")} << qint64(7);
    QTest::newRow("V/O counts nothing") << QStringList{clip("V/O", "0:45", "45")} << qint64(0);
    // The type matches regardless of case, and the 0:20 length wins over 99.
    QTest::newRow("lower-case type") << QStringList{clip("sot", "0:20", "99")} << qint64(20);
    QTest::newRow("neither") << QStringList{clip("PKG", nullptr, nullptr)} << qint64(0);
}

void TestTiming::itemlengths()
{
    QFETCH(QStringList, records);
    QFETCH(qint64, seconds);
    QCOMPARE(timing::videoseconds(records), seconds);
}

void TestTiming::hugeDurations()
{
    const QString sot = "<tarvoobj><tarvoobj><type>SOT</type><clip><seconds>2000000000</seconds>"
                        "</clip></tarvoobj></tarvoobj>";
    // Two clips of 2000000000 seconds add up past the int range, hence the qint64 result.
    QCOMPARE(timing::videoseconds({sot, sot}), qint64(4000000000));
    // clampseconds pins values to the int limits.
    QCOMPARE(timing::clampseconds(4000000000), 2147483647);
    QCOMPARE(timing::clampseconds(-4000000000), -2147483647 - 1);
    QCOMPARE(timing::clampseconds(95), 95);
    // 2147483647 s is 35791394 minutes and 7 seconds, and minutes are not wrapped.
    QCOMPARE(timing::timetext(timing::clampseconds(4000000000)), QString("35791394:07"));
}

void TestTiming::timingline()
{
    // Fields are joined by fixed runs of blanks; Est Total shows the last argument, 131 s, as
    // 02:11.
    QCOMPARE(timing::timingline(120, "00:36", 200, "01:35", 131),
             QString("Words:120     Readtime:00:36 @ 200 WPM     Video Duration:01:35      Est "
                     "Total:02:11"));
    QCOMPARE(
        timing::timingline(0, "00:00", 200, "", 0),
        QString("Words:0     Readtime:00:00 @ 200 WPM     Video Duration:      Est Total:00:00"));
}

QTEST_GUILESS_MAIN(TestTiming)
#include "tst_timing.moc"
