#include "platform/xmldom.h"

#include "platform/plainxml.h"

#include <QStringDecoder>
#include <QVarLengthArray>
#include <QXmlStreamReader>
#include <cstring>
#include <optional>
#include <pugixml.hpp>

XmlException::XmlException(QString message_, int line_, QString node_)
    : message(std::move(message_)), line(line_), node(std::move(node_)),
      m_what(QStringLiteral("%1 %2 Node: %3").arg(message).arg(line).arg(node).toUtf8())
{
}

const char *XmlException::what() const noexcept
{
    return m_what.constData();
}

struct XmlNode::Tree {
    pugi::xml_document document;
};

namespace {

// A handle is a pugixml node's own pointer, under a name of ours.
pugi::xml_node nodeof(const XmlNode::Handle *handle)
{
    return pugi::xml_node(const_cast<pugi::xml_node_struct *>(
        reinterpret_cast<const pugi::xml_node_struct *>(handle)));
}

const XmlNode::Handle *handleof(pugi::xml_node node)
{
    return reinterpret_cast<const XmlNode::Handle *>(node.internal_object());
}

} // namespace

XmlNode::XmlNode(std::shared_ptr<const Tree> tree, const Handle *node)
    : m_tree(std::move(tree)), m_node(node)
{
}

XmlNode XmlNode::wrap(const Handle *node) const
{
    return node ? XmlNode(m_tree, node) : XmlNode();
}

bool XmlNode::isElement() const
{
    return nodeof(m_node).type() == pugi::node_element;
}

QString XmlNode::name() const
{
    return QString::fromUtf8(nodeof(m_node).name());
}

QString XmlNode::value() const
{
    return QString::fromUtf8(nodeof(m_node).value());
}

namespace {

bool istext(pugi::xml_node n)
{
    return n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata;
}

} // namespace

QString XmlNode::text() const
{
    // Nearly always the text is one node, read without a copy between.
    const pugi::xml_node first = nodeof(m_node).first_child();
    if (!first || (istext(first) && !first.next_sibling()))
        return QString::fromUtf8(first.value());
    // A comment or processing instruction splits the text in two nodes; the
    // text is all of them.
    QByteArray text;
    for (pugi::xml_node child : nodeof(m_node).children()) {
        if (istext(child))
            text += child.value();
    }
    return QString::fromUtf8(text);
}

XmlNode XmlNode::firstChild() const
{
    return wrap(handleof(nodeof(m_node).first_child()));
}

XmlNode XmlNode::nextSibling() const
{
    return wrap(handleof(nodeof(m_node).next_sibling()));
}

QList<XmlNode> XmlNode::children() const
{
    QList<XmlNode> result;
    for (pugi::xml_node child : nodeof(m_node).children())
        result.append(wrap(handleof(child)));
    return result;
}

namespace {

// Depth-first, document order; stops when visit returns false. A template,
// so the visit is inlined: opening a script walks every record a few times.
template <class Visit> void walkDescendants(pugi::xml_node node, const Visit &visit)
{
    pugi::xml_node current = node.first_child();
    while (current) {
        if (!visit(current))
            return;
        if (const pugi::xml_node child = current.first_child()) {
            current = child;
            continue;
        }
        pugi::xml_node next = current.next_sibling();
        while (!next) {
            current = current.parent();
            if (current == node)
                return;
            next = current.next_sibling();
        }
        current = next;
    }
}

// A name as pugixml holds it, UTF-8 and ended by a null: an ASCII name, as
// nearly every one is, is narrowed on the stack.
QVarLengthArray<char, 32> utf8name(const QString &name)
{
    QVarLengthArray<char, 32> bytes(name.size() + 1);
    char *out = bytes.data();
    for (const QChar c : name) {
        if (c.unicode() >= 0x80) {
            const QByteArray utf8 = name.toUtf8();
            bytes.resize(utf8.size() + 1);
            std::memcpy(bytes.data(), utf8.constData(), size_t(utf8.size()) + 1);
            return bytes;
        }
        *out++ = char(c.unicode());
    }
    *out = '\0';
    return bytes;
}

// Whether an element bears the name, as strcmp would tell, inline: a walk
// compares every node it passes, and most differ in their first byte. A node
// of another kind has an empty name, so its kind is asked only on a match.
Q_ALWAYS_INLINE bool elementnamed(pugi::xml_node n, const char *wanted)
{
    const char *name = n.name();
    while (*wanted && *wanted == *name)
        ++wanted, ++name;
    return *wanted == *name && n.type() == pugi::node_element;
}

// Whether UTF-8 text compares equal to wanted. ASCII against ASCII, as names
// and codes nearly always are, is compared as it is; anything else as Qt
// compares strings.
bool sameText(const char *utf8, QStringView wanted, Qt::CaseSensitivity cs)
{
    const auto fold = [cs](char16_t c) {
        return cs == Qt::CaseInsensitive && c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A'))
                                                                   : c;
    };
    qsizetype i = 0;
    for (; i < wanted.size(); ++i) {
        const char16_t w = wanted[i].unicode();
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (w == c && c - 1u < 0x7Fu)
            continue; // the same ASCII character, as most are
        if (w >= 0x80 || c >= 0x80)
            return QString::fromUtf8(utf8).compare(wanted, cs) == 0;
        if (c == 0 || fold(w) != fold(c))
            return false;
    }
    return utf8[i] == 0;
}

} // namespace

bool XmlNode::isNamed(QStringView wanted, Qt::CaseSensitivity cs) const
{
    return sameText(nodeof(m_node).name(), wanted, cs);
}

bool XmlNode::hasText(QStringView wanted, Qt::CaseSensitivity cs) const
{
    const pugi::xml_node first = nodeof(m_node).first_child();
    if (!first || (istext(first) && !first.next_sibling()))
        return sameText(first.value(), wanted, cs);
    return text().compare(wanted, cs) == 0;
}

QList<XmlNode> XmlNode::descendants(const QString &name) const
{
    QList<XmlNode> result;
    const QVarLengthArray<char, 32> wanted = utf8name(name);
    walkDescendants(nodeof(m_node), [&](pugi::xml_node n) {
        if (elementnamed(n, wanted.constData()))
            result.append(wrap(handleof(n)));
        return true;
    });
    return result;
}

XmlNode XmlNode::firstDescendant(const QString &name) const
{
    XmlNode found;
    const QVarLengthArray<char, 32> wanted = utf8name(name);
    walkDescendants(nodeof(m_node), [&](pugi::xml_node n) {
        if (elementnamed(n, wanted.constData())) {
            found = wrap(handleof(n));
            return false;
        }
        return true;
    });
    return found;
}

namespace {

// pugixml's output gathered in one buffer: a string stream costs more to
// set up than a tag record takes to write.
class BufferWriter : public pugi::xml_writer
{
public:
    void write(const void *data, size_t size) override
    {
        bytes.append(static_cast<const char *>(data), qsizetype(size));
    }
    QByteArray bytes;
};

} // namespace

QString XmlNode::toString() const
{
    if (!m_node)
        return QString();
    BufferWriter out;
    nodeof(m_node).print(out, "", pugi::format_raw | pugi::format_no_empty_element_tags,
                         pugi::encoding_utf8);
    return QString::fromUtf8(out.bytes);
}

namespace {

// pugixml is lax (two roots, text after the root, undeclared entities, control
// characters), so the well-formedness check and error position come from Qt.
// Returns the encoding the XML declaration names, if any. Entities declared
// in a document type are refused: pugixml would leave their references in the
// text. An element, which is to stand inside another's content, may hold no
// declaration or document type at all.
QString checkWellFormed(QXmlStreamReader &reader, bool element = false)
{
    // pugixml knows no namespaces: a prefix declared on the root must not
    // make a record read from the file unreadable on its own.
    reader.setNamespaceProcessing(false);
    QString elementname;
    QString encoding;
    const auto refuse = [&](const QString &why) {
        throw XmlException(why, int(reader.lineNumber()), elementname);
    };
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument:
            encoding = reader.documentEncoding().toString();
            if (element && !reader.documentVersion().isEmpty())
                refuse(QStringLiteral("An XML declaration cannot stand inside a script"));
            break;
        case QXmlStreamReader::DTD:
            if (element)
                refuse(QStringLiteral("A document type cannot stand inside a script"));
            if (!reader.entityDeclarations().isEmpty())
                refuse(QStringLiteral("Entity declarations are not supported"));
            break;
        case QXmlStreamReader::StartElement:
            elementname = reader.name().toString();
            break;
        default:
            break;
        }
    }
    if (reader.hasError())
        throw XmlException(reader.errorString(), int(reader.lineNumber()), elementname);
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

// pugixml's parse of UTF-8 text, whatever its declaration says; null with
// the error when it fails.
std::shared_ptr<const XmlNode::Tree> load(const QByteArray &utf8,
                                          std::optional<XmlException> &error)
{
    auto tree = std::make_shared<XmlNode::Tree>();
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
    const pugi::xml_parse_result result = tree->document.load_buffer(
        utf8.constData(), size_t(utf8.size()), options, pugi::encoding_utf8);
    if (!result) {
        const int line = int(utf8.left(qsizetype(result.offset)).count('\n')) + 1;
        error.emplace(QString::fromUtf8(result.description()), line, QString());
        return nullptr;
    }
    return tree;
}

std::shared_ptr<const XmlNode::Tree> loadorthrow(const QByteArray &utf8)
{
    std::optional<XmlException> error;
    auto tree = load(utf8, error);
    if (!tree)
        throw *error;
    return tree;
}

// The tree of plain text, for which the strict check could only agree;
// null for the rest, and when pugixml fails (the strict check then gives
// the message, as it would have first).
std::shared_ptr<const XmlNode::Tree> loadplain(const QByteArray &utf8)
{
    if (!isPlainXml(utf8))
        return nullptr;
    std::optional<XmlException> error;
    return load(utf8, error);
}

// Whether a string's UTF-8 form holds the very characters of the string:
// a lone surrogate would become another character there.
bool surrogatespaired(const QString &text)
{
    const QChar *c = text.constData();
    const QChar *const end = c + text.size();
    for (; c < end; ++c) {
        if (c->isHighSurrogate() && c + 1 < end && (c + 1)->isLowSurrogate())
            ++c;
        else if (c->isSurrogate())
            return false;
    }
    return true;
}

} // namespace

XmlDocument XmlDocument::parse(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    XmlDocument document;
    if (surrogatespaired(text) && (document.m_tree = loadplain(utf8)))
        return document;
    // Read from a string, Qt ignores a declared encoding, as pugixml does.
    QXmlStreamReader reader(text);
    checkWellFormed(reader);
    document.m_tree = loadorthrow(utf8);
    return document;
}

XmlDocument XmlDocument::parseElement(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    XmlDocument document;
    // The plain subset holds a declaration or document type only at the start.
    const QStringView lead = QStringView(text).trimmed();
    const bool atstart = lead.startsWith(u"<?") || lead.startsWith(u"<!");
    if (!atstart && surrogatespaired(text) && (document.m_tree = loadplain(utf8)))
        return document;
    QXmlStreamReader reader(text);
    checkWellFormed(reader, true);
    document.m_tree = loadorthrow(utf8);
    return document;
}

XmlDocument XmlDocument::parseBytes(const QByteArray &bytes)
{
    XmlDocument document;
    if ((document.m_tree = loadplain(bytes)))
        return document;
    QXmlStreamReader reader(bytes);
    const QString declared = checkWellFormed(reader);
    // Bytes in another encoding are checked and parsed again as the text Qt
    // read, so pugixml never holds characters the check did not see.
    if (std::optional<QStringDecoder> decoder = othertext(bytes, declared))
        return parse((*decoder)(bytes));
    document.m_tree = loadorthrow(bytes);
    return document;
}

XmlNode XmlDocument::documentElement() const
{
    if (!m_tree)
        return XmlNode();
    return XmlNode(m_tree, handleof(m_tree->document.document_element()));
}
