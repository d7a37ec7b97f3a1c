#pragma once

#include <QList>
#include <QString>
#include <exception>
#include <memory>

// A small XML document object model on pugixml, with the operations the
// script format needs: parse a string, walk elements and their text, query
// descendants by name, and write an element's text form.
//
// Parsing is strict: the text must be one well-formed document, as Qt's
// stream reader sees it (which also gives the line of an error); text in the
// plain subset the program writes (plainxml.h) needs only the one parse of the
// tree. Whitespace-only text that is an element's only content is kept, since
// a note that is just a line end is data; the text form adds no whitespace
// between elements.

class XmlException : public std::exception
{
public:
    XmlException(QString message, int line, QString node);
    const char *what() const noexcept override;

    QString message;
    int line = 0;
    QString node; // the element being read when the error was found
private:
    QByteArray m_what;
};

class XmlNode
{
public:
    XmlNode() = default;

    bool isNull() const { return !m_node; }
    bool isElement() const;
    QString name() const;
    // Whether name() compares equal to wanted, without making a string of it.
    bool isNamed(QStringView wanted, Qt::CaseSensitivity cs = Qt::CaseSensitive) const;
    // A text node's value (entities decoded); empty for an element.
    QString value() const;
    // All of the element's own text: its text and CDATA children joined, the
    // comments and processing instructions between them left out.
    QString text() const;
    // Whether text() compares equal to wanted, without making a string of it.
    bool hasText(QStringView wanted, Qt::CaseSensitivity cs = Qt::CaseSensitive) const;

    XmlNode firstChild() const;
    XmlNode nextSibling() const;
    QList<XmlNode> children() const;
    // The query ".//name": elements of exactly that name below this node, in
    // document order, the node itself excluded.
    QList<XmlNode> descendants(const QString &name) const;
    XmlNode firstDescendant(const QString &name) const;

    // The text form: "&", "<" and ">" in text as entities, no added whitespace,
    // and an empty element written as <x></x>, as the program writes its records.
    QString toString() const;

    // The parsed tree, and one node of it; both opaque outside the XML layer.
    struct Tree;
    struct Handle;

private:
    friend class XmlDocument;
    XmlNode(std::shared_ptr<const Tree> tree, const Handle *node);
    XmlNode wrap(const Handle *node) const;

    std::shared_ptr<const Tree> m_tree; // keeps the node alive
    const Handle *m_node = nullptr;
};

class XmlDocument
{
public:
    XmlDocument() = default;

    // Throws XmlException when the text is not a well-formed XML document. A
    // declared encoding means nothing in a string.
    static XmlDocument parse(const QString &text);
    // The same for text that is to stand inside another element's content,
    // as a record stands in a file: it may hold no XML declaration or
    // document type, which a document may.
    static XmlDocument parseElement(const QString &text);
    // The same for the bytes of a file, read as UTF-8 unless a byte-order mark
    // or the XML declaration names another encoding.
    static XmlDocument parseBytes(const QByteArray &bytes);

    XmlNode documentElement() const;

private:
    std::shared_ptr<const XmlNode::Tree> m_tree;
};
