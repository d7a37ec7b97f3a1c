#pragma once

#include <QImage>
#include <QString>

class VovuRudir;

// What both text surfaces of a document window (the right column and each
// left field) do when the script model inserts into them.
namespace scriptglobals {

// An insertion into a text surface is in progress. Insertions run to the end
// before anything else happens, so one flag serves every window: the window
// whose column is being inserted into skips its layout pass meanwhile.
inline bool doinginsert = false;

// Replaces the selection with the text; the caret ends after it.
void puttext(VovuRudir &field, const QString &text);
// Replaces the selection with an inline picture whose attribute is the text,
// unchanged. doinginsert is set meanwhile and false afterwards, whatever it
// was before, so what an insertion puts after its picture counts as typing.
void putpictstring(VovuRudir &field, const QString &attribute, const QImage &picture);

// The typing style of inserted text: the default font by id, the default
// size, not bold.
void shortreset(VovuRudir &field);
// The short reset with the font also by name, and the field's default font
// and size set to the defaults.
void fullreset(VovuRudir &field);

} // namespace scriptglobals
