/*
 * Makes the divider between the two columns: a horizontal splitter whose handles paint a white gap
 * with a grey line and a grip, and whose left edge is set and read through the first widget's
 * width.
 */
#include "editor/columnsplitter.h"

#include <QPainter>
#include <QSplitterHandle>

namespace {

class separatorhandle : public QSplitterHandle
{
public:
    using QSplitterHandle::QSplitterHandle;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.fillRect(QRect(6, 0, 1, height()), QColor(0xa0, 0xa0, 0xa0));
        // A grip of short bars halfway down shows where to drag.
        const int top = height() / 2 - 20;
        for (int y = top; y < top + 40; y += 4)
            painter.fillRect(QRect(2, y, 3, 2), QColor(0xc0, 0xc0, 0xc0));
    }
};

} // namespace

columnsplitter::columnsplitter(QWidget *parent) : QSplitter(Qt::Horizontal, parent)
{
    setHandleWidth(gap);
    setChildrenCollapsible(false);
    setOpaqueResize(true);
}

int columnsplitter::Left() const
{
    return count() > 0 ? widget(0)->width() : 0;
}

void columnsplitter::setLeft(int left)
{
    const int total = width() - gap;
    // The right column takes what the handle's gap leaves, never below zero: at width 640 and left
    // 298 it gets 327.
    setSizes({left, qMax(0, total - left)});
}

QSplitterHandle *columnsplitter::createHandle()
{
    return new separatorhandle(orientation(), this);
}
