#include "platform/xmldom.h"

#include <QTest>

class TestXmlDom : public QObject
{
    Q_OBJECT
private slots:
    void keepsWhitespaceOnlyText_data();
    void keepsWhitespaceOnlyText();
    void textFormAddsNoWhitespace();
    void descendantsInDocumentOrderWithoutSelf();
    void rejectsWhatIsNotOneDocument_data();
    void rejectsWhatIsNotOneDocument();
    void errorCarriesLineAndNode();
};

void TestXmlDom::keepsWhitespaceOnlyText_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("text");
    QTest::newRow("line end") << "<r><text>\n</text></r>" << "\n";
    QTest::newRow("blanks") << "<r><text>  </text></r>" << "  ";
    QTest::newRow("crlf becomes lf") << "<r><text>a\r\nb\rc</text></r>" << "a\nb\nc";
    QTest::newRow("entities decoded") << "<r><text>&lt;&amp;&gt;&apos;&quot;</text></r>"
                                      << "<&>'\"";
    QTest::newRow("empty element") << "<r><text/></r>" << "";
    QTest::newRow("non-ascii") << "<r><text>Grüße €</text></r>" << "Grüße €";
}

void TestXmlDom::keepsWhitespaceOnlyText()
{
    QFETCH(QString, xml);
    QFETCH(QString, text);
    const XmlDocument doc = XmlDocument::parse(xml);
    QCOMPARE(doc.documentElement().firstDescendant("text").text(), text);
}

void TestXmlDom::textFormAddsNoWhitespace()
{
    const XmlDocument doc = XmlDocument::parse(
        "<?xml version=\"1.0\"?><!DOCTYPE x><r><tarvoobj><type>V/O</type><note>a &lt; b &amp; "
        "\"c\"</note><empty/></tarvoobj></r>");
    const QString form = doc.documentElement().firstChild().toString();
    QCOMPARE(form, QString("<tarvoobj><type>V/O</type><note>a &lt; b &amp; \"c\"</note><empty>"
                           "</empty></tarvoobj>"));
    // The text form parses back to the same text form.
    QCOMPARE(XmlDocument::parse(form).documentElement().toString(), form);
}

void TestXmlDom::descendantsInDocumentOrderWithoutSelf()
{
    const XmlDocument doc = XmlDocument::parse(
        "<type><a><type>1</type></a><type>2<type>3</type></type></type>");
    const XmlNode root = doc.documentElement();
    QStringList found;
    for (const XmlNode &n : root.descendants("type"))
        found << n.text();
    QCOMPARE(found, QStringList({"1", "2", "3"}));
    QVERIFY(root.firstDescendant("missing").isNull());
}

void TestXmlDom::rejectsWhatIsNotOneDocument_data()
{
    QTest::addColumn<QString>("xml");
    QTest::newRow("empty") << "";
    QTest::newRow("plain words") << "Hello world";
    QTest::newRow("two roots") << "<a/><b/>";
    QTest::newRow("text after root") << "<a/>tail";
    QTest::newRow("undeclared entity") << "<a>&nbsp;</a>";
    QTest::newRow("truncated") << "<a><b>text</b>";
    QTest::newRow("control character") << QString("<a>\x07</a>");
    QTest::newRow("mismatched tags") << "<a><b></a></b>";
}

void TestXmlDom::rejectsWhatIsNotOneDocument()
{
    QFETCH(QString, xml);
    QVERIFY_THROWS_EXCEPTION(XmlException, XmlDocument::parse(xml));
}

void TestXmlDom::errorCarriesLineAndNode()
{
    try {
        XmlDocument::parse("<tarvoscript>\n<tarvotext>\n<text>a</txt>\n</tarvotext></tarvoscript>");
        QFAIL("parsed a broken document");
    } catch (const XmlException &e) {
        QCOMPARE(e.line, 3);
        QCOMPARE(e.node, QString("text"));
        QVERIFY(!e.message.isEmpty());
    }
}

QTEST_GUILESS_MAIN(TestXmlDom)
#include "tst_xmldom.moc"
