/*
 * Tests the XML reader. XmlDocument::parse takes a QString and parseBytes takes bytes; both build
 * a tree of XmlNode values that can be searched by name, compared by name or text, and written
 * back as text. Broken input throws XmlException carrying a message, a line and an element name,
 * and both paths must give the same refusal for the same input. isPlainXml decides whether bytes
 * fall in a narrow subset of UTF-8 XML. Its last tables put names and text at shifting lengths and
 * offsets.
 */
#include "platform/plainxml.h"
#include "platform/xmldom.h"

#include <QStringEncoder>
#include <QTest>

// Each _data slot fills a table, and QTest runs the matching slot once per row.
class TestXmlDom : public QObject
{
    Q_OBJECT
private slots:
    void keepsWhitespaceOnlyText_data();
    void keepsWhitespaceOnlyText();
    void textFormAddsNoWhitespace();
    void descendantsInDocumentOrderWithoutSelf();
    void isNamedAsNameCompares_data();
    void isNamedAsNameCompares();
    void hasTextAsTextCompares_data();
    void hasTextAsTextCompares();
    void rejectsWhatIsNotOneDocument_data();
    void rejectsWhatIsNotOneDocument();
    void errorCarriesLineAndNode();
    void readsBytesInTheirEncoding_data();
    void readsBytesInTheirEncoding();
    void rejectsBytesThatAreNotText_data();
    void rejectsBytesThatAreNotText();
    void prefixesNeedNoDeclaration();
    void oddEncodingsBringNoControlCharacters();
    void refusesWhatOnlyTheStrictCheckRefuses_data();
    void refusesWhatOnlyTheStrictCheckRefuses();
    void plainSubset_data();
    void plainSubset();
    void plainTextAtEveryOffset_data();
    void plainTextAtEveryOffset();
};

// Text that is only whitespace is kept untrimmed, while line ends and entities are normalised
// before text() returns it.
void TestXmlDom::keepsWhitespaceOnlyText_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("text");
    QTest::newRow("line end") << "<r><text>\n</text></r>"
                              << "\n";
    QTest::newRow("blanks") << "<r><text>  </text></r>"
                            << "  ";
    // A CRLF and a lone CR both become LF.
    QTest::newRow("crlf becomes lf") << "<r><text>a\r\nb\rc</text></r>"
                                     << "a\nb\nc";
    QTest::newRow("entities decoded") << "<r><text>&lt;&amp;&gt;&apos;&quot;</text></r>"
                                      << "<&>'\"";
    QTest::newRow("empty element") << "<r><text/></r>"
                                   << "";
    QTest::newRow("non-ascii") << "<r><text>Grüße €</text></r>"
                               << "Grüße €";
}

void TestXmlDom::keepsWhitespaceOnlyText()
{
    QFETCH(QString, xml);
    QFETCH(QString, text);
    const XmlDocument doc = XmlDocument::parse(xml);
    // firstDescendant finds the text element at any depth below the root.
    QCOMPARE(doc.documentElement().firstDescendant("text").text(), text);
}

void TestXmlDom::textFormAddsNoWhitespace()
{
    // The declaration and DOCTYPE do not appear in the element's written form.
    const XmlDocument doc = XmlDocument::parse(
        "<?xml version=\"1.0\"?><!DOCTYPE x><r><tarvoobj><type>V/O</type><note>a &lt; b &amp; "
        "\"c\"</note><empty/></tarvoobj></r>");
    // firstChild of the root is tarvoobj, since no text sits between them.
    const QString form = doc.documentElement().firstChild().toString();
    // The writer escapes < and & but not quotes, writes an empty element as a start and end tag,
    // and adds no indents or line breaks.
    QCOMPARE(form, QString("<tarvoobj><type>V/O</type><note>a &lt; b &amp; \"c\"</note><empty>"
                           "</empty></tarvoobj>"));
    // The text form parses back to the same text form.
    QCOMPARE(XmlDocument::parse(form).documentElement().toString(), form);
}

void TestXmlDom::descendantsInDocumentOrderWithoutSelf()
{
    const XmlDocument doc =
        XmlDocument::parse("<type><a><type>1</type></a><type>2<type>3</type></type></type>");
    const XmlNode root = doc.documentElement();
    QStringList found;
    for (const XmlNode &n : root.descendants("type"))
        found << n.text();
    QCOMPARE(found, QStringList({"1", "2", "3"}));
    // A name not found gives a null node, not an exception.
    QVERIFY(root.firstDescendant("missing").isNull());
}

// Each row must give the same answer from isNamed and from QString::compare with the same case
// sensitivity.
void TestXmlDom::isNamedAsNameCompares_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<bool>("anycase");
    QTest::addColumn<bool>("named");
    QTest::newRow("same") << "tarvotext"
                          << "tarvotext" << false << true;
    QTest::newRow("other case") << "tarvotext"
                                << "TarvoText" << false << false;
    QTest::newRow("other case, any case") << "TarvoText"
                                          << "tarvoTEXT" << true << true;
    QTest::newRow("longer") << "tarvotexts"
                            << "tarvotext" << true << false;
    QTest::newRow("shorter") << "tarvotex"
                             << "tarvotext" << true << false;
    // An empty wanted name never matches, since a parsed element always has a name.
    QTest::newRow("nothing wanted") << "a"
                                    << "" << true << false;
    QTest::newRow("digits and signs") << "a-1.b_2"
                                      << "A-1.B_2" << true << true;
    // Case folding reaches past ASCII, but only when any case is asked.
    QTest::newRow("not ASCII") << "caf\u00e9"
                               << "CAF\u00c9" << true << true;
    QTest::newRow("not ASCII, case kept") << "caf\u00e9"
                                          << "CAF\u00c9" << false << false;
    // The Kelvin sign folds to k in QString's case-insensitive compare, and isNamed must fold it
    // the same way from either side.
    QTest::newRow("Kelvin sign named") << "\u212aa"
                                       << "KA" << true << true;
    QTest::newRow("Kelvin sign wanted") << "ka"
                                        << "\u212aA" << true << true;
    // A non-ASCII first character does not stop the compare of the ASCII after it.
    QTest::newRow("ASCII after not") << "\u00e9a"
                                     << "\u00e9b" << true << false;
}

void TestXmlDom::isNamedAsNameCompares()
{
    QFETCH(QString, element);
    QFETCH(QString, wanted);
    QFETCH(bool, anycase);
    QFETCH(bool, named);
    // The name is parsed as a one-element document, so each row's name must be a valid XML name.
    const XmlNode node = XmlDocument::parse("<" + element + "/>").documentElement();
    const Qt::CaseSensitivity cs = anycase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    QCOMPARE(node.name().compare(wanted, cs) == 0, named);
    QCOMPARE(node.isNamed(wanted, cs), named);
}

// The same pairing for text: hasText must agree with comparing text().
void TestXmlDom::hasTextAsTextCompares_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<bool>("anycase");
    QTest::addColumn<bool>("equal");
    QTest::newRow("same") << "<t>PKG</t>"
                          << "PKG" << false << true;
    QTest::newRow("other case") << "<t>PKG</t>"
                                << "pkg" << false << false;
    QTest::newRow("other case, any case") << "<t>PKG</t>"
                                          << "pkg" << true << true;
    QTest::newRow("longer") << "<t>PKGS</t>"
                            << "PKG" << true << false;
    QTest::newRow("shorter") << "<t>PK</t>"
                             << "PKG" << true << false;
    // An empty element has empty text, equal to an empty wanted string.
    QTest::newRow("empty") << "<t/>"
                           << "" << true << true;
    QTest::newRow("empty, something wanted") << "<t/>"
                                             << "PKG" << true << false;
    QTest::newRow("entity") << "<t>P&amp;G</t>"
                            << "p&g" << true << true;
    QTest::newRow("Kelvin sign") << "<t>P\u212aG</t>"
                                 << "pkg" << true << true;
    // Text and a CDATA section next to each other join into one text, PKG.
    QTest::newRow("text and CDATA") << "<t>P<![CDATA[KG]]></t>"
                                    << "pkg" << true << true;
    // Child elements are skipped: only the element's own text counts, wherever the child sits.
    QTest::newRow("element first") << "<t><x/>PKG</t>"
                                   << "PKG" << false << true;
    QTest::newRow("element after") << "<t>PKG<x/></t>"
                                   << "PKG" << false << true;
    // Text inside a child does not count, so the element's text is empty.
    QTest::newRow("only an element") << "<t><x>PKG</x></t>"
                                     << "" << false << true;
}

void TestXmlDom::hasTextAsTextCompares()
{
    QFETCH(QString, xml);
    QFETCH(QString, wanted);
    QFETCH(bool, anycase);
    QFETCH(bool, equal);
    const XmlNode node = XmlDocument::parse(xml).documentElement();
    const Qt::CaseSensitivity cs = anycase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    QCOMPARE(node.text().compare(wanted, cs) == 0, equal);
    QCOMPARE(node.hasText(wanted, cs), equal);
    // A null XmlNode has empty text, so hasText on it is true only for an empty wanted string.
    QCOMPARE(XmlNode().hasText(wanted, cs), wanted.isEmpty());
}

void TestXmlDom::rejectsWhatIsNotOneDocument_data()
{
    QTest::addColumn<QString>("xml");
    QTest::newRow("empty") << "";
    QTest::newRow("plain words") << "Hello world";
    QTest::newRow("two roots") << "<a/><b/>";
    QTest::newRow("text after root") << "<a/>tail";
    // nbsp is not one of the five predefined entities, and no DOCTYPE declares it.
    QTest::newRow("undeclared entity") << "<a>&nbsp;</a>";
    QTest::newRow("truncated") << "<a><b>text</b>";
    // A control character other than tab, CR and LF is not XML 1.0 text.
    QTest::newRow("control character") << QString("<a>\x07</a>");
    QTest::newRow("mismatched tags") << "<a><b></a></b>";
}

void TestXmlDom::rejectsWhatIsNotOneDocument()
{
    QFETCH(QString, xml);
    // Each row must throw XmlException; returning normally fails the row.
    QVERIFY_THROWS_EXCEPTION(XmlException, XmlDocument::parse(xml));
}

void TestXmlDom::errorCarriesLineAndNode()
{
    try {
        XmlDocument::parse("<tarvoscript>\n<tarvotext>\n<text>a</txt>\n</tarvotext></tarvoscript>");
        QFAIL("parsed a broken document");
    } catch (const XmlException &e) {
        QCOMPARE(e.line, 3);
        // node is the element left open, not the mistyped end tag's name.
        QCOMPARE(e.node, QString("text"));
        QVERIFY(!e.message.isEmpty());
    }
}

// The check and the tree see the same characters, whatever the bytes declare.
void TestXmlDom::readsBytesInTheirEncoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("utf-8") << QByteArray("<r><text>caf\xc3\xa9</text></r>") << "café";
    QTest::newRow("utf-8 with mark")
        << QByteArray("\xef\xbb\xbf<?xml version=\"1.0\" "
                      "encoding=\"UTF-8\"?><r><text>caf\xc3\xa9</text></r>")
        << "café";
    // The declared ISO-8859-1 reads the single byte after caf as é.
    QTest::newRow("latin-1 declared")
        << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r><text>caf\xe9</text></r>")
        << "café";
    // WriteBom puts a byte-order mark before the little-endian UTF-16, and parseBytes reads the
    // encoding from it.
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    QTest::newRow("utf-16 with mark") << QByteArray(utf16(u"<r><text>é</text></r>")) << "é";
}

void TestXmlDom::readsBytesInTheirEncoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    // Unlike parse, parseBytes finds the encoding from a mark or the declaration before building
    // the tree.
    const XmlDocument doc = XmlDocument::parseBytes(bytes);
    QCOMPARE(doc.documentElement().firstDescendant("text").text(), text);
}

void TestXmlDom::rejectsBytesThatAreNotText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // A lead byte whose next byte cannot continue it throws instead of being replaced.
    QTest::newRow("broken utf-8") << QByteArray("<r><text>\xc3\x28</text></r>");
    QTest::newRow("nul") << QByteArray("<r><text>a\0b</text></r>", 20);
    // An encoding name with no decoder makes parseBytes throw instead of guessing.
    QTest::newRow("unknown encoding")
        << QByteArray("<?xml version=\"1.0\" encoding=\"bogus\"?><r/>");
}

void TestXmlDom::rejectsBytesThatAreNotText()
{
    QFETCH(QByteArray, bytes);
    QVERIFY_THROWS_EXCEPTION(XmlException, XmlDocument::parseBytes(bytes));
}

// A string's declaration names the encoding of bytes it no longer is.
// Namespaces are not processed: a record cut out of a document whose root
// declares a prefix still parses on its own.
void TestXmlDom::prefixesNeedNoDeclaration()
{
    // parse ignores a QString's declared encoding, so é stays é and is not read again as
    // ISO-8859-1.
    const XmlDocument doc =
        XmlDocument::parse(QString::fromUtf8("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r "
                                             "xmlns:x=\"urn:x\"><x:text>é</x:text></r>"));
    // Writing the child alone drops the root and its xmlns attribute, leaving a prefix with
    // nothing declaring it.
    const QString record = doc.documentElement().firstChild().toString();
    QCOMPARE(record, QString::fromUtf8("<x:text>é</x:text>"));
    QCOMPARE(XmlDocument::parse(record).documentElement().text(), QString::fromUtf8("é"));
}

// UTF-7's decoder lets a raw control character through as a replacement
// character; the tree must not hold the character itself, or the record's
// text form would not parse again.
void TestXmlDom::oddEncodingsBringNoControlCharacters()
{
    const XmlDocument doc = XmlDocument::parseBytes(
        "<?xml version=\"1.0\" encoding=\"UTF-7\"?><r><text>a\x05b</text></r>");
    const QString form = doc.documentElement().toString();
    // No character reference in the written form shows the control character was never stored to
    // be escaped.
    QVERIFY2(!form.contains(QLatin1String("&#")), qPrintable(form));
    // Parsing the written form again must not throw; any XmlException fails the test.
    XmlDocument::parse(form);
}

// pugixml takes all of these; the reader refuses them with the strict
// check's message, line and element, whether they come as bytes or as text.
void TestXmlDom::refusesWhatOnlyTheStrictCheckRefuses_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("node");
    // Messages must match the strict check's wording exactly.
    const QString extra = QStringLiteral("Extra content at end of document.");
    const QString badreference = QStringLiteral("Invalid character reference.");
    // After the root closes, line and node are those of the last element opened: b here, not r.
    QTest::newRow("second root") << QByteArray("<r><a/><b/></r><c/>") << extra << 1 << "b";
    QTest::newRow("text after root") << QByteArray("<r/>\ntail") << extra << 2 << "r";
    QTest::newRow("undeclared entity")
        << QByteArray("<r>&nbsp;</r>") << "Entity 'nbsp' not declared." << 1 << "r";
    QTest::newRow("bare ampersand")
        << QByteArray("<r>a & b</r>") << "Expected '#' or '[a-zA-Z]', but got ' '." << 1 << "r";
    QTest::newRow("control character")
        << QByteArray("<r>\n<text>\x0b</text></r>") << "Unexpected ''." << 2 << "text";
    QTest::newRow("reference to a control character")
        << QByteArray("<r>&#1;</r>") << badreference << 1 << "r";
    QTest::newRow("reference to a noncharacter")
        << QByteArray("<r>&#xFFFE;</r>") << badreference << 1 << "r";
    // A noncharacter sent as raw UTF-8, not as a reference, is refused too.
    QTest::newRow("noncharacter") << QByteArray("<r>\xef\xbf\xbf</r>") << "Unexpected ''." << 1
                                  << "r";
    // Errors inside the root's start tag carry an empty node, since no element is open yet.
    QTest::newRow("attribute twice")
        << QByteArray("<r a='1' a='2'/>") << "Attribute 'a' redefined." << 1 << "";
    QTest::newRow("< in an attribute") << QByteArray("<r a='<'/>") << "Unexpected '<'." << 1 << "";
    QTest::newRow("]]> in text") << QByteArray("<r>]]></r>")
                                 << "Sequence ']]>' not allowed in content." << 1 << "r";
    // Two hyphens inside a comment must end it, so the checker then expects the closing >.
    QTest::newRow("double hyphen in a comment")
        << QByteArray("<r><!-- a -- b --></r>") << "Expected '>', but got ' '." << 1 << "r";
    // One leading space is enough to put the declaration off the start.
    QTest::newRow("declaration not first")
        << QByteArray(" <?xml version='1.0'?><r/>") << "XML declaration not at start of document."
        << 1 << "";
}

void TestXmlDom::refusesWhatOnlyTheStrictCheckRefuses()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QFETCH(int, line);
    QFETCH(QString, node);
    // Each row runs twice, as bytes and as a QString decoded from UTF-8, and both must give the
    // same message, line and node.
    for (const bool astext : {false, true}) {
        try {
            // The result is thrown away; only whether and what it throws matters.
            astext ? XmlDocument::parse(QString::fromUtf8(bytes)) : XmlDocument::parseBytes(bytes);
            QFAIL("parsed a document the strict check refuses");
        } catch (const XmlException &e) {
            QCOMPARE(e.message, message);
            QCOMPARE(e.line, line);
            QCOMPARE(e.node, node);
        }
    }
}

// isPlainXml takes raw bytes; anything outside its subset gives false, even valid XML such as
// comments or CDATA.
void TestXmlDom::plainSubset_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("plain");
    // A whole saved script with a declaration, a DOCTYPE, predefined entities, a numeric reference
    // and four-byte UTF-8 is still plain.
    QTest::newRow("a saved script")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><!DOCTYPE tarvoncsscript>"
                      "<tarvoscript version=\"1.0\"><tarvotext><text>caf\xc3\xa9 &lt;&amp;&gt; "
                      "&#233; \xf0\x9f\x98\x80</text></tarvotext><tarvoobj><tarvoobj>"
                      "<type>PKG</type><clip><seconds>5</seconds></clip></tarvoobj></tarvoobj>"
                      "</tarvoscript>")
        << true;
    // A record with no declaration is plain, and tab, CR and LF are allowed in text.
    QTest::newRow("a record") << QByteArray("<tarvoobj><text>\t\r\n</text><x/></tarvoobj>") << true;
    QTest::newRow("comment") << QByteArray("<r><!-- c --></r>") << false;
    QTest::newRow("cdata") << QByteArray("<r><![CDATA[x]]></r>") << false;
    // A byte-order mark, or a declared encoding other than UTF-8, is outside the subset.
    QTest::newRow("byte-order mark") << QByteArray("\xef\xbb\xbf<r/>") << false;
    QTest::newRow("latin-1") << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r/>")
                             << false;
    // Prefixed names are not plain, though parse accepts them.
    QTest::newRow("prefix") << QByteArray("<x:r/>") << false;
    QTest::newRow("mismatched") << QByteArray("<r></s>") << false;
    QTest::newRow("truncated character") << QByteArray("<r>\xc3</r>") << false;
    QTest::newRow("surrogate") << QByteArray("<r>\xed\xa0\x80</r>") << false;
    QTest::newRow("overlong") << QByteArray("<r>\xc0\xbc</r>") << false;
    QTest::newRow("end tag longer") << QByteArray("<ab></abc>") << false;
    QTest::newRow("end tag shorter") << QByteArray("<abc></ab>") << false;
    QTest::newRow("end tag of another case") << QByteArray("<ab></aB>") << false;
    // Whitespace, line ends included, may sit between an end tag's name and >.
    QTest::newRow("end tag spaced") << QByteArray("<ab></ab \n>") << true;
    QTest::newRow("end tag cut short") << QByteArray("<abc></ab") << false;
    // An end tag must match the innermost open element: first a, then a.b.
    QTest::newRow("end tag nested") << QByteArray("<a.b><a></a></a.b>") << true;
    QTest::newRow("entities") << QByteArray("<r>&amp;&apos;&lt;&gt;&quot;</r>") << true;
    QTest::newRow("entity unended") << QByteArray("<r>&amp</r>") << false;
    // An entity name must end at the semicolon, so &ampx; is not &amp; followed by text.
    QTest::newRow("entity longer") << QByteArray("<r>&ampx;</r>") << false;
    QTest::newRow("entity undeclared") << QByteArray("<r>&nbsp;</r>") << false;
    QTest::newRow("entity at the end") << QByteArray("<r>&") << false;
    // U+10FFFF is a noncharacter, so even a reference to it is refused.
    QTest::newRow("largest reference") << QByteArray("<r>&#x10FFFF;</r>") << false;
    QTest::newRow("reference to a supplementary") << QByteArray("<r>&#x10000;&#65533;</r>") << true;
    QTest::newRow("name of digits after") << QByteArray("<a-1.b_c></a-1.b_c>") << true;
    QTest::newRow("name of a digit first") << QByteArray("<1a></1a>") << false;
    // Names starting with xml in any case are reserved.
    QTest::newRow("reserved name") << QByteArray("<XmLa></XmLa>") << false;
    // Names and end tags are read in blocks of bytes where the text goes on.
    const QByteArray after(20, 'z');
    QTest::newRow("end tag longer, text after") << "<r><ab></abc>" + after + "</r>" << false;
    QTest::newRow("end tag shorter, text after") << "<r><abc></ab>" + after + "</r>" << false;
    QTest::newRow("end tag of another case, text after")
        << "<r><ab></aB>" + after + "</r>" << false;
    // Name lengths just below, at and just above 16 and 32 bytes.
    for (const int size : {15, 16, 17, 31, 32, 33}) {
        // Five copies make 35 bytes, cut to size; every cut starts with a letter, so each is a
        // valid name.
        const QByteArray name = QByteArray("a-1.b_c").repeated(5).left(size);
        QByteArray other = name;
        // Only the last byte differs, and Z never occurs in the pattern, so other never equals
        // name.
        other.back() = 'Z';
        QTest::addRow("name of %d bytes", size)
            << "<r><" + name + ">" + after + "</" + name + ">" + after + "</r>" << true;
        QTest::addRow("name of %d bytes, end tag differing last", size)
            << "<r><" + name + ">" + after + "</" + other + ">" + after + "</r>" << false;
        // An extra x makes the end tag longer than the start tag's name.
        QTest::addRow("name of %d bytes, end tag longer", size)
            << "<r><" + name + ">" + after + "</" + name + "x>" + after + "</r>" << false;
    }
}

void TestXmlDom::plainSubset()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, plain);
    QCOMPARE(isPlainXml(bytes), plain);
}

// Text is passed over in blocks of bytes: what it holds is put at every
// offset from a block's start, the ends of its characters across them.
void TestXmlDom::plainTextAtEveryOffset_data()
{
    QTest::addColumn<QByteArray>("inner");
    QTest::addColumn<bool>("plain");
    // Every single byte value, alone in text. Printable ASCII other than < and & is taken, and so
    // are tab, LF and CR. 7F is not taken, and no byte from 80 up is a whole UTF-8 character
    // alone.
    for (int c = 0; c < 256; ++c) {
        const bool taken =
            (c >= 0x20 && c < 0x7F && c != '<' && c != '&') || c == '\t' || c == '\n' || c == '\r';
        QTest::addRow("byte %02x", c) << QByteArray(1, char(c)) << taken;
    }
    QTest::newRow("two bytes") << QByteArray("\xc3\xa9") << true;
    QTest::newRow("three bytes") << QByteArray("\xe2\x82\xac") << true;
    QTest::newRow("four bytes") << QByteArray("\xf0\x9f\x98\x80") << true;
    // A lead byte followed by an ASCII byte is broken UTF-8.
    QTest::newRow("lead byte alone") << QByteArray("\xc3z") << false;
    QTest::newRow("noncharacter") << QByteArray("\xef\xbf\xbe") << false;
    // C1 controls are refused even when properly encoded.
    QTest::newRow("C1 control") << QByteArray("\xc2\x85") << false;
    // ]]> is refused in text, but a space inside it, or three ] with no >, is fine.
    QTest::newRow("]]>") << QByteArray("]]>") << false;
    QTest::newRow("]] >") << QByteArray("]] >") << true;
    QTest::newRow("] ]>") << QByteArray("] ]>") << true;
    QTest::newRow("]]]") << QByteArray("]]]") << true;
    QTest::newRow("entity") << QByteArray("&amp;") << true;
    QTest::newRow("reference") << QByteArray("&#xe9;") << true;
    // A whole child element inside the text is plain, but a lone end tag closes against r and
    // mismatches.
    QTest::newRow("element") << QByteArray("<b/>") << true;
    QTest::newRow("end tag") << QByteArray("</b>") << false;
}

void TestXmlDom::plainTextAtEveryOffset()
{
    QFETCH(QByteArray, inner);
    QFETCH(bool, plain);
    // The three bytes of <r> come first, so inner starts at each offset from 3 to 42.
    for (int before = 0; before < 40; ++before) {
        for (const int after : {0, 1, 15, 16, 17, 40}) {
            const QByteArray bytes =
                "<r>" + QByteArray(before, 'a') + inner + QByteArray(after, 'z') + "</r>";
            // On failure the bytes are printed percent-encoded, since they may not be printable.
            QVERIFY2(isPlainXml(bytes) == plain, bytes.toPercentEncoding().constData());
        }
    }
}

QTEST_GUILESS_MAIN(TestXmlDom)
#include "tst_xmldom.moc"
