#include "platform/xmldom.h"

#include <QStringDecoder>
#include <QXmlStreamReader>
#include <optional>
#include <functional>
#include <sstream>

XmlException::XmlException(QString message_, int line_, QString node_)
    : message(std::move(message_)), line(line_), node(std::move(node_)),
      m_what(QStringLiteral("%1 %2 Node: %3").arg(message).arg(line).arg(node).toUtf8())
{
}

const char *XmlException::what() const noexcept
{
    return m_what.constData();
}

XmlNode::XmlNode(std::shared_ptr<const pugi::xml_document> doc, pugi::xml_node node)
    : m_doc(std::move(doc)), m_node(node)
{
}

XmlNode XmlNode::wrap(pugi::xml_node node) const
{
    return node ? XmlNode(m_doc, node) : XmlNode();
}

bool XmlNode::isElement() const
{
    return m_node.type() == pugi::node_element;
}

QString XmlNode::name() const
{
    return QString::fromUtf8(m_node.name());
}

QString XmlNode::value() const
{
    return QString::fromUtf8(m_node.value());
}

QString XmlNode::text() const
{
    return QString::fromUtf8(m_node.first_child().value());
}

XmlNode XmlNode::firstChild() const
{
    return wrap(m_node.first_child());
}

XmlNode XmlNode::nextSibling() const
{
    return wrap(m_node.next_sibling());
}

QList<XmlNode> XmlNode::children() const
{
    QList<XmlNode> result;
    for (pugi::xml_node child : m_node.children())
        result.append(wrap(child));
    return result;
}

namespace {

// Depth-first, document order; stops when visit returns false.
void walkDescendants(pugi::xml_node node, const std::function<bool(pugi::xml_node)> &visit)
{
    pugi::xml_node current = node.first_child();
    while (current) {
        if (!visit(current))
            return;
        if (current.first_child()) {
            current = current.first_child();
            continue;
        }
        while (current && current != node && !current.next_sibling())
            current = current.parent();
        if (!current || current == node)
            return;
        current = current.next_sibling();
    }
}

} // namespace

QList<XmlNode> XmlNode::descendants(const QString &name) const
{
    QList<XmlNode> result;
    const QByteArray wanted = name.toUtf8();
    walkDescendants(m_node, [&](pugi::xml_node n) {
        if (n.type() == pugi::node_element && wanted == n.name())
            result.append(wrap(n));
        return true;
    });
    return result;
}

XmlNode XmlNode::firstDescendant(const QString &name) const
{
    XmlNode found;
    const QByteArray wanted = name.toUtf8();
    walkDescendants(m_node, [&](pugi::xml_node n) {
        if (n.type() == pugi::node_element && wanted == n.name()) {
            found = wrap(n);
            return false;
        }
        return true;
    });
    return found;
}

QString XmlNode::toString() const
{
    if (!m_node)
        return QString();
    std::ostringstream out;
    m_node.print(out, "", pugi::format_raw | pugi::format_no_empty_element_tags,
                 pugi::encoding_utf8);
    const std::string bytes = out.str();
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

namespace {

// pugixml is lax (two roots, text after the root, undeclared entities, control
// characters), so the well-formedness check and error position come from Qt.
// Returns the encoding the XML declaration names, if any.
QString checkWellFormed(QXmlStreamReader &reader)
{
    // pugixml knows no namespaces: a prefix declared on the root must not
    // make a record read from the file unreadable on its own.
    reader.setNamespaceProcessing(false);
    QString element;
    QString encoding;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument:
            encoding = reader.documentEncoding().toString();
            break;
        case QXmlStreamReader::StartElement:
            element = reader.name().toString();
            break;
        default:
            break;
        }
    }
    if (reader.hasError())
        throw XmlException(reader.errorString(), int(reader.lineNumber()), element);
    return encoding;
}

// The decoder for bytes that Qt read as something else than UTF-8: a
// byte-order mark or the look of the first "<" decides, then the declaration.
std::optional<QStringDecoder> othertext(const QByteArray &bytes, const QString &declared)
{
    if (const auto found = QStringConverter::encodingForData(bytes, u'<')) {
        if (*found == QStringConverter::Utf8)
            return std::nullopt;
        return QStringDecoder(*found);
    }
    if (declared.isEmpty() ||
        QStringConverter::encodingForName(declared.toLatin1()) == QStringConverter::Utf8)
        return std::nullopt;
    return QStringDecoder(declared.toLatin1());
}

} // namespace

XmlDocument XmlDocument::load(const QByteArray &utf8)
{
    XmlDocument document;
    document.m_doc = std::make_shared<pugi::xml_document>();
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
    const pugi::xml_parse_result result = document.m_doc->load_buffer(
        utf8.constData(), size_t(utf8.size()), options, pugi::encoding_utf8);
    if (!result) {
        const int line = int(utf8.left(qsizetype(result.offset)).count('\n')) + 1;
        throw XmlException(QString::fromUtf8(result.description()), line, QString());
    }
    return document;
}

XmlDocument XmlDocument::parse(const QString &text)
{
    // Read from a string, Qt ignores a declared encoding, as pugixml does.
    QXmlStreamReader reader(text);
    checkWellFormed(reader);
    return load(text.toUtf8());
}

XmlDocument XmlDocument::parseBytes(const QByteArray &bytes)
{
    QXmlStreamReader reader(bytes);
    const QString declared = checkWellFormed(reader);
    // Bytes in another encoding are checked and parsed again as the text Qt
    // read, so pugixml never holds characters the check did not see.
    if (std::optional<QStringDecoder> decoder = othertext(bytes, declared))
        return parse((*decoder)(bytes));
    return load(bytes);
}

XmlNode XmlDocument::documentElement() const
{
    return XmlNode(m_doc, m_doc->document_element());
}
