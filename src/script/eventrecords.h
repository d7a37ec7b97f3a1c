#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class XmlNode;

// The event records the edit dialogs write: one tarvoobj element, its type
// first, then the type's fields in a fixed order, directly in the record or,
// for clips and graphics, inside one clip element.
namespace eventrecords {

struct EventFields {
    QString type;
    bool inclip = false; // the fields stand inside a clip element
    QStringList fields;  // in record order; FONT's "field" repeats, once per line
};

// The fields of a type, the type compared without regard to case; nullptr
// for a type the program does not know.
const EventFields *fieldsof(const QString &type);

// A field's text as it goes into a record: "&", "<" and ">" escaped, and the
// characters an XML file cannot hold (the C0 controls but TAB, LF and CR,
// lone surrogates, U+FFFE and U+FFFF) left out.
QString fieldtext(const QString &text);

// The full record of a type: the type text as given, then every field of the
// type in order, a missing value written empty. FONT writes one field
// element per line, numbered from 0.
QString write(const QString &type, const QHash<QString, QString> &values,
              const QStringList &lines = {});

// The element that holds the record's fields: the record itself, or its clip
// element for clips and graphics (null when there is none).
XmlNode holder(const XmlNode &record, const QString &type);

} // namespace eventrecords
