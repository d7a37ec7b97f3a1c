#pragma once

#include "platform/xmldom.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// The one definition of the script XML: a file is head + body + tail, the
// body being right-column text runs alternating with tag records. The
// clipboard uses the same element names under a bare root.
namespace scriptformat {

inline const QString head =
    QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><!DOCTYPE tarvoncsscript>"
                   "<tarvoscript version=\"1.0\">");
inline const QString tail = QStringLiteral("</tarvoscript>");

inline const QString rootElement = QStringLiteral("tarvoscript");
inline const QString runElement = QStringLiteral("tarvotext");
// The text of a run, and of a FONT event's line.
inline const QString textElement = QStringLiteral("text");
inline const QString recordElement = QStringLiteral("tarvoobj");
inline const QString typeElement = QStringLiteral("type");

// Elements of event records.
inline const QString clipElement = QStringLiteral("clip");
inline const QString durationElement = QStringLiteral("duration");
inline const QString startTimeElement = QStringLiteral("starttime");
inline const QString secondsElement = QStringLiteral("seconds");
inline const QString anchorNameElement = QStringLiteral("anchorname");
inline const QString anchorLabelElement = QStringLiteral("anchorlabel");
inline const QString fieldElement = QStringLiteral("field"); // one line of a FONT event
inline const QString fieldNumberElement = QStringLiteral("number");
// The empty fields a new clip or graphic starts with, ahead of its length or
// start time.
inline const QString newClipFields =
    QStringLiteral("<name></name><displayname></displayname><volume></volume><path></path>"
                   "<id></id><mosid></mosid>");

QString startTag(const QString &name);
QString endTag(const QString &name);
// An element around text that is already escaped.
QString element(const QString &name, const QString &escapedText);
// A text run around text that is already escaped.
QString textrun(const QString &escapedText);

// One item of a body, in document order.
struct BodyItem {
    enum Kind { Run, Record };
    Kind kind = Run;
    // Run: the run's text, decoded.
    QString text;
    // Record: its kind, the first type element below it.
    QString type;
    // Record: the parsed tag record; its text form is record.toString(),
    // written only by the readers that want it.
    XmlNode record;
};

// Reads the element children of a body's root: a child named tarvotext (any case) is a
// text run holding the text of its first text element; every other child is
// taken as a tag record.
QList<BodyItem> readbody(const XmlNode &root);

// A tag record's kind: its first type element, at any depth.
QString recordkind(const XmlNode &record);
// The same read from a record's text form without a parse: the text of its
// first type element, or nothing when it has none (or writes it otherwise).
QStringView recordkindtext(const QString &record);
// A tag record's text form without its notes: typing a note changes none of
// its events, and finding that out needs no parse.
QString recordevents(const QString &record);
// An event record's type: the text of its first child.
QString eventtype(const XmlNode &record);
// An item length, minutes and two-digit seconds ("1:05", "12:30"), in
// seconds; none for text of any other form, such as an empty one.
std::optional<qint64> lengthseconds(const QString &length);
// The summed whole seconds of a tag record's PKG and SOT events: each one's
// item length (duration) when it has one other than 0:00, else its movie's length (seconds);
// in 64 bits, as hand-edited lengths may be huge.
qint64 recordseconds(const XmlNode &tagrecord);

} // namespace scriptformat
