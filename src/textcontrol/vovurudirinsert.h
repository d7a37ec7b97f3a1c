#pragma once

#include <QImage>
#include <QString>

class QWidget;
class VovuRudir;

// The script model's insertions at the caret of a control (the right column
// or a left field): the control's selection and typing style go in, and its
// caret and typing style come out.
namespace scriptglobals {

void puttext(VovuRudir &field, const QString &text);
void putpictstring(VovuRudir &field, const QString &attribute, const QImage &picture);
void shortreset(VovuRudir &field);
void fullreset(VovuRudir &field);

// doinsertr at the caret of a right column. The window argument is the
// caller's document window; where the event goes is decided by the column
// alone.
void doinsertr(QWidget *window, const QString &typeword, VovuRudir *field,
               const QString &tagrecord);

} // namespace scriptglobals
