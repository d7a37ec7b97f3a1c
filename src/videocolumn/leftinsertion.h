#pragma once

#include <QString>

class QWidget;
class leftfield;

namespace scriptglobals {

// Puts one FONT or BOX event at the caret of a left field (the template when
// the record is empty), after the tag's main event, as one undoable change of
// the tag's record, and rebuilds the field; the caret ends after the new event. The window
// argument is the caller's document window; where the event goes is decided
// by the field alone.
void doinsertl(QWidget *window, const QString &typeword, leftfield *field,
               const QString &eventrecord);

} // namespace scriptglobals
