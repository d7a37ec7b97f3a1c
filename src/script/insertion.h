#pragma once

#include <QString>

class QWidget;
class XmlNode;
class leftfield;
class qzwg;

// The only ways events enter a script: event tags into the right column,
// FONT and BOX events into a left field. The window argument is the caller's
// document window; where the event goes is decided by the field alone.
namespace scriptglobals {

// Puts one event tag at the caret of the right column: the tag picture of the
// type word (compared ignoring case) with the tag record as its attribute, or
// the type's template when the record is empty, with the type's line ends,
// alignment and, for a new tag, its after-text. Unknown words insert nothing
// for a new tag; a tag record of no known kind (notes without events, or an
// event type this version does not know) goes in unchanged as a grey-bar tag,
// so nothing of a script is dropped.
void doinsertr(QWidget *window, const QString &typeword, qzwg *field, const QString &tagrecord);
// Whether doinsertr puts in an event tag for the type word and a parsed tag
// record.
bool insertstag(const QString &typeword, const XmlNode &tagrecord);

// Puts one FONT or BOX event at the caret of a left field (the template when
// the record is empty), stores the field into its event tag around the
// insertion and rebuilds it; the caret ends after the new event.
void doinsertl(QWidget *window, const QString &typeword, leftfield *field,
               const QString &eventrecord);

} // namespace scriptglobals
