#pragma once

#include <QString>

class QMimeData;
class ScriptDocument;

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
// The clipboard XML held by clipboard data: the script type when it is
// there, else the plain text, which older copies used.
QString clipboardxml(const QMimeData *data);

} // namespace scriptglobals
