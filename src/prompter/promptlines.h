#pragma once

#include <QFont>
#include <QString>
#include <QStringView>

class QTextLayout;

// The lines of one piece of the prompt text: a paragraph, or a stretch of a
// long one, wrapped to a width. A paragraph may end in an event line
// ("[ V/O 0:30 ]"), which is read at a glance and so is laid out whole on
// one line.
namespace PromptLines {

// Where the event line at the end of a paragraph begins, or -1 when the
// paragraph ends in none.
qsizetype eventstart(QStringView paragraph);

// Lays the piece out into layout at the width, in the paragraph's
// direction; returns its height. Only the piece that ends a paragraph can
// hold its event line.
qreal layout(QTextLayout &layout, const QString &piece, bool endsparagraph, bool righttoleft,
             const QFont &font, int width);

} // namespace PromptLines
