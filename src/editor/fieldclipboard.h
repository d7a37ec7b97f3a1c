#pragma once

#include <QString>

class QMimeData;
class VovuRudir;

// Cut, Copy and Paste of a field's selection: the right column or a left
// field.
namespace scriptglobals {

// The field's selection as clipboard XML (copyasxml); with cut, the
// selection is then deleted.
QString cutcopyasxml(VovuRudir *field, bool cut);

// Inserts clipboard XML at the field's caret as one undo step: in the right
// column as pasteright does, in a left field runs as text and records as FONT
// and BOX events (any other event is refused there with a message). False,
// with nothing changed, when the text is not XML under a tarvoscript root:
// the caller pastes it as plain text.
bool pastexmlclip(VovuRudir *field, const QString &text);

// The field's selection as clipboard data; with cut, the selection is then
// deleted.
QMimeData *clipboarddata(VovuRudir *field, bool cut);

// Pastes the clipboard's plain text at the field's caret, as one undo step.
void pasteplain(VovuRudir *field);

} // namespace scriptglobals
