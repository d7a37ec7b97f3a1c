#pragma once

#include <QSplitter>

// The divider between the left and right columns. Its handle is as wide as
// the gap between the two columns and draws the separator line in it, so the
// line always stands 6 pixels right of the left column's edge.
class columnsplitter : public QSplitter
{
    Q_OBJECT
public:
    // The gap between the left column's edge and the right column.
    static constexpr int gap = 15;
    // Neither column can be made narrower than this by dragging.
    static constexpr int minimumleft = 100;
    static constexpr int minimumright = 35;

    explicit columnsplitter(QWidget *parent = nullptr);

    // The left column's edge: where the handle starts.
    int Left() const;
    void setLeft(int left);

protected:
    QSplitterHandle *createHandle() override;
};
