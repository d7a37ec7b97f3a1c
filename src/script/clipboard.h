#pragma once

#include <QString>

class QMimeData;
class QTextCursor;
class ScriptDocument;
class XmlNode;

// Cut, Copy and Paste carry a range of a document through the clipboard as
// clipboard XML: a bare tarvoscript root holding the range's text runs and, in
// text order, the records of its inline objects (tag records from the right
// column, event records from a left field).
namespace scriptglobals {

// The range [start, end) as clipboard XML. Runs escape "&", "<" and ">" only
// and keep their line ends; the control characters XML does not allow are
// removed from runs and records.
QString copyasxml(const ScriptDocument &document, int start, int end);

// What Cut and Copy offer other programs: the clipboard XML under the script
// MIME type, and the range's words (without its event tags) as plain text,
// so a mail or another editor gets words, not markup.
QMimeData *clipboarddata(const ScriptDocument &document, int start, int end);
// The root of clipboard XML; a null node when the text is not XML under a
// tarvoscript root, which the caller pastes as plain text.
XmlNode clipboardroot(const QString &text);
// Whether an item of clipboard XML is an element of that name (any case).
bool isclipitem(const XmlNode &item, const QString &name);
// Whether a record is an event record (a left field's, its first child its
// type) rather than a tag record (runs and event records).
bool iseventrecord(const XmlNode &record);
// How deep the elements of any script nest: a tag record in the root, an
// event record in it, a clip in that and its fields in the clip.
constexpr int maxnesting = 32;
// Whether elements below root nest more than maxnesting deep: XML from
// another program that no script holds, which a paste refuses before any of
// it is unpacked. Looks without recursion, however deep the XML.
bool nestedtoodeep(const XmlNode &root);
// Puts the items of clipboard XML at the cursor of a right column's document:
// runs as text, records as event tags through doinsertr. An event record of
// a left field becomes the one event of a new tag.
void pasteright(const XmlNode &root, QTextCursor &cursor);

// The clipboard XML held by clipboard data: the script type when it is
// there, else the plain text, which older copies used.
QString clipboardxml(const QMimeData *data);

} // namespace scriptglobals
