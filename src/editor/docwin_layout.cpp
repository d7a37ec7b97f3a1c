// The left column: its fields, placed beside the event tags in view.
#include "editor/docwin.h"

#include "editor/columnsplitter.h"
#include "editor/qzwg.h"
#include "videocolumn/leftcolumn.h"
#include "videocolumn/leftfield.h"

#include <QtMath>
#include <limits>

leftfield *docwin::newleftfield()
{
    auto *field = new leftfield(m_leftcolumn);
    field->amrefreshing = true;
    field->setTextFont(WGMain->TextFont(), WGMain->TextSize());
    field->resize(WindowSplitter1->Left() - 15, 0);
    field->document()->setDocumentMargin(3);
    field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field->setFrameShape(QFrame::NoFrame);
    // Its text area covers it whole: a field moved down by the one above is
    // moved on screen as it is, not painted again with what lies under it.
    field->setAttribute(Qt::WA_OpaquePaintEvent);
    // Its text stands at its top whatever its height: a field that grows or
    // shrinks by a line is painted anew only where its text changed.
    field->setAttribute(Qt::WA_StaticContents);
    field->viewport()->setAttribute(Qt::WA_StaticContents);
    field->parentwin = this;
    field->windowView = [this] { return viewtype; };
    // Whole in the column beside a tag at the top of the text; a column not
    // shown yet has no height of its own to go by.
    field->tallest = [this] {
        if (!m_leftcolumn->isVisible())
            return std::numeric_limits<int>::max();
        return m_leftcolumn->height() - 2 * qCeil(WGMain->document()->documentMargin());
    };
    field->columnonscreen = [this] {
        const QRect column(m_leftcolumn->mapToGlobal(QPoint(0, 0)), m_leftcolumn->size());
        return QRect(QPoint(frameGeometry().left(), column.top()),
                     QPoint(WGMain->mapToGlobal(QPoint(0, 0)).x() - 1, column.bottom()));
    };
    connect(field, &leftfield::focusgained, this, &docwin::leftfieldfocused);
    connect(field, &leftfield::focuslost, this, &docwin::leftfieldunfocused);
    // Its records are the script's: so is its undo history.
    field->setHistory(script());
    return field;
}

const QList<leftfield *> &docwin::mylfields() const
{
    return m_placer->fields();
}

void docwin::doscan(int start, bool reset)
{
    m_placer->doscan(start, reset);
}
