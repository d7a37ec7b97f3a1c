#pragma once

#include <QString>

class QMimeData;
class VovuRudir;

// Cut, Copy and Paste carry a field's selection through the clipboard as
// clipboard XML: a bare tarvoscript root holding the selection's text runs
// and, in text order, the records of its inline objects (tag records from the
// right column, event records from a left field).
namespace scriptglobals {

// The field's selection as clipboard XML. Runs escape "&", "<" and ">" only
// and keep their line ends; the control characters XML does not allow are
// removed from runs and records. With cut, the selection is then deleted.
QString cutcopyasxml(VovuRudir *field, bool cut);

// Inserts clipboard XML at the field's caret: runs as text, records as event
// tags in the right column or as FONT and BOX events in a left field (any
// other event is refused there with a message). False, with nothing changed,
// when the text is not XML under a tarvoscript root: the caller pastes it as
// plain text.
bool pastexmlclip(VovuRudir *field, const QString &text);

// What Cut and Copy offer other programs: the clipboard XML under the
// script MIME type, and the selection's words (without its event tags) as
// plain text, so a mail or another editor gets words, not markup.
QMimeData *clipboarddata(VovuRudir *field, bool cut);
// The clipboard XML held by clipboard data: the script type when it is
// there, else the plain text, which older copies used.
QString clipboardxml(const QMimeData *data);

} // namespace scriptglobals
