/*
 * Tests eventrecords, which writes and reads record XML. write builds a record from a type, a hash
 * of field values and a list of lines, using a fixed element order for each type. fieldtext
 * escapes text and drops characters that XML cannot hold. holder picks the node whose children
 * hold a record's fields. Each written record is also checked with scriptglobals::isitxml.
 */
#include "platform/xmldom.h"
#include "script/eventrecords.h"
#include "script/xmlhelpers.h"

#include <QtTest>

using Values = QHash<QString, QString>;

class TestEventRecords : public QObject
{
    Q_OBJECT

private slots:
    void write_data();
    void write();
    void fieldtext_data();
    void fieldtext();
    void holder_data();
    void holder();
};

void TestEventRecords::write_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<Values>("values");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("record");

    // Elements follow a fixed order for the type, whatever order the hash gives; keys not supplied
    // are written as empty elements.
    QTest::newRow("SOT, every field in order, missing ones empty")
        << "SOT" << Values{{"name", "a.mov"},   {"path", "/clips/a.mov"}, {"duration", "1:30"},
                           {"frames", "2250"},  {"seconds", "90.04"},     {"thumbpos", "3"},
                           {"thumbdata", "/9j"}}
        << QStringList()
        << "<tarvoobj><type>SOT</type><clip><name>a.mov</name><displayname></displayname>"
           "<volume></volume><path>/clips/a.mov</path><id></id><mosid></mosid><duration>1:30"
           "</duration><frames>2250</frames><seconds>90.04</seconds><thumbpos>3</thumbpos>"
           "<thumbdata>/9j</thumbdata></clip></tarvoobj>";
    // The type text is written exactly as given, and every clip field is empty.
    QTest::newRow("v/o keeps the type text as given")
        << "v/o" << Values{} << QStringList()
        << "<tarvoobj><type>v/o</type><clip><name></name><displayname></displayname><volume>"
           "</volume><path></path><id></id><mosid></mosid><duration></duration><frames>"
           "</frames><seconds></seconds><thumbpos></thumbpos><thumbdata></thumbdata></clip>"
           "</tarvoobj>";
    // BOX has its own order inside clip: graphictype and its index follow the name, starttime and
    // thumbdata follow mosid, and the note comes last and is escaped.
    QTest::newRow("BOX")
        << "BOX"
        << Values{{"name", "logo.png"},
                  {"graphictype", "Box Left"},
                  {"graphictypeindex", "1"},
                  {"starttime", "0:1_"},
                  {"note", "a<b"}}
        << QStringList()
        << "<tarvoobj><type>BOX</type><clip><name>logo.png</name><graphictype>Box Left"
           "</graphictype><graphictypeindex>1</graphictypeindex><displayname></displayname>"
           "<volume></volume><path></path><id></id><mosid></mosid><starttime>0:1_</starttime>"
           "<thumbdata></thumbdata><note>a&lt;b</note></clip></tarvoobj>";
    // The time and template sit at the top level, and each line becomes a field numbered from 0 in
    // list order with its text escaped.
    QTest::newRow("FONT, a field per line")
        << "FONT" << Values{{"time", "0:05"}, {"template", "1"}} << QStringList{"one", "t&o"}
        << "<tarvoobj><type>FONT</type><time>0:05</time><template>1</template><field><number>0"
           "</number><text>one</text></field><field><number>1</number><text>t&amp;o</text>"
           "</field></tarvoobj>";
    // The note element is written even when no note is supplied.
    QTest::newRow("DVE") << "DVE"
                         << Values{{"duration", "0:45"}, {"dvelabel", "SNG"}, {"dveindex", "0"}}
                         << QStringList()
                         << "<tarvoobj><type>DVE</type><duration>0:45</duration><note></note>"
                            "<dvelabel>SNG</dvelabel><dveindex>0</dveindex></tarvoobj>";
    QTest::newRow("REMOTE") << "REMOTE" << Values{{"note", "x"}} << QStringList()
                            << "<tarvoobj><type>REMOTE</type><duration></duration><note>x</note>"
                               "<remotelabel></remotelabel><remoteindex></remoteindex></tarvoobj>";
    // For ANCHOR, anchorname comes before the note.
    QTest::newRow("ANCHOR, the name before the notes")
        << "ANCHOR" << Values{{"anchorname", "Kim"}, {"note", "n"}} << QStringList()
        << "<tarvoobj><type>ANCHOR</type><duration></duration><anchorname>Kim</anchorname>"
           "<note>n</note><anchorlabel></anchorlabel><anchorindex></anchorindex></tarvoobj>";
    // An unknown type writes only its escaped type element, and the supplied values are dropped.
    QTest::newRow("unknown type: the type alone, escaped")
        << "A&B" << Values{{"note", "x"}} << QStringList()
        << "<tarvoobj><type>A&amp;B</type></tarvoobj>";
}

void TestEventRecords::write()
{
    QFETCH(QString, type);
    QFETCH(Values, values);
    QFETCH(QStringList, lines);
    QFETCH(QString, record);
    // Compared as exact text, so element order and escaping are both checked.
    const QString written = eventrecords::write(type, values, lines);
    QCOMPARE(written, record);
    QVERIFY(scriptglobals::isitxml(written));
}

void TestEventRecords::fieldtext_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");
    QTest::newRow("markup") << "Rock & Roll <live>"
                            << "Rock &amp; Roll &lt;live&gt;";
    // Only &, < and > are escaped; quotes are left as they are.
    QTest::newRow("quotes stay") << "it's \"x\""
                                 << "it's \"x\"";
    // Existing entities are not recognised, so every & is escaped.
    QTest::newRow("entities escaped again") << "&lt;"
                                            << "&amp;lt;";
    // C0 control characters are dropped, except tab, line feed and carriage return.
    QTest::newRow("controls but TAB LF CR")
        << QStringLiteral("a\x00\x07\tb\nc\rd\x1f") << "a\tb\nc\rd";
    // U+FFFE and U+FFFF are removed.
    QTest::newRow("noncharacters") << QStringLiteral("x\uFFFEy\uFFFFz") << "xyz";
    // Unpaired high and low surrogates are removed.
    QTest::newRow("lone surrogates") << QString("a") + QChar(0xD800) + "b" + QChar(0xDC00) << "ab";
    // A valid surrogate pair and non-ASCII letters pass through unchanged.
    QTest::newRow("pairs kept") << QStringLiteral("\U0001F600 Grüße")
                                << QStringLiteral("\U0001F600 Grüße");
}

void TestEventRecords::fieldtext()
{
    QFETCH(QString, text);
    QFETCH(QString, written);
    QCOMPARE(eventrecords::fieldtext(text), written);
}

void TestEventRecords::holder_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("name");
    QTest::newRow("DVE: the record") << "<tarvoobj><type>DVE</type><note>n</note></tarvoobj>"
                                     << "DVE"
                                     << "n";
    // The type is passed in lower case and still selects the clip, so the name outside clip is not
    // read.
    QTest::newRow("SOT: its clip")
        << "<tarvoobj><name>outside</name><type>SOT</type><clip><name>in</name></clip></tarvoobj>"
        << "sot"
        << "in";
    // Without a clip, BOX finds no name, and the root's stray name is not used.
    QTest::newRow("BOX without clip: empty")
        << "<tarvoobj><type>BOX</type><name>x</name></tarvoobj>"
        << "BOX"
        << "";
}

void TestEventRecords::holder()
{
    QFETCH(QString, record);
    QFETCH(QString, type);
    QFETCH(QString, name);
    const XmlNode root = XmlDocument::parse(record).documentElement();
    const XmlNode holder = eventrecords::holder(root, type);
    // DVE keeps its fields on the record itself, so its note is read; other rows read the name.
    const QString field = type == "DVE" ? QStringLiteral("note") : QStringLiteral("name");
    QCOMPARE(scriptglobals::findnodetotext(holder, field), name);
}

QTEST_MAIN(TestEventRecords)
#include "tst_eventrecords.moc"
