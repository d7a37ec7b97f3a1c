/*
 * Tests converttoprompttext, which turns a script document into the plain text the prompter
 * scrolls and reports a problem code with it. The helpers build script bodies from the run and tag
 * pieces and wrap them in scriptformat's head and tail. converts compares whole outputs row by
 * row. Two further tests cover empty input and input that does not parse as XML.
 */
#include "prompter/prompttext.h"
#include "script/scriptformat.h"
#include "support/scriptbits.h"

#include <QtTest>

namespace {

QString script(const QString &body)
{
    return scriptformat::head + body + scriptformat::tail;
}

// Builds a tag whose body is a type element followed by the given fields, with no clip.
QString record(const QString &type, const QString &fields = QString())
{
    return tag(QStringLiteral("<type>") + type + QStringLiteral("</type>") + fields);
}

// Builds a tag whose body is a type element and a clip that holds an empty name and the given
// timing element.
QString clipevent(const QString &type, const QString &duration)
{
    return tag(QStringLiteral("<type>") + type + QStringLiteral("</type><clip><name></name>") +
               duration + QStringLiteral("</clip>"));
}

const QString zero = QStringLiteral("<duration>0:00</duration>");

} // namespace

class TestPromptText : public QObject
{
    Q_OBJECT

private slots:
    void converts_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("expected");

        // Plain runs are joined with no separator, and line ends inside them are kept.
        QTest::newRow("runs only, joined")
            << script(run("Good ") + run("evening\nall")) << "Good evening\nall";
        QTest::newRow("root without children") << script(QString()) << "";
        // An event record shows as its type and duration in square brackets, with a blank on each
        // side and a line end after.
        QTest::newRow("new V/O") << script(tag(clipevent("V/O", zero))) << "[ V/O 0:00 ]\n";
        QTest::newRow("new SOT") << script(tag(clipevent("SOT", zero))) << "[ SOT 0:00 ]\n";
        // Within one record the FONT entry adds nothing, so PKG alone is shown.
        QTest::newRow("new PKG with its FONT")
            << script(tag(clipevent("PKG", zero) + record("FONT"))) << "[ PKG 0:00 ]\n";
        QTest::newRow("REMOTE") << script(tag(record("REMOTE"))) << "[ REMOTE ]\n";
        QTest::newRow("DVE") << script(tag(record("DVE"))) << "[ DVE ]\n";
        // An ANCHOR shows its label and its name. With neither, the brackets hold three blanks:
        // the two inside the brackets and the one between the empty label and the empty name.
        QTest::newRow("new ANCHOR: three blanks") << script(tag(record("ANCHOR"))) << "[   ]\n";
        QTest::newRow("ANCHOR with label and name")
            << script(tag(record("ANCHOR", "<anchorlabel>Anchor 1</anchorlabel>"
                                           "<anchorname>Newsdesk</anchorname>")))
            << "[ Anchor 1 Newsdesk ]\n";
        // Once the entities are decoded the label holds a doubled ampersand, and it is shown as a
        // single one.
        QTest::newRow("ANCHOR label with one shown ampersand")
            << script(tag(record("ANCHOR", "<anchorlabel>Anchor 1&amp;&amp;2</anchorlabel>"
                                           "<anchorname>Newsdesk</anchorname>")))
            << "[ Anchor 1&2 Newsdesk ]\n";
        // A record with only runs, or with nothing, gives brackets with two blanks, and its run
        // text is not shown.
        QTest::newRow("notes only: two blanks") << script(tag(run("a note"))) << "[  ]\n";
        QTest::newRow("empty tag record") << script(tag(QString())) << "[  ]\n";
        QTest::newRow("FONT leaves nothing")
            << script(run("a") + tag(record("FONT")) + run("b")) << "ab";
        // When a BOX entry comes first, the whole record shows nothing, its V/O included; when
        // REMOTE comes first, the V/O is dropped but REMOTE still shows.
        QTest::newRow("BOX first, then V/O")
            << script(tag(clipevent("BOX", "<starttime>0:00</starttime>") +
                          clipevent("V/O", "<duration>0:30</duration>")))
            << "";
        QTest::newRow("REMOTE first, then V/O")
            << script(tag(record("REMOTE") + clipevent("V/O", "<duration>0:30</duration>")))
            << "[ REMOTE ]\n";
        // A V/O with no duration of its own is shown with the duration of the entry after it, here
        // the SOT's 0:20.
        QTest::newRow("V/O without duration takes the next one")
            << script(tag(tag("<type>V/O</type><clip></clip>") +
                          clipevent("SOT", "<duration>0:20</duration>")))
            << "[ V/O 0:20 ]\n";
        // Type words are shown as written, in any case, and unknown ones are shown too.
        QTest::newRow("lower-case type kept")
            << script(tag(clipevent("v/o", "<duration>0:30</duration>"))) << "[ v/o 0:30 ]\n";
        QTest::newRow("unknown type word") << script(tag(record("WIPE"))) << "[ WIPE ]\n";
        QTest::newRow("run element in another case")
            << script("<TarvoText><text>shout</text></TarvoText>") << "shout";
        QTest::newRow("empty run") << script(run(QString()) + run("x")) << "x";
        // The event line follows the run text with no line end before it, and the next run comes
        // after the event's own line end.
        QTest::newRow("event line continues the run")
            << script(run("Good evening") + tag(clipevent("V/O", "<duration>0:30</duration>")) +
                      run("Our top story"))
            << "Good evening[ V/O 0:30 ]\nOur top story";
        QTest::newRow("entities decoded")
            << script(run("Q&amp;A &lt;live&gt; &quot;now&quot;")) << "Q&A <live> \"now\"";
        // The input holds two backslashes at each place and the output holds one.
        QTest::newRow("backslashes show once") << script(run("C:\\\\clips\\\\a")) << "C:\\clips\\a";
        QTest::newRow("notes of a tag record never shown")
            << script(tag(run("note") + record("DVE") + run("more"))) << "[ DVE ]\n";
    }
    void converts()
    {
        QFETCH(QString, xml);
        QFETCH(QString, expected);
        const PromptText result = converttoprompttext(xml);
        QCOMPARE(result.text, expected);
        // Every well-formed row must also report no problem.
        QCOMPARE(result.problem, PromptText::Problem::None);
    }

    void emptyInputGivesNothing()
    {
        // Empty input is not treated as broken markup: it gives empty text and Problem::None.
        const PromptText result = converttoprompttext(QString());
        QVERIFY(result.text.isEmpty());
        QCOMPARE(result.problem, PromptText::Problem::None);
    }

    void textThatIsNotXmlIsPromptedAsItIs_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("plain words") << "Just some words\nto read";
        // An unclosed element and a second root element both make the input fail to parse.
        QTest::newRow("broken markup") << "<tarvoscript><tarvotext><text>cut";
        QTest::newRow("two roots") << "<a/><b/>";
    }
    void textThatIsNotXmlIsPromptedAsItIs()
    {
        QFETCH(QString, input);
        const PromptText result = converttoprompttext(input);
        // Input that fails to parse is returned unchanged, so it can still be prompted, and it is
        // flagged NotXml.
        QCOMPARE(result.text, input);
        QCOMPARE(result.problem, PromptText::Problem::NotXml);
    }
};

QTEST_GUILESS_MAIN(TestPromptText)
#include "tst_prompttext.moc"
