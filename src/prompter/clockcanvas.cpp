/*
 * Draws the clock's text into an image of its own, white 32-pixel type on black, and paints that
 * image when Qt asks. Each update redraws the whole image and then schedules a repaint. The name
 * canvas paints its own image the same way, over black.
 */
#include "prompter/clockcanvas.h"

#include <QPainter>

// The hour has no leading zero; minutes and seconds are padded to two digits, so 9:05:07.
QString clocktext(const QTime &time)
{
    return QStringLiteral("%1:%2:%3")
        .arg(time.hour())
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.second(), 2, 10, QLatin1Char('0'));
}

myclockcanvas::myclockcanvas(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void myclockcanvas::update(const QString &text)
{
    // The image is made once, at the widget's size on the first call; later calls reuse it.
    if (clockpict.isNull())
        clockpict = QImage(size(), QImage::Format_RGB32);
    clockpict.fill(QColor(0, 0, 0));
    QPainter painter(&clockpict);
    QFont font = painter.font();
    font.setPixelSize(32);
    painter.setFont(font);
    painter.setPen(QColor(255, 255, 255));
    // Sets the text's top so that the first baseline falls on row 32.
    const int top = 32 - painter.fontMetrics().ascent();
    painter.drawText(QRect(0, top, clockpict.width(), clockpict.height() - top),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    ++m_drawcount;
    // This update hides the base one, so the repaint is asked for explicitly.
    QWidget::update();
}

void myclockcanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // With an opaque paint event Qt clears nothing, so black covers wherever the image does not
    // reach.
    painter.fillRect(rect(), QColor(0, 0, 0));
    if (!clockpict.isNull())
        painter.drawImage(QPoint(0, 0), clockpict);
}

mynamecanvas::mynamecanvas(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void mynamecanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0));
    // Nothing shown sets namepict, so only the black fill appears.
    if (!namepict.isNull())
        painter.drawImage(QPoint(0, 0), namepict);
}
