#pragma once

#include <QTextCursor>
#include <QTextDocument>

// Everything done to a document while an UndoStep lives is one step of its
// undo history, so one user action (a paste, an inserted event) is undone by
// one Undo. Steps nest; the outermost one closes the step. The document
// reports its text changes once, when the step closes.
class UndoStep
{
public:
    explicit UndoStep(QTextDocument *document) : m_cursor(document) { m_cursor.beginEditBlock(); }
    ~UndoStep() { m_cursor.endEditBlock(); }
    UndoStep(const UndoStep &) = delete;
    UndoStep &operator=(const UndoStep &) = delete;

private:
    QTextCursor m_cursor;
};
