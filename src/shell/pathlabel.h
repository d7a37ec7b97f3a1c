#pragma once

#include <QWidget>

// A multi-line label for a folder path: a path too long for one line breaks
// anywhere rather than being cut off at the right edge.
class PathLabel : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    QString text() const { return m_text; }
    void setText(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};
