/*
 * Checks the helpers between a script's words and its XML. sendtodb escapes the markup characters
 * as entities and doubles each backslash; getfromdb undoes exactly that. appendtextrun writes the
 * same escaping into a file's run but drops control characters. fromparsedtext collapses the
 * doubled backslashes that parsed text still holds. striplowascii removes what XML cannot carry,
 * findnodetotext reads the text of the first element with a given name below a node, and isitxml
 * accepts only a single well-formed document.
 */
#include "platform/xmldom.h"
#include "script/scriptformat.h"
#include "script/xmlhelpers.h"

#include <QRandomGenerator>
#include <QTest>

using namespace scriptglobals;

class TestXmlHelpers : public QObject
{
    Q_OBJECT
private slots:
    void sendtodb_data();
    void sendtodb();
    void getfromdbInvertsSendtodb();
    void parsedTextIsDecodedOnce_data();
    void parsedTextIsDecodedOnce();
    void fromparsedtext_data();
    void fromparsedtext();
    void striplowascii();
    void charactersXmlCannotHold_data();
    void charactersXmlCannotHold();
    void findnodetotext_data();
    void findnodetotext();
    void isitxml_data();
    void isitxml();
};

void TestXmlHelpers::sendtodb_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("all six in order") << "&<>'\"\\"
                                      << "&amp;&lt;&gt;&apos;&quot;\\\\";
    QTest::newRow("three backslashes") << "\\\\\\"
                                       << "\\\\\\\\\\\\";
    QTest::newRow("line ends, tab, non-ascii pass") << "a\n\tß€"
                                                    << "a\n\tß€";
    QTest::newRow("capitals, brackets, tilde and CR pass") << "AZ[]^_`{|}~\r"
                                                           << "AZ[]^_`{|}~\r";
    // An entity the user typed is plain text, so its & is escaped like any other and decodes back
    // to the four typed characters.
    QTest::newRow("typed entity") << "&lt;"
                                  << "&amp;lt;";
    QTest::newRow("text between and around") << "say \"a\" & b\\"
                                             << "say &quot;a&quot; &amp; b\\\\";
}

void TestXmlHelpers::sendtodb()
{
    QFETCH(QString, text);
    QFETCH(QString, escaped);
    QCOMPARE(scriptglobals::sendtodb(text), escaped);
    QCOMPARE(getfromdb(escaped), text);
    // A file's text run: the same escaping, without the control characters.
    QString run = "<";
    // The \x01 and \x1f at either end are dropped, so the run equals "<" plus the escaped text.
    // The "<" already in run shows the text is appended to it, not assigned.
    scriptglobals::appendtextrun(run, QString("\x01" + text + "\x1f"));
    QCOMPARE(run, "<" + escaped);
}

void TestXmlHelpers::getfromdbInvertsSendtodb()
{
    // Decoding happens once only: "&amp;lt;" gives "&lt;", not "<".
    QCOMPARE(getfromdb("&amp;lt;"), QString("&lt;"));
    QCOMPARE(getfromdb(""), QString());
    // The alphabet mixes markup characters with the letters of the entity names and ';', so random
    // strings often spell entities or parts of them, which must come back unchanged.
    const QString alphabet = QStringLiteral("&<>'\"\\;alqtmpgu \n");
    auto *rng = QRandomGenerator::global();
    for (int round = 0; round < 500; ++round) {
        QString t;
        // bounded(20) gives lengths from 0 to 19, so empty strings are tried too.
        const int length = rng->bounded(20);
        for (int i = 0; i < length; ++i)
            t += alphabet.at(rng->bounded(alphabet.size()));
        QCOMPARE(getfromdb(scriptglobals::sendtodb(t)), t);
    }
}

// What the user typed must come back after the writer's escaping and the XML
// parser's decoding, however often it goes round.
void TestXmlHelpers::parsedTextIsDecodedOnce_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("typed entity lt") << "&lt;";
    QTest::newRow("typed entity amp") << "&amp;";
    QTest::newRow("markup characters") << "<b> & 'x' \"y\"";
    QTest::newRow("backslashes") << "C:\\path\\\\share";
    QTest::newRow("three backslashes, one at the end") << "a\\\\\\b\\";
}

void TestXmlHelpers::parsedTextIsDecodedOnce()
{
    QFETCH(QString, typed);
    QString text = typed;
    // Each round writes what the last round read, so any double escaping or double decoding would
    // grow or shrink the text over the three rounds.
    for (int round = 0; round < 3; ++round) {
        const QString xml = scriptformat::head +
                            scriptformat::textrun(scriptglobals::sendtodb(text)) +
                            scriptformat::tail;
        const QList<scriptformat::BodyItem> items =
            scriptformat::readbody(XmlDocument::parse(xml).documentElement());
        QCOMPARE(items.size(), 1);
        text = items.first().text;
    }
    QCOMPARE(text, typed);
}

void TestXmlHelpers::fromparsedtext_data()
{
    QTest::addColumn<QString>("parsed");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("none") << "abc"
                          << "abc";
    QTest::newRow("one alone") << "a\\b"
                               << "a\\b";
    QTest::newRow("one at the end") << "ab\\"
                                    << "ab\\";
    // Reading left to right, each pair of backslashes becomes one and a backslash without a
    // partner stays. Three become two (a pair, then a lone one), and four become two.
    QTest::newRow("a pair") << "\\\\"
                            << "\\";
    QTest::newRow("three") << "\\\\\\"
                           << "\\\\";
    QTest::newRow("four") << "\\\\\\\\"
                          << "\\\\";
    QTest::newRow("one, then a pair") << "\\a\\\\b"
                                      << "\\a\\b";
    // Pairs 40 characters apart check that the scan goes on past plain text after the first pair.
    QTest::newRow("pairs far apart") << QString(40, u'x') + "\\\\" + QString(40, u'y') + "\\\\"
                                     << QString(40, u'x') + "\\" + QString(40, u'y') + "\\";
}

void TestXmlHelpers::fromparsedtext()
{
    QFETCH(QString, parsed);
    QFETCH(QString, text);
    // Built from the raw characters, the copy has storage of its own, so a change made through
    // parsed's shared buffer would still show.
    const QString before(parsed.constData(), parsed.size()); // a copy of its own
    QCOMPARE(scriptglobals::fromparsedtext(parsed), text);
    QCOMPARE(parsed, before); // the caller's string is left as it was
}

void TestXmlHelpers::striplowascii()
{
    const QString in =
        QString::fromUtf16(u"a\u0000b\u0007\t\n\u000b\u000c\r\u001b\u001f\u007fé", 13);
    QCOMPARE(scriptglobals::striplowascii(in), QString::fromUtf16(u"ab\t\n\r\u007fé"));
    QCOMPARE(scriptglobals::striplowascii(""), QString());
}

void TestXmlHelpers::charactersXmlCannotHold_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept");
    // A high and a low surrogate, which together make one character above U+FFFF.
    const QChar high(0xd83d);
    const QChar low(0xde00);
    QTest::newRow("U+FFFF") << QString("a") + QChar(0xffff) + "b"
                            << "ab";
    QTest::newRow("U+FFFE at the end") << QString("ab") + QChar(0xfffe) << "ab";
    QTest::newRow("lone high surrogate") << QString("a") + high + "b"
                                         << "ab";
    QTest::newRow("lone low surrogate first") << QString(low) + "ab"
                                              << "ab";
    QTest::newRow("high surrogate at the end") << QString("ab") + high << "ab";
    // The first high has no low after it and goes; the second pairs with the low and stays.
    QTest::newRow("two highs, then a pair") << QString(high) + high + low << QString(high) + low;
    QTest::newRow("a pair stays") << QString("a") + high + low << QString("a") + high + low;
    QTest::newRow("U+FFFD and private use stay")
        << QString(QChar(0xfffd)) + QChar(0xe000) << QString(QChar(0xfffd)) + QChar(0xe000);
}

// Whatever XML cannot hold goes, in a text as in a file's run.
void TestXmlHelpers::charactersXmlCannotHold()
{
    QFETCH(QString, text);
    QFETCH(QString, kept);
    QCOMPARE(scriptglobals::striplowascii(text), kept);
    QString run;
    scriptglobals::appendtextrun(run, text);
    QCOMPARE(run, kept);
    // Wrapped in an element, the run must still parse, so nothing left in it breaks XML.
    QVERIFY(scriptglobals::isitxml("<a>" + run + "</a>"));
}

void TestXmlHelpers::findnodetotext_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    const QString vo = "<tarvoobj><type>V/O</type><clip><name>a&amp;b</name><duration>0:30"
                       "</duration></clip></tarvoobj>";
    QTest::newRow("event type") << vo << "type"
                                << "V/O";
    QTest::newRow("field at depth") << vo << "duration"
                                    << "0:30";
    QTest::newRow("entities decoded") << vo << "name"
                                      << "a&b";
    // An element that holds other elements reads as empty, not as its descendants' text.
    QTest::newRow("element content reads empty") << vo << "clip"
                                                 << "";
    QTest::newRow("absent field") << vo << "note"
                                  << "";
    // Only descendants are searched, so the root named type is no hit, and its child x has another
    // name.
    QTest::newRow("self is no hit") << "<type><x/></type>"
                                    << "type"
                                    << "";
    QTest::newRow("empty element") << "<tarvotext><text/></tarvotext>"
                                   << "text"
                                   << "";
    // The search goes through a subtree three levels deep to reach type under a later sibling.
    QTest::newRow("after a deep sibling") << "<r><a><b><c/></b></a><d><type>x</type></d></r>"
                                          << "type"
                                          << "x";
    QTest::newRow("absent below deep siblings") << "<r><a><b><c/></b></a><d/></r>"
                                                << "e"
                                                << "";
    // Names must match exactly: "cafe" and "caf" are near misses for the non-ASCII name.
    QTest::newRow("name not ASCII") << "<r><cafe>y</cafe><caf>z</caf><caf\u00e9>x</caf\u00e9></r>"
                                    << "caf\u00e9"
                                    << "x";
    QTest::newRow("name differs in case") << "<r><Type>x</Type><type>y</type></r>"
                                          << "type"
                                          << "y";
    // Matches come in document order: the text event has no type, so V/O is found before FONT in
    // the later event.
    QTest::newRow("tag record gives first event's type")
        << "<tarvoobj><tarvotext><text>n</text></tarvotext>" + vo +
               "<tarvoobj><type>FONT</type></tarvoobj></tarvoobj>"
        << "type"
        << "V/O";
}

void TestXmlHelpers::findnodetotext()
{
    QFETCH(QString, xml);
    QFETCH(QString, name);
    QFETCH(QString, text);
    QCOMPARE(scriptglobals::findnodetotext(XmlDocument::parse(xml).documentElement(), name), text);
}

void TestXmlHelpers::isitxml_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("xml");
    QTest::newRow("empty") << "" << false;
    QTest::newRow("plain words") << "Hello there" << false;
    QTest::newRow("whole script") << scriptformat::head + scriptformat::textrun("Hi") +
                                         scriptformat::tail
                                  << true;
    QTest::newRow("bare record") << "<tarvoobj><type>FONT</type></tarvoobj>" << true;
    // Two root elements are not one document.
    QTest::newRow("two roots") << "<a/><b/>" << false;
}

void TestXmlHelpers::isitxml()
{
    QFETCH(QString, text);
    QFETCH(bool, xml);
    QCOMPARE(scriptglobals::isitxml(text), xml);
    // A null node gives an empty text.
    QVERIFY(scriptglobals::findnodetotext(XmlNode(), "type").isEmpty());
}

QTEST_GUILESS_MAIN(TestXmlHelpers)
#include "tst_xmlhelpers.moc"
