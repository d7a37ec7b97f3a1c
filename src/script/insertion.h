#pragma once

#include <QImage>
#include <QString>

class QTextCursor;
class XmlNode;

// The only ways events enter a script: event tags into the right column's
// document, FONT and BOX events into a left field's.
namespace scriptglobals {

class TypingStyle;

// Puts one event tag at the cursor of the right column's document: the tag
// picture of the type word (compared ignoring case) with the tag record as its
// attribute, or the type's template when the record is empty, with the type's
// line ends, alignment and, for a new tag, its after-text. Unknown words
// insert nothing for a new tag; a tag record of no known kind goes in
// unchanged, so nothing of a script is dropped: notes without events as a
// NOTES plate, an event type this version does not know as a grey-bar tag.
void doinsertr(const QString &typeword, QTextCursor &cursor, const QString &tagrecord);
// The same with a parsed tag record, whose text form waits until it is read,
// as one of a run of insertions at the cursor, whose typing style it goes on
// from and leaves. Whether the tag holds notes alone: its events were all
// deleted.
bool doinsertr(const QString &typeword, QTextCursor &cursor, const XmlNode &tagrecord,
               TypingStyle &style);
// Whether doinsertr puts in an event tag for the type word and a parsed tag
// record.
bool insertstag(const QString &typeword, const XmlNode &tagrecord);
// Centres the paragraph of the tag at the cursor when the tag stands in it
// alone: where the tag of a centred event stood, whose events were deleted.
void centrelonetag(QTextCursor &tag);
// Aligns the paragraph of the tag at the cursor, when the tag stands in it
// alone, as reading the script gives it for this record: centred for notes
// alone or a centred event, at the left for an event within a line.
void alignlonetag(QTextCursor &tag, const QString &tagrecord);
// The tag picture doinsertr gives a tag of this record; null for a record
// that is no tag record.
QImage tagpicturefor(const QString &tagrecord);

// The bare event record a new FONT or BOX event of a left field starts from;
// empty for every other word.
QString lefttemplate(const QString &typeword);
// Puts one event record at the cursor of a left field's document, as an event
// box in the typing style of inserted text.
void putleftevent(QTextCursor &cursor, const QString &eventrecord);

} // namespace scriptglobals
