/*
 * Turns a field's selection into clipboard XML or MIME data, and pastes clipboard XML back at the
 * caret. Left-field edits go through the field's applyedit, so each is one change of its tag's
 * record. Right-column pastes go through EditAtCaret. After a paste, long paragraphs in the
 * inserted range are broken, and XML nested too deep is refused with a dialog.
 */
#include "editor/fieldclipboard.h"

#include "platform/dialogs.h"
#include "platform/undostep.h"
#include "platform/xmldom.h"
#include "script/clipboard.h"
#include "script/scriptdocument.h"
#include "script/scriptformat.h"
#include "script/textlimits.h"
#include "script/xmlhelpers.h"
#include "textcontrol/vovurudir.h"
#include "videocolumn/leftfield.h"
#include "videocolumn/leftinsertion.h"

#include <QMimeData>

namespace scriptglobals {

namespace {

// A tag record's non-element children are skipped. Nested records follow the same rules
// recursively, so a tag record inside a tag record unfolds too.
void pasteleft(leftfield *field, const XmlNode &record)
{
    // An event tag from the right column brings its notes and events: they
    // go in one by one, so the field never holds a whole tag record as an
    // event.
    if (isclipitem(record, scriptformat::recordElement) && !iseventrecord(record)) {
        for (XmlNode item = record.firstChild(); !item.isNull(); item = item.nextSibling()) {
            if (!item.isElement())
                continue;
            if (isclipitem(item, scriptformat::runElement)) {
                // A tag record's notes are escaped as in a script file.
                field->setSelText(fromparsedtext(findnodetotext(item, scriptformat::textElement)));
            } else {
                pasteleft(field, item);
            }
        }
        return;
    }
    const QString type = scriptformat::recordkind(record);
    // The kind is compared case-insensitively. Any kind other than FONT or BOX is reported and
    // skipped, and the rest of the paste goes on.
    if (type.compare(QLatin1String("FONT"), Qt::CaseInsensitive) == 0 ||
        type.compare(QLatin1String("BOX"), Qt::CaseInsensitive) == 0) {
        doinsertl(field->window(), type, field, record.toString());
    } else {
        Dialogs::current().msgBox(QStringLiteral("The clipboard contains an object that cannot be "
                                                 "put in the left hand column...it will be "
                                                 "ignored."));
    }
}

void refusedeep()
{
    Dialogs::Message error;
    error.icon = Dialogs::Icon::Stop;
    error.title = QStringLiteral("Error Reading Clipboard");
    error.message = QStringLiteral("Error: Could not read clipboard contents... the clipboard "
                                   "appears to contain valid XML but it cannot be parsed by Tarvo "
                                   "Script into something it can use ");
    error.explanation =
        QStringLiteral("Its elements are nested more than %1 deep; a script's never are.")
            .arg(maxnesting);
    Dialogs::current().messageDialog(error);
}

// Runs an edit of the field as one step: in a left field, one change of its
// tag's record rather than typing.
template <typename Edit> void asonestep(VovuRudir *field, Edit edit)
{
    // qobject_cast yields null for a right-column field, whose edit then runs directly.
    if (auto *left = qobject_cast<leftfield *>(field))
        left->applyedit(edit);
    else
        edit();
}

} // namespace

QString cutcopyasxml(VovuRudir *field, bool cut)
{
    // The range [start, start + length) is read before any cut clears the selection.
    const int start = field->SelStart();
    const QString xml = copyasxml(*field->scriptDocument(), start, start + field->SelLength());
    if (cut)
        asonestep(field, [field] { field->Clear(); });
    return xml;
}

bool pastexmlclip(VovuRudir *field, const QString &text)
{
    const XmlNode root = clipboardroot(text);
    // A null root means the text is not script clipboard XML; false lets the caller paste it as
    // plain text.
    if (root.isNull())
        return false;
    if (nestedtoodeep(root)) {
        refusedeep();
        // True after refusing, so the caller does not fall back to pasting the XML as plain text.
        return true;
    }
    // A paste that MayPaste rejects also returns true: it is declined rather than retried as plain
    // text.
    if (!field->MayPaste(scriptformat::readbody(root)))
        return true;
    // The step is held until the function returns, so both branches' edits fall inside it.
    const UndoStep step(field->document());
    ScriptDocument &document = *field->scriptDocument();
    auto *left = qobject_cast<leftfield *>(field);
    if (!left) {
        field->EditAtCaret([&](QTextCursor &cursor) {
            // The start is taken before pasteright moves the cursor. If the selection starts at 10
            // and the cursor ends at 42, only 10..42 is checked for long paragraphs.
            const int from = cursor.selectionStart();
            pasteright(root, cursor);
            TextLimits::breakLongParagraphs(document, from, cursor.position());
        });
        return true;
    }
    // One change of the tag's record for the whole paste.
    left->applyedit([&] {
        const int from = left->SelStart();
        for (XmlNode item = root.firstChild(); !item.isNull(); item = item.nextSibling()) {
            if (isclipitem(item, scriptformat::runElement))
                left->setSelText(findnodetotext(item, scriptformat::textElement));
            else if (item.isElement())
                pasteleft(left, item);
        }
        // After the inserts the caret sits at the end of the pasted content, which closes the
        // range.
        TextLimits::breakLongParagraphs(document, from, left->SelStart());
    });
    return true;
}

QMimeData *clipboarddata(VovuRudir *field, bool cut)
{
    const int start = field->SelStart();
    QMimeData *data = clipboarddata(*field->scriptDocument(), start, start + field->SelLength());
    if (cut)
        asonestep(field, [field] { field->Clear(); });
    return data;
}

void pasteplain(VovuRudir *field)
{
    asonestep(field, [field] { field->Paste(); });
}

} // namespace scriptglobals
