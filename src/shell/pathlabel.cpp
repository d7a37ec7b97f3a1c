/*
 * Paints the stored path itself, aligned to the top left in the window-text colour, wrapping at
 * word boundaries or anywhere when a word is too long.
 */
#include "shell/pathlabel.h"

#include <QPainter>
#include <QTextOption>

void PathLabel::setText(const QString &text)
{
    m_text = text;
    update();
}

void PathLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    painter.drawText(QRectF(rect()), m_text, option);
}
